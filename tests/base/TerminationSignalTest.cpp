/*
 * Checks that TerminationSignal turns SIGTERM, SIGHUP and SIGINT into its requested signal on the
 * event loop, carrying the signal number, and that destroying the object restores the default
 * SIGTERM action.
 */
#include "base/TerminationSignal.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <csignal>

TEST(TerminationSignal, endSignalsArriveOnTheMainThreadAndTheDefaultReturnsAfterwards)
{
    for (int signalNumber : {SIGTERM, SIGHUP, SIGINT}) {
        TerminationSignal termination;
        QSignalSpy spy(&termination, &TerminationSignal::requested);
        EXPECT_FALSE(termination.wasRequested());
        ASSERT_EQ(::raise(signalNumber), 0);
        ASSERT_TRUE(spy.wait(5000)) << signalNumber;
        EXPECT_EQ(spy.at(0).at(0).toInt(), signalNumber);
        EXPECT_TRUE(termination.wasRequested());
    }
    struct sigaction current
    {
    };
    ::sigaction(SIGTERM, nullptr, &current);
    EXPECT_EQ(current.sa_handler, SIG_DFL) << "the previous action is back";
}

/*
 * Tests the background reminder worker against a fixed clock that moves only when the test
 * advances it. The worker gets a check callback, which counts its runs, notes its thread and
 * returns the due names, and a notice callback that collects the names it is handed. The tests
 * cover when checks run, that they run on the window thread, that a switched-off worker checks
 * nothing, and that stopping or destroying the worker never blocks on the window thread.
 */
#include "notify/ReminderThread.h"

#include "common/FixedClock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

using namespace Qt::StringLiterals;

namespace {

// The callbacks fill this: due is what the check returns, and checkThread is the thread it last
// ran on.
struct Recorder
{
    QStringList due;
    int checks = 0;
    QStringList notices;
    Qt::HANDLE checkThread = nullptr;
};

class ReminderThreadTest : public ::testing::Test
{
protected:
    ReminderThread& makeWorker()
    {
        // Each call replaces the previous worker, which is destroyed once the new one exists; the
        // check is seen to run on the thread of m_windowSide, the test thread.
        m_worker = std::make_unique<ReminderThread>(
            m_clock, &m_windowSide,
            [this] {
                ++m_record.checks;
                m_record.checkThread = QThread::currentThreadId();
                return m_record.due;
            },
            [this](const QString& names) { m_record.notices << names; });
        return *m_worker;
    }

    FixedClock m_clock;
    QObject m_windowSide;
    Recorder m_record;
    std::unique_ptr<ReminderThread> m_worker;
};

TEST_F(ReminderThreadTest, theFirstCheckRunsAtOnceOnTheWindowThreadAndTheNextAMinuteLater)
{
    m_record.due = {u"Anna Muster"_s, u"Bernd Beispiel"_s};
    ReminderThread& worker = makeWorker();
    worker.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_record.notices.size() == 1; }));
    EXPECT_EQ(m_record.checkThread, QThread::currentThreadId()) << "the tree is read on the window thread";
    // Each name, the last one included, is followed by CRLF.
    EXPECT_EQ(m_record.notices.first(), u"Anna Muster\r\nBernd Beispiel\r\n"_s);
    EXPECT_EQ(worker.lastNames(), m_record.notices.first());
    ASSERT_TRUE(QTest::qWaitFor([&] { return worker.lastCheck().isValid(); }));
    // The first check is stamped with the clock's current time, before any advance.
    EXPECT_EQ(worker.lastCheck(), m_clock.now());

    // The clock stands: no further check, however long the worker runs.
    QTest::qWait(600);
    EXPECT_EQ(m_record.checks, 1);

    // An advance of exactly kCheckIntervalMs triggers no check, so the next check needs strictly
    // more than one interval since lastCheck.
    m_clock.advanceMSecs(ReminderThread::kCheckIntervalMs);
    QTest::qWait(400);
    EXPECT_EQ(m_record.checks, 1) << "exactly one minute is not yet later";
    // One more second makes it later than the interval, so the second check and notice follow.
    m_clock.advanceMSecs(1000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_record.checks == 2; }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_record.notices.size() == 2; })) << "the notice comes back every minute";
}

TEST_F(ReminderThreadTest, withNobodyDueNoNoticeAndSwitchedOffNoFurtherChecks)
{
    ReminderThread& worker = makeWorker();
    worker.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_record.checks == 1; }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return worker.lastCheck().isValid(); }));
    EXPECT_TRUE(m_record.notices.isEmpty());

    // While inactive, even two intervals of clock time bring no check, and the new due name is
    // never shown.
    worker.setActive(false);
    m_record.due = {u"Anna Muster"_s};
    m_clock.advanceMSecs(2 * ReminderThread::kCheckIntervalMs);
    QTest::qWait(600);
    EXPECT_EQ(m_record.checks, 1);
    EXPECT_TRUE(m_record.notices.isEmpty());
}

TEST_F(ReminderThreadTest, stoppingNeverWaitsForTheWindowThreadAndLeavesTheHandOverUndone)
{
    ReminderThread& worker = makeWorker();
    worker.start();
    // The window thread is busy (it runs no events): the worker has asked
    // for the check and waits for it.
    QThread::msleep(500);
    QElapsedTimer timer;
    timer.start();
    // stop must return within the 5 s bound even though the check request it left is never
    // answered.
    worker.stop();
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_TRUE(worker.isFinished());
    // The queued hand-over comes round after the stop and does nothing.
    QCoreApplication::processEvents();
    // The hand-over queued before the stop is processed here but runs no check.
    EXPECT_EQ(m_record.checks, 0);
    worker.stop(); // a second stop is harmless
}

TEST_F(ReminderThreadTest, aWorkerStoppedBeforeItsStartOrInItsSleepEndsAtOnce)
{
    {
        ReminderThread& never = makeWorker();
        // Stopping a worker that was never started must neither hang nor start it.
        never.stop();
        EXPECT_FALSE(never.isRunning());
    }
    ReminderThread& worker = makeWorker();
    worker.setActive(false);
    worker.start();
    QThread::msleep(50);
    // The worker is inactive and asleep, so no check has run by the time it is destroyed.
    m_worker.reset(); // destroying it stops it
    EXPECT_EQ(m_record.checks, 0);
}

} // namespace

/*
 * Drives UpdateSequence to its end over a temporary program folder with 1 ms steps. A plain run is
 * expected to post the status texts in order, unpack the package from temp, delete it, start the
 * client once with its parameter and emit finished. A held client window must keep the sequence in
 * Waiting, with nothing touched, until it is released. An unwritable target must emit
 * installationFailed and leave the sequence in Installing with no timer. SequenceRun bundles the
 * folder, the recording starter, two spies and the status list, so each test sees only its own
 * run.
 */
#include "updater/UpdateSequence.h"

#include "base/WindowLock.h"
#include "updater/UpdaterFixtures.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Both durations of the timing are 1 ms, so the sequence moves from step to step as fast as the
// event loop lets it.
constexpr UpdateSequence::Timing kQuick {1ms, 1ms};
constexpr int kPatience = 20000; // ms: a generous bound for a busy machine, not a speed test

// One sequence over its own program folder, recording statuses and starts.
struct SequenceRun
{
    ProgramFolder folder;
    RecordingStarter starter;
    // Restart parameters come in UpdaterArguments order (client, two siblings, third sibling).
    // Only the client gets " update". Members are built in declaration order, so folder and
    // starter exist before the sequence refers to them.
    UpdateSequence sequence {folder.path(), {QStringLiteral(" update"), {}, {}, {}}, folder.machine, starter, kQuick};
    QStringList statuses;
    // Declared after sequence, so the spies attach to an object that is already constructed.
    QSignalSpy finished {&sequence, &UpdateSequence::finished};
    QSignalSpy failed {&sequence, &UpdateSequence::installationFailed};

    SequenceRun()
    {
        // The sequence itself is the context object, so the connection ends together with the
        // sequence.
        QObject::connect(&sequence, &UpdateSequence::statusChanged, &sequence,
                         [this](const QString& text) { statuses << text; });
    }
};

} // namespace

TEST(UpdateSequence, withNothingRunningInstallsThenRestartsAndFinishes)
{
    SequenceRun run;
    ASSERT_TRUE(
        run.folder.addPackage(QStringLiteral("TavrinSMS.zip"), TestZip().file(QStringLiteral("TavrinSMS"), "new")));

    run.sequence.start();
    // qWaitFor keeps processing events, which is what lets the sequence's timers fire while the
    // test waits.
    ASSERT_TRUE(QTest::qWaitFor([&] { return run.finished.count() > 0; }, kPatience));

    EXPECT_EQ(run.statuses,
              QStringList({QStringLiteral("Prüfe Update-Files"),
                           QStringLiteral("Prüfe ob Anwendung noch aktiv ist ..."),
                           QStringLiteral("Applikation läuft nicht mehr"), QStringLiteral("Applikation ist beendet")}));
    EXPECT_EQ(readFile(run.folder.file(QStringLiteral("TavrinSMS"))), "new");
    EXPECT_FALSE(QFile::exists(run.folder.package(QStringLiteral("TavrinSMS.zip"))));
    // RecordingStarter joins the program and its arguments with '|', so the one argument " update"
    // gives "<path>| update".
    EXPECT_EQ(run.starter.started,
              QStringList {run.folder.file(QStringLiteral("TavrinSMS")) + QStringLiteral("| update")});
    // A finished sequence stays on its last step, Restarting, with its timer stopped.
    EXPECT_EQ(run.sequence.step(), UpdateSequence::Step::Restarting);
    EXPECT_FALSE(run.sequence.timerRunning());
    EXPECT_EQ(run.finished.count(), 1);
    EXPECT_EQ(run.failed.count(), 0);
}

TEST(UpdateSequence, waitsWhileTheClientsWindowExistsAndInstallsOnceItIsGone)
{
    SequenceRun run;
    ASSERT_TRUE(run.folder.addFile(QStringLiteral("TavrinSMS"), "old"));
    ASSERT_TRUE(run.folder.addFile(QStringLiteral("TavrincomIE.so"), "library"));
    ASSERT_TRUE(
        run.folder.addPackage(QStringLiteral("TavrinSMS.zip"), TestZip().file(QStringLiteral("TavrinSMS"), "new")));
    // Holding the main window class for this folder is what makes the client count as running,
    // because its program file exists too.
    WindowLock clientWindow(QString::fromUtf16(WindowLock::kMainWindowClass), run.folder.path());
    ASSERT_TRUE(clientWindow.hold());

    run.sequence.start();
    const QString stillRunning = QStringLiteral("Applikation läuft noch !!! ");
    // It looks again and again, and touches nothing meanwhile.
    ASSERT_TRUE(QTest::qWaitFor([&] { return run.statuses.count(stillRunning) >= 3; }, kPatience));
    EXPECT_EQ(run.sequence.step(), UpdateSequence::Step::Waiting);
    EXPECT_EQ(readFile(run.folder.file(QStringLiteral("TavrinSMS"))), "old");
    EXPECT_TRUE(QFile::exists(run.folder.package(QStringLiteral("TavrinSMS.zip"))));

    // Once the lock is released, the next check finds no window and installation proceeds.
    clientWindow.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return run.finished.count() > 0; }, kPatience));
    EXPECT_EQ(readFile(run.folder.file(QStringLiteral("TavrinSMS"))), "new");
    EXPECT_EQ(run.starter.started.size(), 1);
    // Only the two closing statuses may follow the last "still running", so no further check
    // happened after the window went away.
    EXPECT_EQ(run.statuses.mid(run.statuses.lastIndexOf(stillRunning) + 1),
              QStringList({QStringLiteral("Applikation läuft nicht mehr"), QStringLiteral("Applikation ist beendet")}));
}

TEST(UpdateSequence, installationErrorStopsEverythingWhereItIs)
{
    SequenceRun run;
    // A directory at the path where the package's file must be written makes the write fail.
    ASSERT_TRUE(QDir().mkpath(run.folder.file(QStringLiteral("TavrinSMS/in-use"))));
    ASSERT_TRUE(
        run.folder.addPackage(QStringLiteral("TavrinSMS.zip"), TestZip().file(QStringLiteral("TavrinSMS"), "new")));

    run.sequence.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return run.failed.count() > 0; }, kPatience));

    // The first argument of the first emission is the error message text.
    EXPECT_TRUE(run.failed.at(0).at(0).toString().contains(QStringLiteral(" kann nicht geschrieben werden: ")));
    EXPECT_EQ(run.sequence.step(), UpdateSequence::Step::Installing);
    // With no timer left, nothing can follow.
    EXPECT_FALSE(run.sequence.timerRunning());
    // The final status shows that the failure came after the running check had passed.
    EXPECT_EQ(run.statuses.last(), QStringLiteral("Applikation ist beendet"));
    EXPECT_TRUE(run.starter.started.isEmpty());
    EXPECT_EQ(run.finished.count(), 0);
}

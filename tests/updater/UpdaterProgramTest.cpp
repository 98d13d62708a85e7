#include "updater/UpdaterFixtures.h"
#include "updater/UpdaterLock.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr int kPatience = 60000; // ms: a generous bound for a busy machine, not a speed test

// A runtime folder of the test's own, so that updaters of tests running at
// the same time never meet.
QString runtimeFolder(const ProgramFolder& folder)
{
    const QString path = folder.dir.filePath(QStringLiteral("runtime"));
    QDir().mkpath(path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// The updater program run on a program folder of the test's own.
int runUpdater(const ProgramFolder& folder, const QStringList& arguments)
{
    QProcess updater;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TAVRIN_PROGRAM_DIR"), folder.path());
    environment.insert(QStringLiteral("TAVRIN_MACHINE_CONFIG_DIR"), folder.dir.filePath(QStringLiteral("machine")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder(folder));
    updater.setProcessEnvironment(environment);
    updater.setProcessChannelMode(QProcess::ForwardedChannels);
    updater.start(QStringLiteral(TAVRIN_UPDATER_PROGRAM), arguments);
    if (!updater.waitForFinished(kPatience) || updater.exitStatus() != QProcess::NormalExit)
        return -1;
    return updater.exitCode();
}

} // namespace

TEST(UpdaterProgram, secondUpdaterEndsAtOnceAndTouchesNothing)
{
    ProgramFolder folder;
    ASSERT_TRUE(folder.addPackage(QStringLiteral("help.zip"), TestZip().file(QStringLiteral("help.txt"), "x")));
    UpdaterLock running(runtimeFolder(folder));
    ASSERT_TRUE(running.claim());

    EXPECT_EQ(runUpdater(folder, {QStringLiteral("-TavrinSMS update")}), 0);

    EXPECT_TRUE(QFile::exists(folder.package(QStringLiteral("help.zip"))));
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("help.txt"))));
}

// The whole hand-over as the client makes it: the updater installs the
// package and starts the client again, detached, with its one argument.
TEST(UpdaterProgram, installsAndStartsTheClientAgainWithItsParameter)
{
    ProgramFolder folder;
    ASSERT_TRUE(folder.addPackage(QStringLiteral("help.zip"), TestZip().file(QStringLiteral("help.txt"), "neu")));
    const QString client = folder.file(QStringLiteral("TavrinSMS"));
    ASSERT_TRUE(writeFile(client, "#!/bin/sh\n"
                                  "cd \"$(dirname \"$0\")\"\n"
                                  "printf '%s\\n' \"$#\" \"$1\" > started.tmp && mv started.tmp started.txt\n"));
    ASSERT_TRUE(QFile::setPermissions(client, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    EXPECT_EQ(runUpdater(folder, {QStringLiteral("-TavrinSMS update")}), 0);

    EXPECT_EQ(readFile(folder.file(QStringLiteral("help.txt"))), "neu");
    EXPECT_FALSE(QFile::exists(folder.package(QStringLiteral("help.zip"))));
    const QString started = folder.file(QStringLiteral("started.txt"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(started); }, kPatience));
    EXPECT_EQ(readFile(started), "1\n update\n");
}

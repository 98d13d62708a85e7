/*
 * Tests the single-instance guard in two ways. Some tests construct SingleInstance on a scope
 * folder in this process and call claim(). Others start the real client binary with its runtime,
 * program, config and data folders moved into a QTemporaryDir through environment variables. The
 * end-to-end tests poll the day's log for known lines to learn how far the program has got, then
 * start a second copy, send SIGTERM, or inspect the runtime folder. Each test writes konfig.ini
 * before startClient, so the started program reads it at start-up.
 */
#include "base/SingleInstance.h"

#include "common/TestEnvironment.h"
#include "common/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Builds the log path from the current date in yyyy-MM-dd form and returns the whole file as text;
// the QTRY macros call it again on every poll, so each check sees what the program has written so
// far.
QString todaysLog(const QString& programDir)
{
    return QString::fromUtf8(readFile(programDir + QStringLiteral("/log/")
                                      + QDate::currentDate().toString(u"yyyy-MM-dd") + QStringLiteral(".log")));
}

// Starts the real program on the test's own folders.
void startClient(QProcess& process, const QTemporaryDir& dir)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QDir().mkpath(dir.filePath(QStringLiteral("runtime")));
    // XDG_RUNTIME_DIR is meant to be reachable only by its owner, so the folder gets exactly read,
    // write and search rights for the owner before the client is told to use it.
    QFile::setPermissions(dir.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("runtime")));
    // The offscreen platform lets the client create its window without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TAVRIN_PROGRAM_DIR"), dir.filePath(QStringLiteral("program")));
    env.insert(QStringLiteral("TAVRIN_CONFIG_DIR"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("TAVRIN_MACHINE_CONFIG_DIR"), dir.filePath(QStringLiteral("machine")));
    env.insert(QStringLiteral("TAVRIN_DATA_DIR"), dir.filePath(QStringLiteral("data")));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Both copies get the same folders from the same QTemporaryDir, so they share one lock and one
    // socket name, which is what the single-instance tests rely on.
    process.start(binaryDir() + QStringLiteral("/client/TavrinSMS"), {QStringLiteral("-minimized")});
}

} // namespace

TEST(SingleInstance, secondStartEndsAtOnceAndActivatesTheFirst)
{
    QTemporaryDir dir;
    const QString programDir = dir.filePath(QStringLiteral("program"));
    // Debug level 1 is set so the start-up and activation lines the tests wait for are written to
    // the log.
    ASSERT_TRUE(writeFile(programDir + QStringLiteral("/konfig.ini"), "[debug]\nlevel=1\n"));

    QProcess first;
    startClient(first, dir);
    ASSERT_TRUE(first.waitForStarted());
    // The version line is written near the end of the start-up sequence.
    QTRY_VERIFY_WITH_TIMEOUT(todaysLog(programDir).contains(QStringLiteral("Version: ")), 60000);

    // The second copy is only started after the first has logged its version line, so the first
    // already holds the lock and listens on the socket.
    QProcess second;
    startClient(second, dir);
    // The second copy must end by itself within 30 seconds, with a normal exit and code 0, while
    // the first keeps running.
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
    // The activation line proves that the second start reached the first copy through the socket,
    // not merely that it gave up.
    QTRY_VERIFY_WITH_TIMEOUT(todaysLog(programDir).contains(QStringLiteral("Aktivierung durch zweiten Programmstart")),
                             30000);
    EXPECT_EQ(todaysLog(programDir).count(QStringLiteral("Version: ")), 1)
        << "the second process must not run the start-up sequence";

    first.terminate();
    first.waitForFinished(10000);
}

TEST(SingleInstance, lockAndSocketLiveInTheUsersRuntimeFolder)
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    ASSERT_FALSE(runtime.isEmpty());
    QTemporaryDir dir;
    // Constructs the guard inside the test process, so the lock and socket land in this process's
    // own runtime location rather than the private one used by startClient.
    SingleInstance instance(dir.path());
    ASSERT_TRUE(instance.claim());
    // QDir::System is needed because a local socket is not a regular file and would otherwise be
    // left out of the listing.
    const QStringList files = QDir(runtime).entryList(QDir::Files | QDir::System);
    EXPECT_TRUE(files.contains(instance.serverName() + QStringLiteral(".lock"))) << files.join(u' ').toStdString();
    EXPECT_TRUE(files.contains(instance.serverName())) << "the socket";
    // The lock must not fall back to the temporary folder when a runtime folder exists.
    EXPECT_FALSE(
        QFileInfo::exists(QDir::tempPath() + QLatin1Char('/') + instance.serverName() + QStringLiteral(".lock")));
}

TEST(SingleInstance, terminationSignalClosesTheProgramAsBeendenDoes)
{
    QTemporaryDir dir;
    const QString programDir = dir.filePath(QStringLiteral("program"));
    ASSERT_TRUE(writeFile(programDir + QStringLiteral("/konfig.ini"), "[debug]\nlevel=1\n"));
    QProcess client;
    startClient(client, dir);
    ASSERT_TRUE(client.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(todaysLog(programDir).contains(QStringLiteral("Version: ")), 60000);
    const auto runtimeFiles = [&dir] {
        return QDir(dir.filePath(QStringLiteral("runtime")))
            .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    // Three entries while the client runs: the lock, the socket and the window's mark; afterwards
    // the folder must be empty again.
    EXPECT_EQ(runtimeFiles().size(), 3) << "the lock, the socket and the window's mark are in the runtime folder";

    client.terminate(); // SIGTERM, as at log-out or shutdown
    ASSERT_TRUE(client.waitForFinished(30000));
    EXPECT_EQ(client.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(client.exitCode(), 0);
    EXPECT_TRUE(runtimeFiles().isEmpty())
        << "a closed program leaves neither lock nor socket behind: " << runtimeFiles().join(u' ').toStdString();
}

TEST(SingleInstance, terminationSignalEndsTheProgramWhileABoxIsOpen)
{
    // A foreign file as the database: the start ends with a box saying so.
    QTemporaryDir dir;
    const QString programDir = dir.filePath(QStringLiteral("program"));
    const QString foreign = dir.filePath(QStringLiteral("fremd.mdb"));
    ASSERT_TRUE(writeFile(foreign, "Standard Jet DB, but not ours"));
    // The proxy line is the last one the start writes before the box.
    ASSERT_TRUE(writeFile(programDir + QStringLiteral("/konfig.ini"),
                          "[db]\nfile=" + foreign.toUtf8() + "\n[proxy]\nserver=proxy.invalid\nport=3128\n"));
    QProcess client;
    startClient(client, dir);
    ASSERT_TRUE(client.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(todaysLog(programDir).contains(QStringLiteral("Proxy [proxy.invalid]")), 60000);

    client.terminate();
    ASSERT_TRUE(client.waitForFinished(5000)) << "the box does not keep the program from ending";
    EXPECT_EQ(client.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(client.exitCode(), 0);
    // The foreign file's bytes are still exactly as written, so ending the program while the box
    // is open does not write to that file.
    EXPECT_EQ(readFile(foreign), QByteArray("Standard Jet DB, but not ours"));
}

TEST(SingleInstance, lockOfADeadProcessDoesNotBlockTheStart)
{
    QTemporaryDir dir;
    // This object is only used to learn the server name for the scope folder; it never claims, so
    // the lock file written below is the only one present.
    SingleInstance probe(dir.path());
    // A lock file as a crashed instance leaves it: a process id that is gone.
    ASSERT_TRUE(writeFile(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QLatin1Char('/')
                              + probe.serverName() + QStringLiteral(".lock"),
                          "2147483000\nTavrinSMS\n" + QSysInfo::machineHostName().toUtf8() + "\n"));

    // A second guard on the same scope folder gets the same server name and must take over the
    // stale lock.
    SingleInstance instance(dir.path());
    EXPECT_TRUE(instance.claim());
}

TEST(SingleInstance, differentScopesDoNotMeet)
{
    QTemporaryDir a, b;
    SingleInstance first(a.path());
    SingleInstance second(b.path());
    EXPECT_TRUE(first.claim());
    EXPECT_TRUE(second.claim());
    // Different scope folders yield different server names, so two claims succeed side by side;
    // every name begins with the same fixed prefix.
    EXPECT_NE(first.serverName(), second.serverName());
    EXPECT_TRUE(first.serverName().startsWith(QStringLiteral("{9BCD183C-DE38-41CD-B871-64ED02FC920F}")));
}

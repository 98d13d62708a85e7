/*
 * Tests callLibraryRegistration, which loads a library at a path and calls its register or
 * unregister entry point, returning whether that succeeded. Probe libraries named by build macros
 * append lines such as "old register" to the file named in the registration-log environment
 * variable. The log therefore shows whether an entry point actually ran, separately from the
 * returned result. A second environment variable makes the probe's entry point answer with
 * failure.
 */
#include "updater/LibraryRegistration.h"

#include "common/TestFiles.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Copies a probe library into `dir` under `name`, with the given permissions.
QString placeProbe(const QTemporaryDir& dir, const char* probe, const QString& name,
                   QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                    | QFile::ReadGroup | QFile::ReadOther)
{
    const QString path = dir.filePath(name);
    // EXPECT rather than ASSERT because the helper returns a path; a failed copy shows up again in
    // the cases that use it.
    EXPECT_TRUE(QFile::copy(QString::fromUtf8(probe), path));
    EXPECT_TRUE(QFile::setPermissions(path, permissions));
    return path;
}

} // namespace

TEST(LibraryRegistration, callsTheEntryPointTheCallNamesOnlyInATrustworthyLibrary)
{
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("registration.log"));
    qputenv("TAVRIN_REGISTRATION_LOG", QFile::encodeName(log));
    // The guard unsets the variable on every way out of the test, including a failed ASSERT, so
    // later tests see no log setting.
    const auto unsetLog = qScopeGuard([] { qunsetenv("TAVRIN_REGISTRATION_LOG"); });

    const QString library = placeProbe(dir, TAVRIN_PROBE_OLD, QStringLiteral("TavrincomIE.so"));
    const QString incomplete = placeProbe(dir, TAVRIN_PROBE_INCOMPLETE, QStringLiteral("incomplete.so"));
    // Group write permission alone is enough for the library to be refused.
    const QString othersMayWrite =
        placeProbe(dir, TAVRIN_PROBE_OLD, QStringLiteral("shared.so"),
                   QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::WriteGroup);
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("text.so")), "no library"));
    // The link points to the accepted library, so the refusal comes from the link itself.
    ASSERT_TRUE(QFile::link(library, dir.filePath(QStringLiteral("link.so"))));

    const struct
    {
        const char* label;
        QString path;
        LibraryCall call;
        bool expected;
        QByteArray logged;
    } cases[] = {
        {"register", library, LibraryCall::Register, true, "old register\n"},
        {"unregister", library, LibraryCall::Unregister, true, "old unregister\n"},
        {"neither call", library, static_cast<LibraryCall>(2), false, ""},
        {"lacks an entry point", incomplete, LibraryCall::Register, false, ""},
        {"missing", dir.filePath(QStringLiteral("missing.so")), LibraryCall::Register, false, ""},
        {"no library", dir.filePath(QStringLiteral("text.so")), LibraryCall::Register, false, ""},
        {"others may change it", othersMayWrite, LibraryCall::Register, false, ""},
        {"symbolic link", dir.filePath(QStringLiteral("link.so")), LibraryCall::Register, false, ""},
        {"relative path", QStringLiteral("TavrincomIE.so"), LibraryCall::Register, false, ""},
    };
    for (const auto& c : cases) {
        // Each case starts without a log, so the lines read back are that case's alone, and the
        // cases expecting "" rely on the log never being written.
        QFile::remove(log);
        EXPECT_EQ(callLibraryRegistration(c.path, c.call), c.expected) << c.label;
        EXPECT_EQ(readFile(log), c.logged) << c.label;
    }

    // The entry point's own answer decides.
    qputenv("TAVRIN_REGISTRATION_RESULT", "1");
    const auto unsetResult = qScopeGuard([] { qunsetenv("TAVRIN_REGISTRATION_RESULT"); });
    QFile::remove(log);
    // The entry point ran, as the log line shows, yet its answer of failure makes the call return
    // false.
    EXPECT_FALSE(callLibraryRegistration(library, LibraryCall::Register));
    EXPECT_EQ(readFile(log), "old register\n");
}

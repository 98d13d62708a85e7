/*
 * Prepares the process environment before Qt starts. Unless a platform is set, it picks the
 * offscreen one. When XDG_CONFIG_HOME does not start with HOME, it moves HOME and the XDG folders
 * into the build tree. It then creates those folders with owner-only rights.
 */
#include "common/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace {

void ensurePrivateDir(const QByteArray& variable)
{
    const QString path = qEnvironmentVariable(variable.constData());
    if (path.isEmpty())
        return;
    QDir().mkpath(path);
    // Owner-only rights (0700), which the XDG base directory rules ask of the runtime folder.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

void prepareTestEnvironment()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // A test started by hand, outside CTest, must not reach the real home.
    const QByteArray home = qgetenv("HOME");
    const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
    // Only a prefix test: an unset or empty XDG_CONFIG_HOME also counts as outside, and then all
    // five variables are set anew.
    if (configHome.isEmpty() || !configHome.startsWith(home)) {
        const QByteArray base = QByteArray(TAVRIN_BINARY_DIR) + "/test-home";
        qputenv("HOME", base);
        qputenv("XDG_CONFIG_HOME", base + "/config");
        qputenv("XDG_DATA_HOME", base + "/data");
        qputenv("XDG_RUNTIME_DIR", base + "/runtime");
        qputenv("TAVRIN_MACHINE_CONFIG_DIR", base + "/machine");
    }
    // TAVRIN_MACHINE_CONFIG_DIR is set above but not created here.
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
        ensurePrivateDir(variable);
}

QString testDataDir()
{
    return QStringLiteral(TAVRIN_TEST_DATA_DIR);
}

QString binaryDir()
{
    return QStringLiteral(TAVRIN_BINARY_DIR);
}

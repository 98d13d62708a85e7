/*
 * Works out every folder and file the programs use from environment variables, falling back to
 * fixed or Qt standard defaults. fromEnvironment fills the fields once. The path methods then
 * append a file name, choosing the system and user folders for a package-managed install and the
 * program folder otherwise.
 */
#include "base/AppPaths.h"

#include "base/InstallKind.h"

#include <QDir>
#include <QStandardPaths>

namespace {

QString fromEnvOr(const char* variable, const QString& fallback)
{
    const QString value = qEnvironmentVariable(variable);
    // A set variable is cleaned, so "/opt/x/" becomes "/opt/x". An empty variable counts as unset.
    return value.isEmpty() ? fallback : QDir::cleanPath(value);
}

// An XDG base folder: the variable when it holds an absolute path, else the
// default under the home folder.
QString xdgBase(const char* variable, const QString& homeDefault)
{
    const QString value = qEnvironmentVariable(variable);
    // A relative value is ignored, and the home-folder default is used instead.
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::homePath() + u'/' + homeDefault;
}

} // namespace

AppPaths AppPaths::fromEnvironment(const QString& executableDir)
{
    AppPaths paths;
    paths.programDir = fromEnvOr("TAVRIN_PROGRAM_DIR", executableDir);
    // Setting TAVRIN_PROGRAM_DIR forces the program-folder layout, whatever the install looks
    // like.
    paths.packageManaged = qEnvironmentVariableIsEmpty("TAVRIN_PROGRAM_DIR") && isPackageManaged(executableDir);
    paths.systemConfigDir = QStringLiteral("/etc/tavrinsms");
    paths.userStateDir = xdgBase("XDG_STATE_HOME", QStringLiteral(".local/state")) + QStringLiteral("/Tavrin");
    paths.userCacheDir = xdgBase("XDG_CACHE_HOME", QStringLiteral(".cache")) + QStringLiteral("/Tavrin");
    paths.userConfigDir =
        fromEnvOr("TAVRIN_CONFIG_DIR",
                  QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Tavrin"));
    paths.machineConfigDir = fromEnvOr("TAVRIN_MACHINE_CONFIG_DIR", QStringLiteral("/etc/xdg/Tavrin"));
    paths.userDataDir =
        fromEnvOr("TAVRIN_DATA_DIR", QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    return paths;
}

QString AppPaths::konfigIniPath() const
{
    // A package-managed install gives /etc/tavrinsms/konfig.ini. Otherwise the file sits in the
    // program folder.
    return (packageManaged ? systemConfigDir : programDir) + QStringLiteral("/konfig.ini");
}

QString AppPaths::logDir() const
{
    return (packageManaged ? userStateDir : programDir) + QStringLiteral("/log");
}

QString AppPaths::tempDir() const
{
    return (packageManaged ? userCacheDir : programDir) + QStringLiteral("/temp");
}

QString AppPaths::userSettingsPath() const
{
    return userConfigDir + QStringLiteral("/settings.json");
}

QString AppPaths::machineSettingsPath() const
{
    return machineConfigDir + QStringLiteral("/machine.json");
}

QString AppPaths::secretKeyPath() const
{
    return userConfigDir + QStringLiteral("/secret.key");
}

#include "base/AppPaths.h"

#include <QDir>
#include <QStandardPaths>

namespace {

QString fromEnvOr(const char* variable, const QString& fallback)
{
    const QString value = qEnvironmentVariable(variable);
    return value.isEmpty() ? fallback : QDir::cleanPath(value);
}

} // namespace

AppPaths AppPaths::fromEnvironment(const QString& executableDir)
{
    AppPaths paths;
    paths.programDir = fromEnvOr("TAVRIN_PROGRAM_DIR", executableDir);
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
    return programDir + QStringLiteral("/konfig.ini");
}

QString AppPaths::logDir() const
{
    return programDir + QStringLiteral("/log");
}

QString AppPaths::tempDir() const
{
    return programDir + QStringLiteral("/temp");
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

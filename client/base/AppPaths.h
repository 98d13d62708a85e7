#pragma once

#include <QString>

// Where the program finds its files. Production code builds it from the
// executable's folder and the XDG locations; tests point every folder at a
// temporary one.
struct AppPaths
{
    QString programDir;       // konfig.ini, log/ and temp/ live here
    QString userConfigDir;    // per-user settings file and the secret key
    QString machineConfigDir; // machine-wide settings file
    QString userDataDir;      // base of the per-user application data

    // Environment overrides: TAVRIN_PROGRAM_DIR, TAVRIN_CONFIG_DIR,
    // TAVRIN_MACHINE_CONFIG_DIR, TAVRIN_DATA_DIR.
    static AppPaths fromEnvironment(const QString& executableDir);

    QString konfigIniPath() const;
    QString logDir() const;
    QString tempDir() const;
    QString userSettingsPath() const;
    QString machineSettingsPath() const;
    QString secretKeyPath() const;
};

#pragma once

#include <QString>

// Where the program finds its files. Production code builds it from the
// executable's folder and the XDG locations; tests point every folder at a
// temporary one.
//
// A portable installation keeps konfig.ini, log/ and temp/ in its program
// folder. A package-managed one (program under /usr) never writes there: it
// reads the administrator's konfig.ini from /etc, writes its day log to the
// user's XDG state folder and its downloads to the user's cache.
struct AppPaths
{
    QString programDir;       // the running program's folder
    QString userConfigDir;    // per-user settings file and the secret key
    QString machineConfigDir; // machine-wide settings file
    QString userDataDir;      // base of the per-user application data
    bool packageManaged = false;
    QString systemConfigDir; // konfig.ini of a package-managed installation
    QString userStateDir;    // day log of a package-managed installation
    QString userCacheDir;    // downloads of a package-managed installation

    // Environment overrides: TAVRIN_PROGRAM_DIR (which also makes the
    // installation portable), TAVRIN_CONFIG_DIR, TAVRIN_MACHINE_CONFIG_DIR,
    // TAVRIN_DATA_DIR; XDG_STATE_HOME and XDG_CACHE_HOME as the XDG rules say.
    static AppPaths fromEnvironment(const QString& executableDir);

    QString konfigIniPath() const;
    QString logDir() const;
    // Whether the folders above logDir() are the user's, for the log to create.
    bool logParentsAreOurs() const { return packageManaged; }
    QString tempDir() const;
    QString userSettingsPath() const;
    QString machineSettingsPath() const;
    QString secretKeyPath() const;
};

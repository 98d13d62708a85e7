#pragma once

#include "base/AppPaths.h"
#include "base/Clock.h"
#include "base/KonfigIni.h"
#include "base/LogWriter.h"
#include "database/Database.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsStore.h"

#include <QTextStream>

// What every command of the command-line program works with: the same
// konfig.ini, log and settings store as the client.
struct CliContext
{
    explicit CliContext(const AppPaths& appPaths)
        : paths(appPaths)
    {
    }

    AppPaths paths;
    SystemClock clock;
    LogWriter log {paths, clock};
    KonfigIni konfig {KonfigIni::read(paths.konfigIniPath(), log.sink())};
    SettingsStore store {paths, log.sink()};
    Settings& settings = store.settings();

    // The database konfig.ini names, as the window opens it.
    bool initializeDatabase(Database& database) const
    {
        return database.initialize(konfig, settings.value(SettingsKeys::kDbPassword));
    }
};

// Exit codes of the command-line program.
enum CliExit { CliOk = 0, CliFailed = 1, CliUsage = 2 };

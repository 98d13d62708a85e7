#pragma once

#include "base/AppPaths.h"
#include "base/LogSink.h"
#include "settings/ApiKeyProtector.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"

// The settings store as the programs use it: the per-user and the
// machine-wide file, the API-key protection and the typed settings on top.
struct SettingsStore
{
    SettingsStore(const AppPaths& paths, const LogSink& log)
        : user(paths.userSettingsPath(), log)
        , machine(paths.machineSettingsPath(), log)
        , protector(paths.secretKeyPath(), log)
        , settings(user, machine, protector, log)
    {
    }

    SettingsFile user;
    SettingsFile machine;
    ApiKeyProtector protector;
    Settings settings;
};

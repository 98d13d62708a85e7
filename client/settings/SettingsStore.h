#pragma once

#include "settings/ApiKeyProtector.h"
#include "settings/RegistryRW.h"
#include "settings/SettingsFile.h"
#include "base/AppPaths.h"
#include "base/LogSink.h"

// The settings store as the programs use it: the per-user and the
// machine-wide file, the API-key protection and the typed accessors on top.
struct SettingsStore
{
    SettingsStore(const AppPaths& paths, const LogSink& log)
        : user(paths.userSettingsPath(), log)
        , machine(paths.machineSettingsPath(), log)
        , protector(paths.secretKeyPath(), log)
        , registry(user, machine, protector, log)
    {
    }

    SettingsFile user;
    SettingsFile machine;
    ApiKeyProtector protector;
    RegistryRW registry;
};

#pragma once

#include "base/AppPaths.h"
#include "base/LogSink.h"
#include "settings/ApiKeyProtector.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"

// The settings store as the programs use it: the per-user and the
// machine-wide file, the API-key protection and the typed settings on top.
class SettingsStore
{
public:
    SettingsStore(const AppPaths& paths, const LogSink& log)
        : m_user(paths.userSettingsPath(), log)
        , m_machine(paths.machineSettingsPath(), log)
        , m_protector(paths.secretKeyPath(), log)
        , m_settings(m_user, m_machine, m_protector, log)
    {
    }

    Settings& settings() { return m_settings; }
    // The machine-wide file also holds what the maker's links point to.
    const SettingsFile& machineFile() const { return m_machine; }

private:
    SettingsFile m_user;
    SettingsFile m_machine;
    ApiKeyProtector m_protector;
    Settings m_settings;
};

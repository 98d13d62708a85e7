#pragma once

#include "settings/SettingDescriptor.h"

// A switch of the key table, stored as the number 1 (on) or 0 (off).
struct SwitchSetting : SettingDescriptor
{
    using Value = bool;
    static constexpr SettingsKeys::SettingFlags kTypeFlags = SettingsKeys::OnWhenNonZero;

    bool defaultValue = false;
};

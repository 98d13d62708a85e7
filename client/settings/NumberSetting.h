#pragma once

#include "settings/SettingDescriptor.h"

#include <QtGlobal>

// A 32-bit number value of the key table.
struct NumberSetting : SettingDescriptor
{
    using Value = qint32;
    static constexpr SettingsKeys::SettingFlags kTypeFlags = SettingsKeys::DefaultUnlessPositive;

    qint32 defaultValue = 0;
};

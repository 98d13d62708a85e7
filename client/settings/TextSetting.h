/*
 * A text entry of the key table: its value is a QString, its default a string view, and it names
 * the flags of its type.
 */
#pragma once

#include "settings/SettingDescriptor.h"

#include <QString>
#include <QStringView>

// A text value of the key table.
struct TextSetting : SettingDescriptor
{
    using Value = QString;
    static constexpr SettingsKeys::SettingFlags kTypeFlags =
        SettingsKeys::Secret | SettingsKeys::Protected | SettingsKeys::Scrambled | SettingsKeys::TrimmedOnWrite;

    QStringView defaultValue;
};

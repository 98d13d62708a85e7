#pragma once

#include "settings/NumberSetting.h"
#include "settings/SettingDescriptor.h"
#include "settings/SwitchSetting.h"
#include "settings/TextSetting.h"

#include <type_traits>
#include <variant>

// One entry of the key table whatever its type, for code that goes through
// the whole table; std::visit hands each entry over with its own type.
using AnySetting = std::variant<const TextSetting*, const NumberSetting*, const SwitchSetting*>;

constexpr const SettingDescriptor& descriptorOf(const AnySetting& setting)
{
    return std::visit([](const auto* entry) -> const SettingDescriptor& { return *entry; }, setting);
}

// Whether an entry carries only flags that its type gives a meaning, and at
// most one way of keeping a text unreadable.
constexpr bool flagsFitType(const AnySetting& setting)
{
    return std::visit(
        [](const auto* entry) {
            using Entry = std::remove_cvref_t<decltype(*entry)>;
            const SettingsKeys::SettingFlags allowed = SettingDescriptor::kCommonFlags | Entry::kTypeFlags;
            const SettingsKeys::SettingFlags hidden = SettingsKeys::Protected | SettingsKeys::Scrambled;
            return !(entry->flags & ~allowed) && !entry->flags.testFlags(hidden);
        },
        setting);
}

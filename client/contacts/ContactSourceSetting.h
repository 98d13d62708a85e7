#pragma once

#include "contacts/ContactSource.h"
#include "settings/SettingsKeys.h"

// The stored switch that turns a contact source on; the key names follow
// the sources' stored numbers.
inline const SwitchSetting& contactSourceSwitch(ContactSource source)
{
    static_assert(SettingsKeys::kContactSourceSwitches.size() == static_cast<size_t>(ContactSource::Unknown),
                  "one switch per source but the unknown one");
    return SettingsKeys::kContactSourceSwitches[static_cast<size_t>(source)];
}

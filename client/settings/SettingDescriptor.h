#pragma once

#include <QFlags>
#include <QStringView>

namespace SettingsKeys {

// Which of the two settings files holds a value.
enum class Hive {
    User,    // the user's own settings
    Machine, // the installation's, shared by every user
};

// How one stored value differs from a plain read and write of its type.
enum SettingFlag {
    CommandLine = 0x001,           // the command line lists, shows and sets it
    ReadOnly = 0x002,              // nothing in this program writes it
    KeyMustExist = 0x004,          // a write never creates the key
    Secret = 0x008,                // text the command line never prints
    Protected = 0x010,             // text kept by ApiKeyProtector (an empty one plain); one
                                   // that cannot be opened reads as missing
    Scrambled = 0x020,             // text kept by the Crypt scrambler with the installation's
                                   // start key; read back trimmed
    TrimmedOnWrite = 0x040,        // text stored without control characters at either end
    DefaultUnlessPositive = 0x080, // number whose 0 or negative value means the default
    OnWhenNonZero = 0x100,         // switch that is on for any number but 0, not only for 1
};
Q_DECLARE_FLAGS(SettingFlags, SettingFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(SettingFlags)

} // namespace SettingsKeys

// Where a stored value lives and how it is treated: what every entry of the
// key table has, whatever its type.
struct SettingDescriptor
{
    QStringView name; // as the command line shows it
    SettingsKeys::Hive hive = SettingsKeys::Hive::User;
    QStringView key;
    QStringView valueName;
    SettingsKeys::SettingFlags flags;

    // The flags that mean something for every type.
    static constexpr SettingsKeys::SettingFlags kCommonFlags =
        SettingsKeys::CommandLine | SettingsKeys::ReadOnly | SettingsKeys::KeyMustExist;
};

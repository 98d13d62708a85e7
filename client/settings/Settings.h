#pragma once

#include "base/LogSink.h"
#include "settings/NumberSetting.h"
#include "settings/SwitchSetting.h"
#include "settings/TextSetting.h"

#include <QString>
#include <QtGlobal>

#include <optional>

class ApiKeyProtector;
class SettingsFile;

// Reads and writes the entries of the key table (SettingsKeys). What sets an
// entry apart, its protection, scrambling, trimming or fall-back, comes from
// its flags and is handled here once for all entries. Every call looks at the
// file again, so a value written elsewhere is seen at once.
class Settings
{
public:
    Settings(SettingsFile& user, const SettingsFile& machine, ApiKeyProtector& protector, LogSink log = {});

    // The stored value, or the entry's default when it is missing or unusable;
    // an entry flagged DefaultUnlessPositive gives its default for 0 and below.
    QString value(const TextSetting& setting) const;
    qint32 value(const NumberSetting& setting) const;
    bool value(const SwitchSetting& setting) const;

    // The stored value as it was written (unprotected, unscrambled), without
    // any default: std::nullopt when it is missing or cannot be used. A value
    // of the wrong type is logged by its value name, never with its content.
    std::optional<QString> stored(const TextSetting& setting) const;
    std::optional<qint32> stored(const NumberSetting& setting) const;
    std::optional<bool> stored(const SwitchSetting& setting) const;

    // Why the entry's file cannot be read, as a German sentence naming the
    // file; empty when it can (or does not exist). Its values then read as
    // missing, which must not pass for "nothing stored".
    QString readProblem(const SettingDescriptor& setting) const;

    // Why setValue refuses this value before it touches the file (a password
    // that cannot be stored faithfully), as a German sentence; empty when it
    // does not.
    QString refusal(const TextSetting& setting, const QString& value) const;

    // Whether the value was written. Read-only entries are never written.
    bool setValue(const TextSetting& setting, const QString& value);
    bool setValue(const NumberSetting& setting, qint32 value);
    bool setValue(const SwitchSetting& setting, bool on);

    // The per-user file itself, for the one key outside the table whose value
    // names are numbered at run time (the recipient history).
    SettingsFile& userFile() const { return m_user; }

private:
    const SettingsFile& file(const SettingDescriptor& setting) const;
    std::optional<quint32> storedNumber(const SettingDescriptor& setting) const;
    bool writeNumber(const SettingDescriptor& setting, quint32 number);
    quint32 scrambleStartKey() const;
    void log(const QString& line) const;

    SettingsFile& m_user;
    const SettingsFile& m_machine;
    ApiKeyProtector& m_protector;
    LogSink m_log;
};

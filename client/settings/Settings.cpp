/*
 * Reads and writes table entries through two SettingsFile objects: Machine-hive entries are read
 * from the machine file, all others from the user file, and only the user file is ever written.
 * Text reads undo the stored form chosen by the flags (unscramble and trim, or unprotect). Number
 * and switch reads share storedNumber and then read its unsigned value as signed, or as on/off. A
 * text write runs trim, refusal check, scramble and protect, in that order, before the user file
 * is written; its KeyCreation comes from KeyMustExist. Problems go to an optional log sink.
 */
#include "settings/Settings.h"

#include "settings/ApiKeyProtector.h"
#include "settings/Crypt.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsKeys.h"

using namespace SettingsKeys;

namespace {

// Removes control characters and blanks (codes up to 32) at both ends.
QString trimControls(const QString& text)
{
    // Example: for " \tabc\n" the start passes the blank (32) and the tab (9) and stops at index
    // 2, the end passes the newline, and the result is "abc"; text made only of such characters
    // gives an empty string.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

KeyCreation keyCreation(const SettingDescriptor& setting)
{
    return setting.flags.testFlag(KeyMustExist) ? KeyCreation::MustExist : KeyCreation::CreateMissing;
}

// Machine-hive entries are never writable here, because the machine file is held only as const.
bool isWritable(const SettingDescriptor& setting)
{
    return setting.hive == Hive::User && !setting.flags.testFlag(ReadOnly);
}

} // namespace

Settings::Settings(SettingsFile& user, const SettingsFile& machine, ApiKeyProtector& protector, LogSink log)
    : m_user(user)
    , m_machine(machine)
    , m_protector(protector)
    , m_log(std::move(log))
{
}

// --- reading ------------------------------------------------------------------

QString Settings::value(const TextSetting& setting) const
{
    // The default is used both when nothing is stored and when the value cannot be used (wrong
    // type, or protected text that cannot be opened).
    return stored(setting).value_or(setting.defaultValue.toString());
}

qint32 Settings::value(const NumberSetting& setting) const
{
    // A stored 4294967295 arrives here as -1, because stored() reinterprets the unsigned file
    // value as signed.
    const std::optional<qint32> number = stored(setting);
    if (!number)
        return setting.defaultValue;
    // A negative length would mean no limit at all; it counts like 0.
    if (setting.flags.testFlag(DefaultUnlessPositive) && *number <= 0)
        return setting.defaultValue;
    return *number;
}

bool Settings::value(const SwitchSetting& setting) const
{
    return stored(setting).value_or(setting.defaultValue);
}

std::optional<QString> Settings::stored(const TextSetting& setting) const
{
    // The file is read again on each call; a wrong type is logged by value name only and then
    // counts as missing.
    const TextResult result = file(setting).readText(setting.key, setting.valueName);
    if (result.status == ValueStatus::WrongType)
        log(QStringLiteral("Einstellung %1 hat einen falschen Typ").arg(setting.valueName));
    if (!result.found())
        return std::nullopt;

    // Scrambling is checked first, so an entry with both flags is only unscrambled, never also
    // unprotected.
    if (setting.flags.testFlag(Scrambled))
        return trimControls(Crypt::Unscramble(result.value, scrambleStartKey()));
    if (setting.flags.testFlag(Protected)) {
        std::optional<QString> plain = m_protector.unprotect(result.value);
        if (!plain)
            log(QStringLiteral("Apikey kann nicht entschlüsselt werden"));
        return plain;
    }
    return result.value;
}

std::optional<qint32> Settings::stored(const NumberSetting& setting) const
{
    const std::optional<quint32> number = storedNumber(setting);
    if (!number)
        return std::nullopt;
    // Reinterprets the bits: 4294967295 becomes -1, and 2147483648 becomes -2147483648.
    return static_cast<qint32>(*number);
}

std::optional<bool> Settings::stored(const SwitchSetting& setting) const
{
    const std::optional<quint32> number = storedNumber(setting);
    if (!number)
        return std::nullopt;
    // Example: a stored 2 is on with OnWhenNonZero and off without it, where only exactly 1 counts
    // as on.
    return setting.flags.testFlag(OnWhenNonZero) ? *number != 0 : *number == 1;
}

std::optional<quint32> Settings::storedNumber(const SettingDescriptor& setting) const
{
    const NumberResult result = file(setting).readNumber(setting.key, setting.valueName);
    if (result.status == ValueStatus::WrongType)
        log(QStringLiteral("Einstellung %1 hat einen falschen Typ").arg(setting.valueName));
    if (!result.found())
        return std::nullopt;
    return result.value;
}

// --- writing ------------------------------------------------------------------

bool Settings::setValue(const TextSetting& setting, const QString& value)
{
    if (!isWritable(setting))
        return false;

    // Trimming comes before refusal and scrambling, so the length limit and the scramble test
    // apply to the trimmed text.
    QString text = value;
    if (setting.flags.testFlag(TrimmedOnWrite))
        text = trimControls(text);

    // refusal() trims by itself, so passing the untrimmed value gives the same verdict as the
    // text.
    if (const QString problem = refusal(setting, value); !problem.isEmpty()) {
        log(problem);
        return false;
    }
    if (setting.flags.testFlag(Scrambled)) {
        const std::optional<QString> scrambled = Crypt::Scramble(text, scrambleStartKey());
        if (!scrambled)
            return false; // refusal() has said why
        text = *scrambled;
    }

    // An empty key needs no protection and no key file.
    if (setting.flags.testFlag(Protected) && !text.isEmpty()) {
        const std::optional<QString> protectedText = m_protector.protect(text);
        if (!protectedText) {
            log(QStringLiteral("Apikey kann nicht geschützt gespeichert werden"));
            return false;
        }
        text = *protectedText;
    }

    // KeyMustExist makes the write fail when the key does not already exist in the user file.
    return m_user.writeText(setting.key, setting.valueName, text, keyCreation(setting));
}

QString Settings::readProblem(const SettingDescriptor& setting) const
{
    const SettingsFile& settingsFile = file(setting);
    if (settingsFile.readable())
        return {};
    return QStringLiteral("Die Einstellungsdatei %1 kann nicht gelesen werden.").arg(settingsFile.filePath());
}

QString Settings::refusal(const TextSetting& setting, const QString& value) const
{
    if (!setting.flags.testFlag(Scrambled))
        return {};
    const QString text = setting.flags.testFlag(TrimmedOnWrite) ? trimControls(value) : value;
    // Anything the reader could not give back unchanged is refused rather
    // than stored cut or mangled.
    if (text.size() > Crypt::kMaxUnscrambledLength)
        return QStringLiteral("Passwort ist länger als %1 Zeichen und wird nicht gespeichert")
            .arg(Crypt::kMaxUnscrambledLength);
    // Scrambling once here, and discarding the result, tests whether every character can be
    // stored.
    if (!Crypt::Scramble(text, scrambleStartKey()))
        return QStringLiteral("Passwort enthält ein Zeichen, das nicht gespeichert werden kann");
    return {};
}

bool Settings::setValue(const NumberSetting& setting, qint32 value)
{
    // Stores the two's complement, so -1 is written as 4294967295 and reads back as -1.
    return writeNumber(setting, static_cast<quint32>(value));
}

bool Settings::setValue(const SwitchSetting& setting, bool on)
{
    return writeNumber(setting, on ? 1 : 0);
}

bool Settings::writeNumber(const SettingDescriptor& setting, quint32 number)
{
    if (!isWritable(setting))
        return false;
    return m_user.writeNumber(setting.key, setting.valueName, number, keyCreation(setting));
}

// --- helpers ------------------------------------------------------------------

const SettingsFile& Settings::file(const SettingDescriptor& setting) const
{
    return setting.hive == Hive::Machine ? m_machine : m_user;
}

quint32 Settings::scrambleStartKey() const
{
    // The start key is itself a stored number, read from the file anew on each scramble or
    // unscramble.
    return static_cast<quint32>(value(kScrambleKey));
}

void Settings::log(const QString& line) const
{
    // The sink may be empty, which is its default in the constructor.
    if (m_log)
        m_log(line);
}

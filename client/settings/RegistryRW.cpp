/*
 * Reads and writes each setting through two settings files: the user file under the root key or a
 * subkey, and the machine file for the scrambler's start key. Private helpers do the type check,
 * logging and key creation, and most public methods are a single helper call with their
 * descriptor. The password passes through Crypt and the API key through ApiKeyProtector in both
 * directions.
 */
#include "settings/RegistryRW.h"

#include "settings/ApiKeyProtector.h"
#include "settings/Crypt.h"

using namespace SettingsKeys;

namespace {

// Removes control characters and blanks (codes up to 32) at both ends.
QString trimControls(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Codes 0..32 cover the ASCII controls and the space: "\t pw \r\n" gives "pw", and an
    // all-blank text gives an empty string.
    while (begin < end && text.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

QString sourceKey(QStringView sourceName)
{
    // The source name is joined to kSupportedDataKey with a backslash, giving the subkey that
    // holds that source's switch.
    return kSupportedDataKey.toString() + QLatin1Char('\\') + sourceName.toString();
}

} // namespace

// Only references are kept, so both files and the protector must outlive this object.
RegistryRW::RegistryRW(SettingsFile& user, const SettingsFile& machine,
                       ApiKeyProtector& protector, LogSink log)
    : m_user(user)
    , m_machine(machine)
    , m_protector(protector)
    , m_log(std::move(log))
{
}

// --- generic access ---------------------------------------------------------

bool RegistryRW::readText(const TextValue& setting, QString& value) const
{
    // A wrong type is logged but otherwise handled like a missing value: value is left as the
    // caller set it.
    const TextResult result = m_user.readText(kRootKey, setting.name);
    if (result.status == ValueStatus::WrongType)
        log(QStringLiteral("Einstellung %1 hat einen falschen Typ").arg(setting.name));
    if (!result.found())
        return false;
    value = result.value;
    return true;
}

bool RegistryRW::writeText(const TextValue& setting, const QString& value, KeyCreation creation)
{
    return m_user.writeText(kRootKey, setting.name, value, creation);
}

bool RegistryRW::readNumber(const SettingsFile& file, QStringView key, QStringView name,
                            quint32& value) const
{
    // The one number reader for both files and for any key, including source subkeys and the ISDN
    // key.
    const NumberResult result = file.readNumber(key, name);
    if (result.status == ValueStatus::WrongType)
        log(QStringLiteral("Einstellung %1 hat einen falschen Typ").arg(name));
    if (!result.found())
        return false;
    value = result.value;
    return true;
}

bool RegistryRW::readInt(const NumberValue& setting, int& value) const
{
    quint32 number = 0;
    if (!readNumber(m_user, kRootKey, setting.name, number))
        return false;
    // The stored 32 bits are taken as signed: 0xFFFFFFFF reads as -1. writeInt casts back, so
    // negative numbers survive a round trip.
    value = static_cast<qint32>(number);
    return true;
}

bool RegistryRW::writeInt(const NumberValue& setting, int value, KeyCreation creation)
{
    return m_user.writeNumber(kRootKey, setting.name, static_cast<quint32>(value), creation);
}

bool RegistryRW::readSwitch(const SwitchValue& setting, bool& on) const
{
    quint32 number = 0;
    if (!readNumber(m_user, kRootKey, setting.name, number))
        return false;
    // Exactly 1 is on; 2 or any other number reads as off here, unlike readUseDataOK.
    on = number == 1;
    return true;
}

bool RegistryRW::writeSwitch(const SwitchValue& setting, bool on, KeyCreation creation)
{
    return m_user.writeNumber(kRootKey, setting.name, on ? 1 : 0, creation);
}

void RegistryRW::log(const QString& line) const
{
    // An empty LogSink drops the line.
    if (m_log)
        m_log(line);
}

// --- texts ------------------------------------------------------------------

bool RegistryRW::readUser(QString& value) const { return readText(kUser, value); }
bool RegistryRW::writeUser(const QString& value) { return writeText(kUser, value); }

bool RegistryRW::readPassword(QString& value) const
{
    QString stored;
    if (!readText(kPassword, stored))
        return false;
    // Unscramble stops after 255 characters. Trimming then drops blanks and controls at both ends,
    // so a password stored with a leading space reads back without it.
    value = trimControls(Crypt::Unscramble(stored, scrambleStartKey()));
    return true;
}

bool RegistryRW::writePassword(const QString& value)
{
    // Anything the reader could not give back unchanged is refused rather
    // than stored cut or mangled.
    if (value.size() > Crypt::kMaxUnscrambledLength) {
        // A 256-character password is refused here; one of 255 characters is accepted.
        log(QStringLiteral("Passwort ist länger als %1 Zeichen und wird nicht gespeichert")
                .arg(Crypt::kMaxUnscrambledLength));
        return false;
    }
    // The start key is read from the machine file on every call. Writer and reader must see the
    // same machine value, or the password reads back garbled.
    const std::optional<QString> scrambled = Crypt::Scramble(value, scrambleStartKey());
    if (!scrambled) {
        log(QStringLiteral("Passwort enthält ein Zeichen, das nicht gespeichert werden kann"));
        return false;
    }
    return writeText(kPassword, *scrambled);
}

bool RegistryRW::readApikey(QString& value) const
{
    QString stored;
    if (!readText(kApikey, stored))
        return false;
    // Unprefixed values come back unchanged, so a plain key of an earlier version is read as is
    // and only gets protected when it is written again.
    const std::optional<QString> plain = m_protector.unprotect(stored);
    if (!plain) {
        log(QStringLiteral("Apikey kann nicht entschlüsselt werden"));
        return false;
    }
    value = *plain;
    return true;
}

bool RegistryRW::writeApikey(const QString& value)
{
    // An empty key needs no protection and no key file.
    if (value.isEmpty())
        return writeText(kApikey, value);
    // When protect fails nothing is written, and the stored value stays as it was.
    const std::optional<QString> protectedValue = m_protector.protect(value);
    if (!protectedValue) {
        log(QStringLiteral("Apikey kann nicht geschützt gespeichert werden"));
        return false;
    }
    return writeText(kApikey, *protectedValue);
}

bool RegistryRW::readSenderNr(QString& value) const { return readText(kSenderNr, value); }
bool RegistryRW::writeSenderNr(const QString& value) { return writeText(kSenderNr, value); }
bool RegistryRW::readMinCredits(QString& value) const { return readText(kMinCredits, value); }
bool RegistryRW::writeMinCredits(const QString& value) { return writeText(kMinCredits, value); }

bool RegistryRW::readConfirmEmailAddress(QString& value) const
{
    return readText(kConfirmEmailAddress, value);
}

bool RegistryRW::writeConfirmEmailAddress(const QString& value)
{
    // Only the write trims, so a value stored untrimmed by other means reads back as it is.
    return writeText(kConfirmEmailAddress, trimControls(value));
}

// --- numbers and switches ---------------------------------------------------

bool RegistryRW::readFlashSMSOK(bool& on) const { return readSwitch(kFlashSMSOK, on); }
bool RegistryRW::writeFlashSMSOK(bool on) { return writeSwitch(kFlashSMSOK, on); }
bool RegistryRW::readSMSlength(int& value) const { return readInt(kSMSlength, value); }
bool RegistryRW::writeSMSlength(int value) { return writeInt(kSMSlength, value); }

bool RegistryRW::readMessageSendClearOK(bool& on) const
{
    return readSwitch(kMessageSendClearOK, on);
}

bool RegistryRW::writeMessageSendClearOK(bool on) { return writeSwitch(kMessageSendClearOK, on); }
bool RegistryRW::readHistoryOK(bool& on) const { return readSwitch(kHistoryOK, on); }
bool RegistryRW::writeHistoryOK(bool on) { return writeSwitch(kHistoryOK, on); }
bool RegistryRW::readHistoryLength(int& value) const { return readInt(kHistoryLength, value); }
bool RegistryRW::readDeliveryOK(bool& on) const { return readSwitch(kDeliveryOK, on); }
bool RegistryRW::writeDeliveryOK(bool on) { return writeSwitch(kDeliveryOK, on); }
bool RegistryRW::readAutostartOK(bool& on) const { return readSwitch(kAutostartOK, on); }
bool RegistryRW::writeAutostartOK(bool on) { return writeSwitch(kAutostartOK, on); }
bool RegistryRW::readSecureOK(bool& on) const { return readSwitch(kSecureOK, on); }
bool RegistryRW::writeSecureOK(bool on) { return writeSwitch(kSecureOK, on); }

// --- MailToSMS page -----------------------------------------------------------

bool RegistryRW::readMailToSMSEMailOK(bool& on) const { return readSwitch(kMailToSMSEMailOK, on); }

bool RegistryRW::writeMailToSMSEMailOK(bool on)
{
    return writeSwitch(kMailToSMSEMailOK, on, KeyCreation::MustExist);
}

bool RegistryRW::readMailToSMSSubjectOK(bool& on) const
{
    return readSwitch(kMailToSMSSubjectOK, on);
}

bool RegistryRW::writeMailToSMSSubjectOK(bool on)
{
    return writeSwitch(kMailToSMSSubjectOK, on, KeyCreation::MustExist);
}

bool RegistryRW::readMailToSMSMessageOK(bool& on) const
{
    return readSwitch(kMailToSMSMessageOK, on);
}

bool RegistryRW::writeMailToSMSMessageOK(bool on)
{
    return writeSwitch(kMailToSMSMessageOK, on, KeyCreation::MustExist);
}

bool RegistryRW::readMailToSMSEMailMaxLengthOK(bool& on) const
{
    return readSwitch(kMailToSMSEMailMaxLengthOK, on);
}

bool RegistryRW::writeMailToSMSEMailMaxLengthOK(bool on)
{
    return writeSwitch(kMailToSMSEMailMaxLengthOK, on, KeyCreation::MustExist);
}

bool RegistryRW::readMailToSMSSubjectMaxLengthOK(bool& on) const
{
    return readSwitch(kMailToSMSSubjectMaxLengthOK, on);
}

bool RegistryRW::writeMailToSMSSubjectMaxLengthOK(bool on)
{
    return writeSwitch(kMailToSMSSubjectMaxLengthOK, on, KeyCreation::MustExist);
}

bool RegistryRW::readMailToSMSMessageMaxLengthOK(bool& on) const
{
    return readSwitch(kMailToSMSMessageMaxLengthOK, on);
}

bool RegistryRW::writeMailToSMSMessageMaxLengthOK(bool on)
{
    return writeSwitch(kMailToSMSMessageMaxLengthOK, on, KeyCreation::MustExist);
}

bool RegistryRW::readMailToSMSEMailMaxLength(int& value) const
{
    return readInt(kMailToSMSEMailMaxLength, value);
}

bool RegistryRW::writeMailToSMSEMailMaxLength(int value)
{
    // The lengths, like the switches, are written only into an existing key.
    return writeInt(kMailToSMSEMailMaxLength, value, KeyCreation::MustExist);
}

bool RegistryRW::readMailToSMSSubjectMaxLength(int& value) const
{
    return readInt(kMailToSMSSubjectMaxLength, value);
}

bool RegistryRW::writeMailToSMSSubjectMaxLength(int value)
{
    return writeInt(kMailToSMSSubjectMaxLength, value, KeyCreation::MustExist);
}

bool RegistryRW::readMailToSMSMessageMaxLength(int& value) const
{
    return readInt(kMailToSMSMessageMaxLength, value);
}

bool RegistryRW::writeMailToSMSMessageMaxLength(int value)
{
    return writeInt(kMailToSMSMessageMaxLength, value, KeyCreation::MustExist);
}

// --- contact sources and ISDN -------------------------------------------------

bool RegistryRW::readUseDataOK(int source) const
{
    // A source without a name gives off without reading. Any nonzero number is on: 2 reads as on
    // here, though readSwitch would read it as off.
    const std::optional<QStringView> name = sourceKeyName(source);
    quint32 number = 0;
    return name && readNumber(m_user, sourceKey(*name), kUseDataOK.name, number) && number != 0;
}

bool RegistryRW::writeUseDataOK(int source, bool on)
{
    const std::optional<QStringView> name = sourceKeyName(source);
    // A source without a name writes nothing and returns false.
    return name && m_user.writeNumber(sourceKey(*name), kUseDataOK.name, on ? 1 : 0);
}

bool RegistryRW::readUseMDB() const
{
    // The source is fixed at number 2; sourceKeyName decides which subkey that is.
    return readUseDataOK(2);
}

bool RegistryRW::readIsdnOK(bool& on) const
{
    on = false;
    quint32 number = 0;
    // Unlike the other switches, this one lives under kIsdnKey, not the root key.
    if (!readNumber(m_user, kIsdnKey, kIsdnOK.name, number))
        return false;
    on = number == 1;
    return true;
}

// --- callers' rules -----------------------------------------------------------

int RegistryRW::effectiveSMSlength() const
{
    int value = 0;
    // The read's result is ignored. value starts at 0, so a missing value, a stored 0 or a stored
    // -5 all give the default.
    readSMSlength(value);
    // A negative length would mean no limit at all; treat it like 0.
    return value > 0 ? value : kSMSlength.defaultValue;
}

int RegistryRW::effectiveHistoryLength() const
{
    int value = 0;
    readHistoryLength(value);
    // The same rule as effectiveSMSlength: anything not positive gives the default.
    return value > 0 ? value : kHistoryLength.defaultValue;
}

quint32 RegistryRW::scrambleStartKey() const
{
    // Starts at the default, which is replaced only by a number of the right type in the machine
    // file. A wrong type is logged and the default stays.
    quint32 key = static_cast<quint32>(kScrambleKey.defaultValue);
    readNumber(m_machine, kMachineRootKey, kScrambleKey.name, key);
    return key;
}

#pragma once

#include "settings/SettingsFile.h"
#include "settings/SettingsKeys.h"
#include "base/LogSink.h"

#include <QString>
#include <QStringView>
#include <QtGlobal>

class ApiKeyProtector;

// One read and one write operation per stored setting. A reader hands the
// value out through its argument and returns true when it was found; when it
// is missing (or unusable) it returns false and leaves the argument as the
// caller set it, so the caller's value is the default. A writer returns true
// when the value was written. Switches read as on exactly when stored as 1.
class RegistryRW
{
public:
    RegistryRW(SettingsFile& user, const SettingsFile& machine, ApiKeyProtector& protector,
               LogSink log = {});

    bool readUser(QString& value) const;
    bool writeUser(const QString& value);
    // Stored scrambled; read back without control characters or blanks at
    // either end.
    bool readPassword(QString& value) const;
    bool writePassword(const QString& value);
    // Stored protected for this user; a plain value of an earlier version is
    // read as it is.
    bool readApikey(QString& value) const;
    bool writeApikey(const QString& value);
    bool readSenderNr(QString& value) const;
    bool writeSenderNr(const QString& value); // as typed, not trimmed
    bool readMinCredits(QString& value) const;
    bool writeMinCredits(const QString& value);
    bool readConfirmEmailAddress(QString& value) const;
    bool writeConfirmEmailAddress(const QString& value); // trimmed first

    bool readFlashSMSOK(bool& on) const;
    bool writeFlashSMSOK(bool on);
    bool readSMSlength(int& value) const;
    bool writeSMSlength(int value);
    bool readMessageSendClearOK(bool& on) const;
    bool writeMessageSendClearOK(bool on);
    bool readHistoryOK(bool& on) const;
    bool writeHistoryOK(bool on);
    bool readHistoryLength(int& value) const; // nothing writes it
    bool readDeliveryOK(bool& on) const;
    bool writeDeliveryOK(bool on);
    bool readAutostartOK(bool& on) const;
    bool writeAutostartOK(bool on);
    bool readSecureOK(bool& on) const;
    bool writeSecureOK(bool on);

    // The MailToSMS writers never create the settings key: without it they
    // write nothing and return false.
    bool readMailToSMSEMailOK(bool& on) const;
    bool writeMailToSMSEMailOK(bool on);
    bool readMailToSMSSubjectOK(bool& on) const;
    bool writeMailToSMSSubjectOK(bool on);
    bool readMailToSMSMessageOK(bool& on) const;
    bool writeMailToSMSMessageOK(bool on);
    bool readMailToSMSEMailMaxLengthOK(bool& on) const;
    bool writeMailToSMSEMailMaxLengthOK(bool on);
    bool readMailToSMSSubjectMaxLengthOK(bool& on) const;
    bool writeMailToSMSSubjectMaxLengthOK(bool on);
    bool readMailToSMSMessageMaxLengthOK(bool& on) const;
    bool writeMailToSMSMessageMaxLengthOK(bool on);
    bool readMailToSMSEMailMaxLength(int& value) const;
    bool writeMailToSMSEMailMaxLength(int value);
    bool readMailToSMSSubjectMaxLength(int& value) const;
    bool writeMailToSMSSubjectMaxLength(int value);
    bool readMailToSMSMessageMaxLength(int& value) const;
    bool writeMailToSMSMessageMaxLength(int value);

    // The contact-source switch itself: on for any number but 0, off when
    // missing. ContactSource::Unknown has no switch: always off, never written.
    bool readUseDataOK(int source) const;
    bool writeUseDataOK(int source, bool on);
    bool readUseMDB() const;

    // Sets `on` to off before it looks; on only when stored as 1.
    bool readIsdnOK(bool& on) const;

    // The callers' rules for a missing or unusable value (0 included).
    int effectiveSMSlength() const;
    int effectiveHistoryLength() const;

    // Start value of the password scrambler, an installation setting.
    quint32 scrambleStartKey() const;

private:
    bool readText(const SettingsKeys::TextValue& setting, QString& value) const;
    bool writeText(const SettingsKeys::TextValue& setting, const QString& value,
                   KeyCreation creation = KeyCreation::CreateMissing);
    bool readNumber(const SettingsFile& file, QStringView key, QStringView name,
                    quint32& value) const;
    bool readInt(const SettingsKeys::NumberValue& setting, int& value) const;
    bool writeInt(const SettingsKeys::NumberValue& setting, int value,
                  KeyCreation creation = KeyCreation::CreateMissing);
    bool readSwitch(const SettingsKeys::SwitchValue& setting, bool& on) const;
    bool writeSwitch(const SettingsKeys::SwitchValue& setting, bool on,
                     KeyCreation creation = KeyCreation::CreateMissing);
    void log(const QString& line) const;

    SettingsFile& m_user;
    const SettingsFile& m_machine;
    ApiKeyProtector& m_protector;
    LogSink m_log;
};

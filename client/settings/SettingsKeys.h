#pragma once


#include <QStringView>
#include <QtGlobal>

#include <array>
#include <optional>

// The one table of stored settings: key paths, value names and the defaults
// that callers apply when a value is missing. Nothing else in the code spells
// a key or value name.
namespace SettingsKeys {

struct TextValue
{
    QStringView name;
    QStringView defaultValue;
};

struct NumberValue
{
    QStringView name;
    qint32 defaultValue;
};

struct SwitchValue
{
    QStringView name;
    bool defaultValue;
};

// Per-user hive. The root is spelt two ways by its users; key names compare
// without regard to case, so both are the same key.
inline constexpr QStringView kRootKey = u"\\SOFTWARE\\Tavrin\\SMS";
inline constexpr QStringView kSupportedDataKey = u"\\SOFTWARE\\Tavrin\\SMS\\supported data";
inline constexpr QStringView kIsdnKey = u"\\SOFTWARE\\Tavrin\\SMS\\ISDN";
inline constexpr QStringView kHistoryKey = u"\\Software\\Tavrin\\SMS\\History";
inline constexpr QStringView kOutlookFolderNamesKey =
    u"\\Software\\Tavrin\\SMS\\supported data\\Outlook\\Foldernames";

// Main table, key kRootKey.
inline constexpr TextValue kUser{u"User", u""};
inline constexpr TextValue kPassword{u"Password", u""};
inline constexpr TextValue kApikey{u"Apikey", u""};
inline constexpr TextValue kSenderNr{u"SenderNr", u""};
inline constexpr TextValue kMinCredits{u"minCredits", u""};
inline constexpr TextValue kConfirmEmailAddress{u"ConfirmEmailAddress", u""};
inline constexpr SwitchValue kFlashSMSOK{u"FlashSMSOK", false};
// The main window uses 918 (also for a stored 0); the options dialog shows
// its first choice, 160, for a missing value.
inline constexpr NumberValue kSMSlength{u"SMSlength", 918};
inline constexpr qint32 kSMSlengthDialogDefault = 160;
inline constexpr SwitchValue kMessageSendClearOK{u"MessageSendClearOK", false};
inline constexpr SwitchValue kHistoryOK{u"HistoryOK", false};
inline constexpr NumberValue kHistoryLength{u"HistoryLength", 20}; // also for a stored 0
inline constexpr SwitchValue kDeliveryOK{u"DeliveryOK", false};
inline constexpr SwitchValue kAutostartOK{u"AutostartOK", false};
inline constexpr SwitchValue kSecureOK{u"secureOK", false};
inline constexpr SwitchValue kMailToSMSEMailOK{u"MailToSMS EMailOK", false};
inline constexpr SwitchValue kMailToSMSSubjectOK{u"MailToSMS SubjectOK", false};
inline constexpr SwitchValue kMailToSMSMessageOK{u"MailToSMS MessageOK", false};
inline constexpr SwitchValue kMailToSMSEMailMaxLengthOK{u"MailToSMS EMailMaxLengthOK", false};
inline constexpr SwitchValue kMailToSMSSubjectMaxLengthOK{u"MailToSMS SubjectMaxLengthOK", false};
inline constexpr SwitchValue kMailToSMSMessageMaxLengthOK{u"MailToSMS MessageMaxLengthOK", false};
inline constexpr NumberValue kMailToSMSEMailMaxLength{u"MailToSMS EMailMaxLength", 30};
inline constexpr NumberValue kMailToSMSSubjectMaxLength{u"MailToSMS SubjectMaxLength", 40};
inline constexpr NumberValue kMailToSMSMessageMaxLength{u"MailToSMS MessageMaxLength", 400};

// Contact-source switches: kSupportedDataKey + "\" + source name.
inline constexpr SwitchValue kUseDataOK{u"useDataOK", false};

// ISDN switch, key kIsdnKey.
inline constexpr SwitchValue kIsdnOK{u"OK", false};

// Recipient history, key kHistoryKey: the value names carry the entry number
// as three digits ("CustomerName001").
inline constexpr QStringView kHistoryCustomerNamePrefix = u"CustomerName";
inline constexpr QStringView kHistoryCustomerPhonePrefix = u"CustomerPhone";

// Machine-wide hive.
inline constexpr QStringView kMachineRootKey = u"\\Software\\Tavrin\\SMS";
inline constexpr TextValue kInstallPath{u"PATH", u""};
// Start value of the password scrambler's running key; one per installation.
inline constexpr NumberValue kScrambleKey{u"ScrambleKey", 47011};
// The maker's links of the help menu; the customer centre is a path on the
// home page's server.
inline constexpr TextValue kMakerHomepage{u"Homepage", u"https://www.tavrin.de/"};
inline constexpr TextValue kMakerSupportEMail{u"SupportEMail", u"support@tavrin.de"};

// Name of a contact source in its switch's key; ContactSource::Unknown has none.
inline constexpr std::array<QStringView, 7> kSourceKeyNames{
    u"Outlook", u"WAB", u"MDB", u"WindowsMail", u"CombitCRM", u"CAOFaktura", u"MySQL",
};


inline constexpr std::optional<QStringView> sourceKeyName(int source)
{
    if (source < 0 || source >= static_cast<int>(kSourceKeyNames.size()))
        return std::nullopt;
    return kSourceKeyNames[source];
}

} // namespace SettingsKeys

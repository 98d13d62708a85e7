#pragma once

#include "settings/AnySetting.h"

#include <QStringView>
#include <QtGlobal>

#include <algorithm>
#include <array>

// The one table of stored settings: where each value lives, its type (the
// entry's type), its default and how it is treated. Nothing else in the code
// spells a key or value name; Settings reads and writes every entry, the
// command line lists the entries flagged for it in the order below.
namespace SettingsKeys {

// Per-user hive. The root is spelt two ways by its users; key names compare
// without regard to case, so both are the same key.
inline constexpr QStringView kRootKey = u"\\SOFTWARE\\Tavrin\\SMS";
inline constexpr QStringView kSupportedDataKey = u"\\SOFTWARE\\Tavrin\\SMS\\supported data";
inline constexpr QStringView kIsdnKey = u"\\SOFTWARE\\Tavrin\\SMS\\ISDN";
inline constexpr QStringView kHistoryKey = u"\\Software\\Tavrin\\SMS\\History";
inline constexpr QStringView kOutlookFolderNamesKey = u"\\Software\\Tavrin\\SMS\\supported data\\Outlook\\Foldernames";

// Machine-wide hive: values of the installation, which this program only reads.
inline constexpr QStringView kMachineRootKey = u"\\Software\\Tavrin\\SMS";

// Main table, key kRootKey.
inline constexpr TextSetting kUser {{u"User", Hive::User, kRootKey, u"User", CommandLine}, u""};
inline constexpr TextSetting kPassword {{u"Password", Hive::User, kRootKey, u"Password",
                                         CommandLine | Secret | Scrambled},
                                        u""};
inline constexpr TextSetting kApikey {{u"Apikey", Hive::User, kRootKey, u"Apikey", CommandLine | Secret | Protected},
                                      u""};
// The login to a database server that konfig.ini names ([db] driver=postgres).
inline constexpr TextSetting kDbPassword {{u"DbPassword", Hive::User, kRootKey, u"DbPassword",
                                           CommandLine | Secret | Protected},
                                          u""};
// Stored as typed, not trimmed.
inline constexpr TextSetting kSenderNr {{u"SenderNr", Hive::User, kRootKey, u"SenderNr", CommandLine}, u""};
inline constexpr TextSetting kMinCredits {{u"minCredits", Hive::User, kRootKey, u"minCredits", CommandLine}, u""};
inline constexpr TextSetting kConfirmEmailAddress {{u"ConfirmEmailAddress", Hive::User, kRootKey,
                                                    u"ConfirmEmailAddress", CommandLine | TrimmedOnWrite},
                                                   u""};
inline constexpr SwitchSetting kFlashSMSOK {{u"FlashSMSOK", Hive::User, kRootKey, u"FlashSMSOK", CommandLine}, false};
// The main window uses 918 (also for a stored 0); the options dialog shows
// its first choice, 160, for a missing value.
inline constexpr NumberSetting kSMSlength {{u"SMSlength", Hive::User, kRootKey, u"SMSlength",
                                            CommandLine | DefaultUnlessPositive},
                                           918};
inline constexpr qint32 kSMSlengthDialogDefault = 160;
inline constexpr SwitchSetting kMessageSendClearOK {{u"MessageSendClearOK", Hive::User, kRootKey, u"MessageSendClearOK",
                                                     CommandLine},
                                                    false};
inline constexpr SwitchSetting kHistoryOK {{u"HistoryOK", Hive::User, kRootKey, u"HistoryOK", CommandLine}, false};
// Nothing in this program writes it.
inline constexpr NumberSetting kHistoryLength {{u"HistoryLength", Hive::User, kRootKey, u"HistoryLength",
                                                CommandLine | DefaultUnlessPositive | ReadOnly},
                                               20};
inline constexpr SwitchSetting kDeliveryOK {{u"DeliveryOK", Hive::User, kRootKey, u"DeliveryOK", CommandLine}, false};
inline constexpr SwitchSetting kAutostartOK {{u"AutostartOK", Hive::User, kRootKey, u"AutostartOK", CommandLine},
                                             false};
inline constexpr SwitchSetting kSecureOK {{u"secureOK", Hive::User, kRootKey, u"secureOK", CommandLine}, false};
// On: a job to many recipients asks before it starts; "Nicht mehr fragen"
// in that question switches it off.
inline constexpr SwitchSetting kConfirmLargeJobOK {{u"ConfirmLargeJobOK", Hive::User, kRootKey, u"ConfirmLargeJobOK",
                                                    CommandLine},
                                                   true};
// Size, position and state of the main window as QWidget::saveGeometry()
// gives them, in Base64; written when the window closes.
inline constexpr TextSetting
    kMainWindowGeometry {{u"MainWindowGeometry", Hive::User, kRootKey, u"MainWindowGeometry", {}}, u""};

// The MailToSMS page writes its values only while the settings key exists.
inline constexpr SwitchSetting kMailToSMSEMailOK {{u"MailToSMS EMailOK", Hive::User, kRootKey, u"MailToSMS EMailOK",
                                                   CommandLine | KeyMustExist},
                                                  false};
inline constexpr SwitchSetting kMailToSMSSubjectOK {{u"MailToSMS SubjectOK", Hive::User, kRootKey,
                                                     u"MailToSMS SubjectOK", CommandLine | KeyMustExist},
                                                    false};
inline constexpr SwitchSetting kMailToSMSMessageOK {{u"MailToSMS MessageOK", Hive::User, kRootKey,
                                                     u"MailToSMS MessageOK", CommandLine | KeyMustExist},
                                                    false};
inline constexpr SwitchSetting kMailToSMSEMailMaxLengthOK {{u"MailToSMS EMailMaxLengthOK", Hive::User, kRootKey,
                                                            u"MailToSMS EMailMaxLengthOK", CommandLine | KeyMustExist},
                                                           false};
inline constexpr SwitchSetting kMailToSMSSubjectMaxLengthOK {{u"MailToSMS SubjectMaxLengthOK", Hive::User, kRootKey,
                                                              u"MailToSMS SubjectMaxLengthOK",
                                                              CommandLine | KeyMustExist},
                                                             false};
inline constexpr SwitchSetting kMailToSMSMessageMaxLengthOK {{u"MailToSMS MessageMaxLengthOK", Hive::User, kRootKey,
                                                              u"MailToSMS MessageMaxLengthOK",
                                                              CommandLine | KeyMustExist},
                                                             false};
inline constexpr NumberSetting kMailToSMSEMailMaxLength {{u"MailToSMS EMailMaxLength", Hive::User, kRootKey,
                                                          u"MailToSMS EMailMaxLength", CommandLine | KeyMustExist},
                                                         30};
inline constexpr NumberSetting kMailToSMSSubjectMaxLength {{u"MailToSMS SubjectMaxLength", Hive::User, kRootKey,
                                                            u"MailToSMS SubjectMaxLength", CommandLine | KeyMustExist},
                                                           40};
inline constexpr NumberSetting kMailToSMSMessageMaxLength {{u"MailToSMS MessageMaxLength", Hive::User, kRootKey,
                                                            u"MailToSMS MessageMaxLength", CommandLine | KeyMustExist},
                                                           400};

// One switch per contact source, at the source's stored number (0..6), key
// kSupportedDataKey + "\" + the source's name. A source number without an
// entry (ContactSource::Unknown) has no switch. Only Outlook and the own contacts (MDB)
// are in use, so only they are offered on the command line.
inline constexpr std::array<SwitchSetting, 7> kContactSourceSwitches {{
    {{u"useDataOK:Outlook", Hive::User, u"\\SOFTWARE\\Tavrin\\SMS\\supported data\\Outlook", u"useDataOK",
      OnWhenNonZero | CommandLine},
     false},
    {{u"useDataOK:WAB", Hive::User, u"\\SOFTWARE\\Tavrin\\SMS\\supported data\\WAB", u"useDataOK", OnWhenNonZero},
     false},
    // The own contacts are on until the user switches them off, so that a
    // new user can keep contacts at once.
    {{u"useDataOK:MDB", Hive::User, u"\\SOFTWARE\\Tavrin\\SMS\\supported data\\MDB", u"useDataOK",
      OnWhenNonZero | CommandLine},
     true},
    {{u"useDataOK:WindowsMail", Hive::User, u"\\SOFTWARE\\Tavrin\\SMS\\supported data\\WindowsMail", u"useDataOK",
      OnWhenNonZero},
     false},
    {{u"useDataOK:CombitCRM", Hive::User, u"\\SOFTWARE\\Tavrin\\SMS\\supported data\\CombitCRM", u"useDataOK",
      OnWhenNonZero},
     false},
    {{u"useDataOK:CAOFaktura", Hive::User, u"\\SOFTWARE\\Tavrin\\SMS\\supported data\\CAOFaktura", u"useDataOK",
      OnWhenNonZero},
     false},
    {{u"useDataOK:MySQL", Hive::User, u"\\SOFTWARE\\Tavrin\\SMS\\supported data\\MySQL", u"useDataOK", OnWhenNonZero},
     false},
}};

// ISDN switch: read once at start-up, written by nothing.
inline constexpr SwitchSetting kIsdnOK {{u"OK:ISDN", Hive::User, kIsdnKey, u"OK", ReadOnly}, false};

// Recipient history, key kHistoryKey: the value names carry the entry number
// as three digits ("CustomerName001").
inline constexpr QStringView kHistoryCustomerNamePrefix = u"CustomerName";
inline constexpr QStringView kHistoryCustomerPhonePrefix = u"CustomerPhone";

// Machine-wide values, key kMachineRootKey.
inline constexpr TextSetting kInstallPath {{u"PATH", Hive::Machine, kMachineRootKey, u"PATH", ReadOnly}, u""};
// Installation folders of the sibling products, which the updater starts
// again after an update as it does this program.
inline constexpr TextSetting kOrbelInstallPath {{u"PATH:OrbelSMS", Hive::Machine, u"\\Software\\Tavrin\\OrbelSMS",
                                                 u"PATH", ReadOnly},
                                                u""};
inline constexpr TextSetting kMerioInstallPath {{u"PATH:MerioSMS", Hive::Machine, u"\\Software\\Tavrin\\MerioSMS",
                                                 u"PATH", ReadOnly},
                                                u""};
// Start value of the password scrambler's running key; one per installation.
inline constexpr NumberSetting kScrambleKey {{u"ScrambleKey", Hive::Machine, kMachineRootKey, u"ScrambleKey", ReadOnly},
                                             47011};
// The maker's links of the help menu; the customer centre is a path on the
// home page's server.
inline constexpr TextSetting kMakerHomepage {{u"Homepage", Hive::Machine, kMachineRootKey, u"Homepage", ReadOnly},
                                             u"https://www.tavrin.de/"};
inline constexpr TextSetting kMakerSupportEMail {{u"SupportEMail", Hive::Machine, kMachineRootKey, u"SupportEMail",
                                                  ReadOnly},
                                                 u"support@tavrin.de"};

// Every entry above, in the order in which the command line lists them.
inline constexpr auto kAllSettings = std::to_array<AnySetting>({
    &kUser,
    &kPassword,
    &kApikey,
    &kDbPassword,
    &kSenderNr,
    &kMinCredits,
    &kConfirmEmailAddress,
    &kFlashSMSOK,
    &kSMSlength,
    &kMessageSendClearOK,
    &kHistoryOK,
    &kHistoryLength,
    &kDeliveryOK,
    &kAutostartOK,
    &kSecureOK,
    &kConfirmLargeJobOK,
    &kMainWindowGeometry,
    &kMailToSMSEMailOK,
    &kMailToSMSSubjectOK,
    &kMailToSMSMessageOK,
    &kMailToSMSEMailMaxLengthOK,
    &kMailToSMSSubjectMaxLengthOK,
    &kMailToSMSMessageMaxLengthOK,
    &kMailToSMSEMailMaxLength,
    &kMailToSMSSubjectMaxLength,
    &kMailToSMSMessageMaxLength,
    &kContactSourceSwitches[0],
    &kContactSourceSwitches[1],
    &kContactSourceSwitches[2],
    &kContactSourceSwitches[3],
    &kContactSourceSwitches[4],
    &kContactSourceSwitches[5],
    &kContactSourceSwitches[6],
    &kIsdnOK,
    &kInstallPath,
    &kOrbelInstallPath,
    &kMerioInstallPath,
    &kScrambleKey,
    &kMakerHomepage,
    &kMakerSupportEMail,
});

// This program writes nothing into the installation's values.
static_assert(std::ranges::all_of(kAllSettings, [](const AnySetting& setting) {
    const SettingDescriptor& descriptor = descriptorOf(setting);
    return descriptor.hive == Hive::User || descriptor.flags.testFlag(ReadOnly);
}));

// Each flag only where its type gives it a meaning.
static_assert(std::ranges::all_of(kAllSettings, [](const AnySetting& setting) { return flagsFitType(setting); }));

} // namespace SettingsKeys

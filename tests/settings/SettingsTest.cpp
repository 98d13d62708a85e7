/*
 * Tests Settings, which reads and writes the typed entries of kAllSettings through a user
 * SettingsFile, a machine SettingsFile, an ApiKeyProtector and a log sink. Each entry carries a
 * key, a value name, a hive, flags such as ReadOnly and KeyMustExist, and a default. stored()
 * gives what the file holds once types are checked and the value decoded, or nothing; value() puts
 * the default in its place. Tests write either through Settings or straight through a
 * SettingsFile, then check conversion, password scrambling, API-key protection, write refusals and
 * the exact lines logged.
 */
#include "settings/Settings.h"

#include "common/TestFiles.h"
#include "contacts/ContactSourceSetting.h"
#include "settings/ApiKeyProtector.h"
#include "settings/Crypt.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsKeys.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

using namespace SettingsKeys;

// Other tests spell this path without the leading backslash or in another case and still reach the
// same key.
const QString kRoot = QStringLiteral("\\SOFTWARE\\Tavrin\\SMS");

// The contact-source switches sit at the sources' numbers.
static_assert(kContactSourceSwitches.size() == static_cast<size_t>(ContactSource::Unknown),
              "a switch for every source but the unknown one");

// Members are built in declaration order, so m_dir must come before the paths and m_log and m_sink
// before the protector and Settings that log into them.
class SettingsTest : public ::testing::Test
{
protected:
    // The members were already built from m_dir's paths, so a failed temporary directory stops the
    // test here.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString userPath() const { return m_dir.filePath(QStringLiteral("user/settings.json")); }
    QString machinePath() const { return m_dir.filePath(QStringLiteral("machine/machine.json")); }
    QString logText() const { return m_log.join(QLatin1Char('\n')); }
    QByteArray userFileContent() const { return readFile(userPath()); }

    QTemporaryDir m_dir;
    QStringList m_log;
    // Every log line is kept so tests can compare the log exactly and search it for leaked values.
    LogSink m_sink = [this](const QString& line) { m_log.append(line); };
    SettingsFile m_user {userPath()};
    SettingsFile m_machine {machinePath()};
    // The protector's key file lives beside the user file; one test checks it is not created by a
    // plain read.
    ApiKeyProtector m_protector {m_dir.filePath(QStringLiteral("user/secret.key")), m_sink};
    Settings m_settings {m_user, m_machine, m_protector, m_sink};
};

// The entries of the key table of one type that `wanted` selects; the test
// names each by its command-line name.
template <typename Entry>
QList<const Entry*> entries(const std::function<bool(const Entry&)>& wanted = {})
{
    QList<const Entry*> result;
    for (const AnySetting& setting : kAllSettings) {
        // get_if yields null when the variant holds another entry type; an empty `wanted` selects
        // every entry of this type.
        if (const auto* entry = std::get_if<const Entry*>(&setting); entry && (!wanted || wanted(**entry)))
            result.append(*entry);
    }
    return result;
}

// Only user-hive entries without ReadOnly can be written through Settings; the rest are expected
// to refuse.
template <typename Entry>
bool writable(const Entry& entry)
{
    return entry.hive == Hive::User && !entry.flags.testFlag(ReadOnly);
}

// Gives the command-line name as std::string for SCOPED_TRACE and failure messages.
std::string nameOf(const SettingDescriptor& entry)
{
    return entry.name.toString().toStdString();
}

// Compares addresses, so only entries of the source-switch array itself count, not another switch
// that looks the same.
bool isSourceSwitch(const SwitchSetting* entry)
{
    return std::ranges::any_of(kContactSourceSwitches,
                               [entry](const SwitchSetting& source) { return &source == entry; });
}

// A value of the entry's type other than its default.
QString sampleValue(const TextSetting&)
{
    return QStringLiteral("Grüße 0171");
}
qint32 sampleValue(const NumberSetting&)
{
    return 30;
}
bool sampleValue(const SwitchSetting&)
{
    return true;
}

TEST_F(SettingsTest, switches_storeOneOrZero_underTheirKeyAndValueName)
{
    // The MailToSMS switches need their key to exist already; writing User first creates the root
    // key.
    ASSERT_TRUE(m_settings.setValue(kUser, QStringLiteral("12345"))); // for the KeyMustExist ones
    const QList<const SwitchSetting*> switches = entries<SwitchSetting>(writable<SwitchSetting>);
    EXPECT_EQ(switches.size(), 13 + 7) << "the main table's switches and one per contact source";
    for (const SwitchSetting* entry : switches) {
        SCOPED_TRACE(nameOf(*entry));
        for (const bool on : {true, false}) {
            ASSERT_TRUE(m_settings.setValue(*entry, on));
            // A switch is stored as the number 1 or 0, not as a JSON boolean.
            EXPECT_EQ(m_user.readNumber(entry->key, entry->valueName).value, on ? 1u : 0u);
            EXPECT_EQ(m_settings.stored(*entry), on);
            EXPECT_EQ(m_settings.value(*entry), on);
        }
    }
}

// With no files present, every entry must read as nothing stored and as its default.
TEST_F(SettingsTest, missingValues_areStoredAsNothing_andReadAsTheirDefault)
{
    for (const AnySetting& setting : kAllSettings) {
        std::visit(
            [this](const auto* entry) {
                SCOPED_TRACE(nameOf(*entry));
                EXPECT_FALSE(m_settings.stored(*entry).has_value());
                EXPECT_EQ(m_settings.value(*entry), entry->defaultValue);
            },
            setting);
    }
    EXPECT_EQ(m_settings.value(kSMSlength), 918);
    EXPECT_EQ(m_settings.value(kHistoryLength), 20);
    EXPECT_FALSE(m_settings.value(kIsdnOK));
    // Reading a value that is simply absent must not write anything to the log.
    EXPECT_TRUE(m_log.isEmpty()) << "a missing value is not reported";
}

// Ordinary switches are on only for exactly 1, source switches for any non-zero number, so 2 and
// 0xFFFFFFFF tell the two rules apart.
TEST_F(SettingsTest, storedNumbers_switchOnlyForOne_sourceSwitchForAnyNonZero)
{
    struct Case
    {
        quint32 stored;
        bool switchOn;
        bool sourceOn;
    };
    const Case cases[] = {{0, false, false}, {1, true, true}, {2, false, true}, {0xFFFFFFFF, false, true}};
    // No `wanted` filter, so read-only switches are checked too; they are written straight to the
    // file.
    const QList<const SwitchSetting*> switches = entries<SwitchSetting>();
    for (const Case& c : cases) {
        for (const SwitchSetting* entry : switches) {
            SCOPED_TRACE(nameOf(*entry) + " stored as " + std::to_string(c.stored));
            ASSERT_TRUE(m_user.writeNumber(entry->key, entry->valueName, c.stored));
            const bool on = isSourceSwitch(entry) ? c.sourceOn : c.switchOn;
            EXPECT_EQ(m_settings.stored(*entry), on);
            EXPECT_EQ(m_settings.value(*entry), on);
        }
    }
    // kIsdnOK is in the list but not a source switch, so it follows the exactly-1 rule.
    EXPECT_TRUE(switches.contains(&kIsdnOK)) << "the ISDN switch is an ordinary one";
}

TEST_F(SettingsTest, numbers_roundTrip)
{
    ASSERT_TRUE(m_settings.setValue(kUser, QStringLiteral("12345")));
    const QList<const NumberSetting*> numbers = entries<NumberSetting>(writable<NumberSetting>);
    EXPECT_EQ(numbers.size(), 4);
    for (const NumberSetting* entry : numbers) {
        SCOPED_TRACE(nameOf(*entry));
        // stored() returns 0 and -1 unchanged, though value() replaces them for the length
        // entries.
        for (const qint32 value : {160, 0, -1, 400}) {
            ASSERT_TRUE(m_settings.setValue(*entry, value));
            EXPECT_EQ(m_settings.stored(*entry), value);
        }
    }
    // HistoryLength is read-only through Settings, so the test writes it straight to the file.
    ASSERT_TRUE(m_user.writeNumber(kRoot, u"HistoryLength", 35));
    EXPECT_EQ(m_settings.stored(kHistoryLength), 35);
}

// SMS and history lengths fall back to 918 and 20 when missing, 0 or -1; the mail length falls
// back to 30 only when missing and otherwise reads as stored.
TEST_F(SettingsTest, lengths_fallBackToTheirDefaultForZeroAndBelow_otherNumbersDoNot)
{
    struct Case
    {
        std::optional<qint32> stored;
        qint32 smsLength;
        qint32 historyLength;
        qint32 plainNumber;
    };
    const Case cases[] = {
        {std::nullopt, 918, 20, 30}, {0, 918, 20, 0}, {-1, 918, 20, -1}, {160, 160, 160, 160}, {35, 35, 35, 35},
    };
    // Cases run in order with no reset, so the missing case must come first, before any write.
    for (const Case& c : cases) {
        // 4711 only labels the trace of the missing case.
        SCOPED_TRACE(c.stored.value_or(4711));
        if (c.stored) {
            // -1 becomes 0xFFFFFFFF here; reading back -1 shows the store returns the number as
            // signed.
            ASSERT_TRUE(m_user.writeNumber(kRoot, u"SMSlength", quint32(*c.stored)));
            ASSERT_TRUE(m_user.writeNumber(kRoot, u"HistoryLength", quint32(*c.stored)));
            ASSERT_TRUE(m_user.writeNumber(kRoot, u"MailToSMS EMailMaxLength", quint32(*c.stored)));
        }
        EXPECT_EQ(m_settings.value(kSMSlength), c.smsLength);
        EXPECT_EQ(m_settings.value(kHistoryLength), c.historyLength);
        EXPECT_EQ(m_settings.value(kMailToSMSEMailMaxLength), c.plainNumber);
        EXPECT_EQ(m_settings.stored(kSMSlength), c.stored) << "the stored value stays as it is";
    }
}

TEST_F(SettingsTest, texts_roundTrip_senderAsTyped_confirmAddressTrimmed)
{
    const QList<const TextSetting*> texts = entries<TextSetting>(writable<TextSetting>);
    EXPECT_EQ(texts.size(), 8);
    for (const TextSetting* entry : texts) {
        SCOPED_TRACE(nameOf(*entry));
        // The empty string is written and read back as an empty value, not as missing.
        for (const QString& text : {QStringLiteral("Grüße 0171"), QString()}) {
            ASSERT_TRUE(m_settings.setValue(*entry, text));
            EXPECT_EQ(m_settings.stored(*entry), text);
        }
    }

    // The sender number keeps its spaces, while the confirm address loses spaces, tab and CR LF at
    // both ends.
    ASSERT_TRUE(m_settings.setValue(kSenderNr, QStringLiteral(" 0171 123 ")));
    EXPECT_EQ(m_user.readText(kRoot, u"SenderNr").value, QStringLiteral(" 0171 123 "));
    ASSERT_TRUE(m_settings.setValue(kConfirmEmailAddress, QStringLiteral(" \tinfo@tavrin.de\r\n ")));
    EXPECT_EQ(m_user.readText(kRoot, u"ConfirmEmailAddress").value, QStringLiteral("info@tavrin.de"));
}

TEST_F(SettingsTest, keyMustExistWriters_doNothingWithoutTheirKey_thenWork)
{
    QList<AnySetting> mustExist;
    for (const AnySetting& setting : kAllSettings) {
        if (descriptorOf(setting).flags.testFlag(KeyMustExist))
            mustExist.append(setting);
    }
    // Nine entries carry KeyMustExist, and each is expected to have a MailToSMS value name.
    ASSERT_EQ(mustExist.size(), 9);
    const auto writeAll = [&] {
        int written = 0;
        for (const AnySetting& setting : mustExist) {
            EXPECT_TRUE(descriptorOf(setting).valueName.startsWith(u"MailToSMS")) << nameOf(descriptorOf(setting));
            // setValue's bool adds 1 for each write that succeeded.
            written +=
                std::visit([this](const auto* entry) { return m_settings.setValue(*entry, sampleValue(*entry)); },
                           setting);
        }
        return written;
    };

    // Without the root key none of the nine is written, and the user file is not even created.
    EXPECT_EQ(writeAll(), 0);
    EXPECT_FALSE(m_user.keyExists(kRoot));
    EXPECT_FALSE(QFileInfo::exists(userPath()));

    // An ordinary write creates the root key, after which all nine writes succeed.
    ASSERT_TRUE(m_settings.setValue(kDeliveryOK, false));
    EXPECT_EQ(writeAll(), 9);
    EXPECT_EQ(m_settings.stored(kMailToSMSSubjectMaxLengthOK), true);
    EXPECT_EQ(m_settings.stored(kMailToSMSMessageMaxLength), 30);
}

TEST_F(SettingsTest, contactSourceSwitches_oneKeyPerSource_inTheSourcesOrder)
{
    ASSERT_TRUE(m_settings.setValue(contactSourceSwitch(ContactSource::Outlook), true));
    ASSERT_TRUE(m_settings.setValue(contactSourceSwitch(ContactSource::OwnContacts), false));
    // Each source keeps its switch as useDataOK under "supported data\\<source key>".
    EXPECT_EQ(m_user.readNumber(u"SOFTWARE\\Tavrin\\SMS\\supported data\\Outlook", u"useDataOK").value, 1u);
    EXPECT_TRUE(m_settings.value(contactSourceSwitch(ContactSource::Outlook)));
    EXPECT_FALSE(m_settings.value(contactSourceSwitch(ContactSource::OwnContacts)));
    ASSERT_TRUE(m_settings.setValue(contactSourceSwitch(ContactSource::OwnContacts), true));
    EXPECT_TRUE(m_settings.value(contactSourceSwitch(ContactSource::OwnContacts)));

    // Each source is paired with the key name its switch must use; each starts off and reads on
    // once written.
    struct Source
    {
        ContactSource source;
        const char16_t* keyName;
    };
    const Source sources[] = {{ContactSource::Wab, u"WAB"},
                              {ContactSource::WindowsMail, u"WindowsMail"},
                              {ContactSource::CombitCrm, u"CombitCRM"},
                              {ContactSource::CaoFaktura, u"CAOFaktura"},
                              {ContactSource::MySql, u"MySQL"}};
    for (const Source& s : sources) {
        const SwitchSetting& entry = contactSourceSwitch(s.source);
        SCOPED_TRACE(nameOf(entry));
        // The entry's name is "useDataOK:" followed by the source's key name.
        EXPECT_EQ(entry.name, QStringLiteral("useDataOK:") + QString::fromUtf16(s.keyName));
        EXPECT_FALSE(m_settings.value(entry));
        ASSERT_TRUE(m_settings.setValue(entry, true));
        EXPECT_EQ(m_user
                      .readNumber(kRoot + QStringLiteral("\\supported data\\") + QString::fromUtf16(s.keyName),
                                  u"useDataOK")
                      .value,
                  1u);
        EXPECT_TRUE(m_settings.value(entry));
    }
}

TEST_F(SettingsTest, password_isScrambledAndReadBackTrimmed)
{
    struct Case
    {
        QString typed;
        QString readBack;
    };
    // Whitespace around the password and the leading \x01 are gone on reading, while the stored
    // text keeps the typed length.
    const Case cases[] = {
        {QString(), QString()},
        {QStringLiteral("geheim"), QStringLiteral("geheim")},
        {QStringLiteral("  geheim\t \r\n"), QStringLiteral("geheim")},
        {QStringLiteral("\x01pässwörd mit blank"), QStringLiteral("pässwörd mit blank")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        ASSERT_TRUE(m_settings.setValue(kPassword, c.typed));
        const QString stored = m_user.readText(kRoot, u"Password").value;
        EXPECT_EQ(stored.size(), c.typed.size());
        // An empty password has nothing to scramble, so only non-empty ones must differ once
        // stored.
        if (!c.typed.isEmpty()) {
            EXPECT_NE(stored, c.typed);
        }
        EXPECT_EQ(m_settings.stored(kPassword), c.readBack);
    }
}

TEST_F(SettingsTest, passwordCharEqualToKeyByte_isStoredAsThatByteAndReadBack)
{
    // The scramble key comes from the machine store, so with no machine file it is the default.
    const quint32 startKey = static_cast<quint32>(m_settings.value(kScrambleKey));
    EXPECT_EQ(startKey, 47011u) << "installation default";
    // For 47011, (47011 >> 8) & 0xFF is 183, so the password begins with U+00B7.
    const QChar keyByte(char16_t((startKey >> 8) & 0xFF));
    const QString password = QString(keyByte) + QStringLiteral("abc");

    ASSERT_TRUE(m_settings.setValue(kPassword, password));
    // The scrambled first character equals the key byte itself, and it must still read back as
    // typed.
    EXPECT_EQ(m_user.readText(kRoot, u"Password").value.at(0), keyByte);
    EXPECT_EQ(m_settings.stored(kPassword), password);
}

TEST_F(SettingsTest, scramblerStartKey_comesFromTheMachineSettings)
{
    ASSERT_TRUE(m_machine.writeNumber(u"\\Software\\Tavrin\\SMS", u"ScrambleKey", 12345));
    EXPECT_EQ(m_settings.value(kScrambleKey), 12345);
    ASSERT_TRUE(m_settings.setValue(kPassword, QStringLiteral("geheim")));
    // The stored text must match Crypt::Scramble with the machine's key, which returns an optional
    // here.
    EXPECT_EQ(m_user.readText(kRoot, u"Password").value, *Crypt::Scramble(QStringLiteral("geheim"), 12345));

    // Another installation's key cannot read it back.
    ASSERT_TRUE(m_machine.writeNumber(u"\\Software\\Tavrin\\SMS", u"ScrambleKey", 54321));
    // A different key still yields a text, just not the original, so a wrong key cannot be told
    // from a stored value.
    const std::optional<QString> read = m_settings.stored(kPassword);
    ASSERT_TRUE(read.has_value());
    EXPECT_NE(*read, QStringLiteral("geheim"));
}

TEST_F(SettingsTest, passwordThatCannotBeStoredFaithfully_isRefusedAndNothingWritten)
{
    ASSERT_TRUE(m_settings.setValue(kPassword, QStringLiteral("alt")));
    struct Case
    {
        QString password;
        QString logLine;
    };
    // The expected log lines are compared exactly and contain no part of the password.
    const QString unstorable = QStringLiteral("Passwort enthält ein Zeichen, das nicht gespeichert werden kann");
    // "€" and U+0100 both lie above U+00FF and are refused, while ä, ö and ü were accepted above;
    // 256 characters is one over the limit.
    const Case refused[] = {
        {QStringLiteral("neu€geheim"), unstorable},
        {QStringLiteral("neu\u0100"), unstorable},
        {QString(256, QLatin1Char('x')),
         QStringLiteral("Passwort ist länger als 255 Zeichen und wird nicht gespeichert")},
    };
    for (const Case& c : refused) {
        // The log is cleared per case so each refusal must log exactly one line.
        m_log.clear();
        EXPECT_FALSE(m_settings.setValue(kPassword, c.password));
        // A refused write leaves the earlier password in place.
        EXPECT_EQ(m_settings.stored(kPassword), QStringLiteral("alt"));
        EXPECT_EQ(m_log, QStringList {c.logLine});
        EXPECT_FALSE(logText().contains(QStringLiteral("neu"))) << "the password is never logged";
    }
    // 255 characters is the longest password still accepted.
    ASSERT_TRUE(m_settings.setValue(kPassword, QString(255, QLatin1Char('x'))));
    EXPECT_EQ(m_settings.stored(kPassword), QString(255, QLatin1Char('x')));
}

TEST_F(SettingsTest, apikey_isStoredProtectedNeverInPlainText)
{
    const QString key = QStringLiteral("AK-3f9c2e71-geheim");
    ASSERT_TRUE(m_settings.setValue(kApikey, key));

    // The raw file bytes are searched, so the key must not appear in any encoding of the file.
    EXPECT_FALSE(userFileContent().contains(key.toUtf8()));
    const QString stored = m_user.readText(kRoot, u"Apikey").value;
    EXPECT_TRUE(ApiKeyProtector::isProtected(stored));
    EXPECT_EQ(m_settings.stored(kApikey), key);
    EXPECT_FALSE(logText().contains(key));

    ASSERT_TRUE(m_settings.setValue(kApikey, QString()));
    // Clearing the key stores an empty text with no protection.
    EXPECT_EQ(m_user.readText(kRoot, u"Apikey").value, QString()) << "an empty key is stored plain";
    EXPECT_EQ(m_settings.stored(kApikey), QString());
}

TEST_F(SettingsTest, plainApikeyOfAnEarlierVersion_isUsedAsItIs)
{
    ASSERT_TRUE(m_user.writeText(kRoot, u"Apikey", QStringLiteral("legacy-plain-key")));
    EXPECT_EQ(m_settings.stored(kApikey), QStringLiteral("legacy-plain-key"));
    // A plain key is used as read, and reading alone does not create the protector's key file.
    EXPECT_FALSE(QFileInfo::exists(m_protector.keyFilePath())) << "reading needs no key file";
}

TEST_F(SettingsTest, apikeyProtectedWithAnotherKey_readsAsMissingAndLogsWithoutTheValue)
{
    // A protector with its own key file and no log sink stands for another user.
    ApiKeyProtector otherUser(m_dir.filePath(QStringLiteral("other/secret.key")));
    Settings other(m_user, m_machine, otherUser);
    ASSERT_TRUE(other.setValue(kApikey, QStringLiteral("AK-other-user")));
    const QString stored = m_user.readText(kRoot, u"Apikey").value;

    // The key cannot be decrypted, so it reads as missing and value() gives the empty default.
    EXPECT_FALSE(m_settings.stored(kApikey).has_value());
    EXPECT_EQ(m_settings.value(kApikey), QString());
    EXPECT_TRUE(m_log.contains(QStringLiteral("Apikey kann nicht entschlüsselt werden")));
    // A slice of the protected text is searched for, so the log must not echo the stored value
    // either.
    EXPECT_FALSE(logText().contains(stored.mid(5, 8)));
}

TEST_F(SettingsTest, valueOfTheWrongType_readsAsMissingAndLogsItsNameOnly)
{
    ASSERT_TRUE(m_user.writeText(kRoot, u"SMSlength", QStringLiteral("geheim-918")));
    ASSERT_TRUE(m_user.writeText(kRoot, u"HistoryOK", QStringLiteral("geheim-1")));
    ASSERT_TRUE(m_user.writeNumber(kRoot, u"User", 918918));
    ASSERT_TRUE(
        m_user.writeText(kRoot + QStringLiteral("\\supported data\\MDB"), u"useDataOK", QStringLiteral("geheim-1")));
    // The scramble key is read from the machine store, so a text there is a wrong type too.
    ASSERT_TRUE(m_machine.writeText(u"\\Software\\Tavrin\\SMS", u"ScrambleKey", QStringLiteral("geheim-key")));

    EXPECT_FALSE(m_settings.stored(kSMSlength).has_value());
    EXPECT_EQ(m_settings.value(kSMSlength), 918);
    EXPECT_FALSE(m_settings.stored(kHistoryOK).has_value());
    EXPECT_FALSE(m_settings.stored(kUser).has_value());
    EXPECT_FALSE(m_settings.stored(contactSourceSwitch(ContactSource::OwnContacts)).has_value());
    EXPECT_EQ(m_settings.value(kScrambleKey), 47011);

    // SMSlength is logged twice because stored() and value() each read it; ScrambleKey is logged
    // only by value(); each line names the value, never its content.
    const QStringList expected {
        QStringLiteral("Einstellung SMSlength hat einen falschen Typ"),
        QStringLiteral("Einstellung SMSlength hat einen falschen Typ"),
        QStringLiteral("Einstellung HistoryOK hat einen falschen Typ"),
        QStringLiteral("Einstellung User hat einen falschen Typ"),
        QStringLiteral("Einstellung useDataOK hat einen falschen Typ"),
        QStringLiteral("Einstellung ScrambleKey hat einen falschen Typ"),
    };
    EXPECT_EQ(m_log, expected);
    EXPECT_FALSE(logText().contains(QStringLiteral("geheim")));
    EXPECT_FALSE(logText().contains(QStringLiteral("918918")));
}

TEST_F(SettingsTest, handEditedValueOfAnotherJsonType_hidesOnlyItself)
{
    ASSERT_TRUE(m_settings.setValue(kSenderNr, QStringLiteral("Tavrin")));
    ASSERT_TRUE(m_settings.setValue(kApikey, QStringLiteral("KEY-1")));
    ASSERT_TRUE(m_settings.setValue(kDeliveryOK, true));
    QByteArray content = userFileContent();
    ASSERT_TRUE(content.contains("\"DeliveryOK\": 1"));
    // Hand-edits add a JSON boolean and a fractional number beside entries Settings wrote.
    content.replace("\"DeliveryOK\": 1", "\"secureOK\": true, \"SMSlength\": 160.5, \"DeliveryOK\": 1");
    ASSERT_TRUE(writeFile(userPath(), content));

    // Only the two edited values read as wrong type; the others in the same file still read.
    EXPECT_FALSE(m_settings.value(kSecureOK));
    EXPECT_EQ(m_settings.value(kSMSlength), 918);
    EXPECT_EQ(m_settings.value(kSenderNr), QStringLiteral("Tavrin"));
    EXPECT_EQ(m_settings.value(kApikey), QStringLiteral("KEY-1"));
    EXPECT_TRUE(m_settings.value(kDeliveryOK));
    EXPECT_EQ(m_log, (QStringList {QStringLiteral("Einstellung secureOK hat einen falschen Typ"),
                                   QStringLiteral("Einstellung SMSlength hat einen falschen Typ")}));

    // A later write keeps the hand-edited entries rather than rewriting the file without them.
    ASSERT_TRUE(m_settings.setValue(kHistoryOK, true));
    EXPECT_EQ(m_settings.value(kSenderNr), QStringLiteral("Tavrin")) << "the next write keeps the file";
    EXPECT_TRUE(userFileContent().contains("\"secureOK\": true"));
}

TEST_F(SettingsTest, writers_returnFalseWhenTheStoreCannotBeWritten)
{
    // A plain file named "blocker" stands where the store's directory would be, so no write can
    // succeed.
    ASSERT_TRUE(writeFile(m_dir.filePath(QStringLiteral("blocker")), {}));
    SettingsFile unwritable(m_dir.filePath(QStringLiteral("blocker/settings.json")));
    Settings settings(unwritable, m_machine, m_protector);

    int tried = 0;
    for (const AnySetting& setting : kAllSettings) {
        std::visit(
            [&](const auto* entry) {
                if (!writable(*entry))
                    return;
                ++tried;
                EXPECT_FALSE(settings.setValue(*entry, sampleValue(*entry))) << nameOf(*entry);
            },
            setting);
    }
    // Counts every writable entry: 8 texts, 4 numbers, 13 switches and 7 source switches.
    EXPECT_EQ(tried, 8 + 4 + 13 + 7);
}

TEST_F(SettingsTest, readOnlyValues_areNeverWritten)
{
    int tried = 0;
    for (const AnySetting& setting : kAllSettings) {
        std::visit(
            [&](const auto* entry) {
                // Only read-only entries are tried: machine-hive values and ReadOnly ones.
                if (writable(*entry))
                    return;
                ++tried;
                EXPECT_FALSE(m_settings.setValue(*entry, sampleValue(*entry))) << nameOf(*entry);
                EXPECT_FALSE(m_settings.stored(*entry).has_value()) << nameOf(*entry);
            },
            setting);
    }
    EXPECT_EQ(tried, 8) << "HistoryLength, the ISDN switch and the six installation values";
    // Refused writes must not create either file.
    EXPECT_FALSE(QFileInfo::exists(userPath()));
    EXPECT_FALSE(QFileInfo::exists(machinePath()));
}

} // namespace

/*
 * Tests RegistryRW against two SettingsFile stores in a temporary folder. The user store holds the
 * values that RegistryRW writes and that the tests read back raw. The machine store holds the
 * scramble start key. An ApiKeyProtector keeps its key file beside the user file. Tables of
 * member-function pointers pair each value name with its reader and writer, so one loop covers
 * every value of a kind. Log lines from RegistryRW and the protector land in m_log through m_sink,
 * which lets tests check what gets reported and that no secret value appears there.
 */
#include "settings/ApiKeyProtector.h"
#include "settings/Crypt.h"
#include "settings/RegistryRW.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsKeys.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Key path under which RegistryRW keeps its values in the user store. The tests use it to inspect
// what RegistryRW wrote. The leading backslash is harmless because SettingsFile normalizes surplus
// backslashes.
const QString kRoot = QStringLiteral("\\SOFTWARE\\Tavrin\\SMS");

class RegistryRWTest : public ::testing::Test
{
protected:
    // Every path below lives inside m_dir, so a failed temporary folder would leave all stores
    // pointing nowhere.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString userPath() const { return m_dir.filePath(QStringLiteral("user/settings.json")); }
    QString logText() const { return m_log.join(QLatin1Char('\n')); }
    // Returns an empty array when the file cannot be opened, for example before any write has
    // created it.
    QByteArray userFileContent() const
    {
        QFile file(userPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Members are initialized in declaration order. m_dir and m_sink must come before the stores,
    // the protector and m_rw, which use them in their initializers.
    QTemporaryDir m_dir;
    QStringList m_log;
    // Appends each reported line to m_log so tests can compare counts and contents.
    LogSink m_sink = [this](const QString& line) { m_log.append(line); };
    // The user settings file does not exist until the first successful write. The MailToSMS test
    // relies on this.
    SettingsFile m_user{userPath()};
    SettingsFile m_machine{m_dir.filePath(QStringLiteral("machine/machine.json"))};
    // The protector's key file sits in the same folder as the user settings. Reading a plain
    // legacy key must not create it.
    ApiKeyProtector m_protector{m_dir.filePath(QStringLiteral("user/secret.key")), m_sink};
    // Built last, from the two stores, the protector and the sink declared above it.
    RegistryRW m_rw{m_user, m_machine, m_protector, m_sink};
};

// One switch value: its stored name, a const reader that fills a bool and returns whether a value
// was found, and a writer that returns whether the store was written.
struct SwitchPair
{
    const char* value;
    bool (RegistryRW::*read)(bool&) const;
    bool (RegistryRW::*write)(bool);
};

// Twelve switches, six of them MailToSMS ones. Names containing spaces are stored under exactly
// that spelling.
const SwitchPair kSwitches[] = {
    {"FlashSMSOK", &RegistryRW::readFlashSMSOK, &RegistryRW::writeFlashSMSOK},
    {"MessageSendClearOK", &RegistryRW::readMessageSendClearOK,
     &RegistryRW::writeMessageSendClearOK},
    {"HistoryOK", &RegistryRW::readHistoryOK, &RegistryRW::writeHistoryOK},
    {"DeliveryOK", &RegistryRW::readDeliveryOK, &RegistryRW::writeDeliveryOK},
    {"AutostartOK", &RegistryRW::readAutostartOK, &RegistryRW::writeAutostartOK},
    {"secureOK", &RegistryRW::readSecureOK, &RegistryRW::writeSecureOK},
    {"MailToSMS EMailOK", &RegistryRW::readMailToSMSEMailOK, &RegistryRW::writeMailToSMSEMailOK},
    {"MailToSMS SubjectOK", &RegistryRW::readMailToSMSSubjectOK,
     &RegistryRW::writeMailToSMSSubjectOK},
    {"MailToSMS MessageOK", &RegistryRW::readMailToSMSMessageOK,
     &RegistryRW::writeMailToSMSMessageOK},
    {"MailToSMS EMailMaxLengthOK", &RegistryRW::readMailToSMSEMailMaxLengthOK,
     &RegistryRW::writeMailToSMSEMailMaxLengthOK},
    {"MailToSMS SubjectMaxLengthOK", &RegistryRW::readMailToSMSSubjectMaxLengthOK,
     &RegistryRW::writeMailToSMSSubjectMaxLengthOK},
    {"MailToSMS MessageMaxLengthOK", &RegistryRW::readMailToSMSMessageMaxLengthOK,
     &RegistryRW::writeMailToSMSMessageMaxLengthOK},
};

// Same shape as SwitchPair, but the reader and writer use int.
struct NumberPair
{
    const char* value;
    bool (RegistryRW::*read)(int&) const;
    bool (RegistryRW::*write)(int);
};

// Four numbers, three of them MailToSMS ones. HistoryLength is checked separately, by writing it
// straight into m_user.
const NumberPair kNumbers[] = {
    {"SMSlength", &RegistryRW::readSMSlength, &RegistryRW::writeSMSlength},
    {"MailToSMS EMailMaxLength", &RegistryRW::readMailToSMSEMailMaxLength,
     &RegistryRW::writeMailToSMSEMailMaxLength},
    {"MailToSMS SubjectMaxLength", &RegistryRW::readMailToSMSSubjectMaxLength,
     &RegistryRW::writeMailToSMSSubjectMaxLength},
    {"MailToSMS MessageMaxLength", &RegistryRW::readMailToSMSMessageMaxLength,
     &RegistryRW::writeMailToSMSMessageMaxLength},
};

// Same shape as SwitchPair, but for text values.
struct TextPair
{
    const char* value;
    bool (RegistryRW::*read)(QString&) const;
    bool (RegistryRW::*write)(const QString&);
};

// The texts stored as they are.
const TextPair kPlainTexts[] = {
    {"User", &RegistryRW::readUser, &RegistryRW::writeUser},
    {"SenderNr", &RegistryRW::readSenderNr, &RegistryRW::writeSenderNr},
    {"minCredits", &RegistryRW::readMinCredits, &RegistryRW::writeMinCredits},
    {"ConfirmEmailAddress", &RegistryRW::readConfirmEmailAddress,
     &RegistryRW::writeConfirmEmailAddress},
};

TEST_F(RegistryRWTest, switches_storeOneOrZero_underTheirValueNames)
{
    // Every writer in the table is exercised, including the MailToSMS ones.
    ASSERT_TRUE(m_rw.writeUser(QStringLiteral("12345"))); // the MailToSMS writers need the key
    for (const SwitchPair& pair : kSwitches) {
        SCOPED_TRACE(pair.value);
        const QString name = QString::fromLatin1(pair.value);
        for (const bool on : {true, false}) {
            ASSERT_TRUE((m_rw.*pair.write)(on));
            // A switch is stored as the number 1 for on and 0 for off, under its own value name at
            // kRoot.
            EXPECT_EQ(m_user.readNumber(kRoot, name).value, on ? 1u : 0u);
            // Starts as the opposite of the expected value, so a reader that reports true without
            // assigning would fail the check.
            bool read = !on;
            EXPECT_TRUE((m_rw.*pair.read)(read));
            EXPECT_EQ(read, on);
        }
    }
}

// A missing value makes every reader return false, leave the caller's variable untouched and log
// nothing.
TEST_F(RegistryRWTest, readers_leaveTheCallersValueWhenMissing)
{
    for (const SwitchPair& pair : kSwitches) {
        // Both starting values are tried, so a reader that quietly writes either false or true is
        // caught.
        for (const bool prior : {true, false}) {
            bool value = prior;
            EXPECT_FALSE((m_rw.*pair.read)(value)) << pair.value;
            EXPECT_EQ(value, prior) << pair.value;
        }
    }
    for (const NumberPair& pair : kNumbers) {
        int value = 4711;
        EXPECT_FALSE((m_rw.*pair.read)(value)) << pair.value;
        EXPECT_EQ(value, 4711) << pair.value;
    }
    int historyLength = 4711;
    EXPECT_FALSE(m_rw.readHistoryLength(historyLength));
    EXPECT_EQ(historyLength, 4711);
    for (const TextPair& pair : kPlainTexts) {
        QString value = QStringLiteral("prior");
        EXPECT_FALSE((m_rw.*pair.read)(value)) << pair.value;
        EXPECT_EQ(value, QStringLiteral("prior")) << pair.value;
    }
    QString password = QStringLiteral("prior");
    QString apikey = QStringLiteral("prior");
    EXPECT_FALSE(m_rw.readPassword(password));
    EXPECT_FALSE(m_rw.readApikey(apikey));
    EXPECT_EQ(password, QStringLiteral("prior"));
    EXPECT_EQ(apikey, QStringLiteral("prior"));
    EXPECT_TRUE(m_log.isEmpty()) << "a missing value is not reported";
}

// A switch reads on only for a stored 1, while a contact source's useDataOK reads on for any
// nonzero number. For example, a stored 2 gives history off but the source on.
TEST_F(RegistryRWTest, storedNumbers_switchOnlyForOne_sourceSwitchForAnyNonZero)
{
    struct Case
    {
        quint32 stored;
        bool switchOn;
        bool sourceOn;
    };
    // Each case overwrites the same three values, so the cases do not depend on one another.
    const Case cases[] = {{0, false, false}, {1, true, true}, {2, false, true},
                          {0xFFFFFFFF, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        ASSERT_TRUE(m_user.writeNumber(kRoot, u"HistoryOK", c.stored));
        ASSERT_TRUE(m_user.writeNumber(kRoot + QStringLiteral("\\supported data\\Outlook"),
                                       u"useDataOK", c.stored));
        ASSERT_TRUE(m_user.writeNumber(kRoot + QStringLiteral("\\ISDN"), u"OK", c.stored));
        bool history = !c.switchOn;
        EXPECT_TRUE(m_rw.readHistoryOK(history));
        EXPECT_EQ(history, c.switchOn);
        // readUseDataOK returns the state directly rather than through an out-parameter.
        EXPECT_EQ(m_rw.readUseDataOK(static_cast<int>(ContactSource::Outlook)), c.sourceOn);
        bool isdn = !c.switchOn;
        EXPECT_TRUE(m_rw.readIsdnOK(isdn));
        EXPECT_EQ(isdn, c.switchOn);
    }
}

// Unlike the other switch readers, readIsdnOK clears the caller's flag before looking. A missing
// value therefore leaves false as well as returning false.
TEST_F(RegistryRWTest, isdnRead_setsOffBeforeLooking)
{
    bool isdn = true;
    EXPECT_FALSE(m_rw.readIsdnOK(isdn));
    EXPECT_FALSE(isdn);
}

TEST_F(RegistryRWTest, numbers_roundTrip)
{
    // The MailToSMS number writers also need the root key to exist first.
    ASSERT_TRUE(m_rw.writeUser(QStringLiteral("12345")));
    for (const NumberPair& pair : kNumbers) {
        SCOPED_TRACE(pair.value);
        // 0 and -1 must come back unchanged from the plain readers; only the effective-length
        // helpers replace them.
        for (const int value : {160, 0, -1, 400}) {
            ASSERT_TRUE((m_rw.*pair.write)(value));
            int read = 4711;
            EXPECT_TRUE((m_rw.*pair.read)(read));
            EXPECT_EQ(read, value);
        }
    }
    // HistoryLength is written as a raw number and read through RegistryRW.
    ASSERT_TRUE(m_user.writeNumber(kRoot, u"HistoryLength", 35));
    int historyLength = 0;
    EXPECT_TRUE(m_rw.readHistoryLength(historyLength));
    EXPECT_EQ(historyLength, 35);
}

// The effective lengths use the stored number only when it is positive. A missing, zero or
// negative value falls back to 918 for the SMS length and 20 for the history length.
TEST_F(RegistryRWTest, effectiveLengths_applyTheCallersDefaults)
{
    struct Case
    {
        std::optional<qint32> stored;
        int smsLength;
        int historyLength;
    };
    // The missing case must come first: the cases share one store, and later cases leave values
    // behind.
    const Case cases[] = {
        {std::nullopt, 918, 20}, {0, 918, 20}, {-1, 918, 20}, {160, 160, 160}, {35, 35, 35},
    };
    for (const Case& c : cases) {
        // 4711 only labels the trace for the missing case.
        SCOPED_TRACE(c.stored.value_or(4711));
        if (c.stored) {
            // -1 is stored as the unsigned number 0xFFFFFFFF. The effective lengths must still
            // treat it as not positive.
            ASSERT_TRUE(m_user.writeNumber(kRoot, u"SMSlength", quint32(*c.stored)));
            ASSERT_TRUE(m_user.writeNumber(kRoot, u"HistoryLength", quint32(*c.stored)));
        }
        EXPECT_EQ(m_rw.effectiveSMSlength(), c.smsLength);
        EXPECT_EQ(m_rw.effectiveHistoryLength(), c.historyLength);
    }
}

TEST_F(RegistryRWTest, texts_roundTrip_senderAsTyped_confirmAddressTrimmed)
{
    for (const TextPair& pair : kPlainTexts) {
        SCOPED_TRACE(pair.value);
        // The empty string counts as found: the reader returns true and overwrites "prior" with
        // it.
        for (const QString& text : {QStringLiteral("Grüße 0171"), QString()}) {
            ASSERT_TRUE((m_rw.*pair.write)(text));
            QString read = QStringLiteral("prior");
            EXPECT_TRUE((m_rw.*pair.read)(read));
            EXPECT_EQ(read, text);
        }
    }

    // SenderNr is stored exactly as typed, surrounding spaces included.
    ASSERT_TRUE(m_rw.writeSenderNr(QStringLiteral(" 0171 123 ")));
    EXPECT_EQ(m_user.readText(kRoot, u"SenderNr").value, QStringLiteral(" 0171 123 "));
    // ConfirmEmailAddress is trimmed of spaces, tabs and line breaks before it is stored.
    ASSERT_TRUE(m_rw.writeConfirmEmailAddress(QStringLiteral(" \tinfo@tavrin.de\r\n ")));
    EXPECT_EQ(m_user.readText(kRoot, u"ConfirmEmailAddress").value, QStringLiteral("info@tavrin.de"));
}

TEST_F(RegistryRWTest, mailToSMSWriters_doNothingWithoutRootKey_thenWork)
{
    // Calls every MailToSMS writer from both tables and counts the successes; each bool adds 0 or
    // 1.
    const auto writeAll = [this](bool on, int length) {
        int written = 0;
        for (const SwitchPair& pair : kSwitches) {
            if (QByteArray(pair.value).startsWith("MailToSMS"))
                written += (m_rw.*pair.write)(on);
        }
        for (const NumberPair& pair : kNumbers) {
            if (QByteArray(pair.value).startsWith("MailToSMS"))
                written += (m_rw.*pair.write)(length);
        }
        return written;
    };

    // Before the root key exists, none of the nine writers succeeds, and the file is not even
    // created.
    EXPECT_EQ(writeAll(true, 30), 0);
    EXPECT_FALSE(m_user.keyExists(kRoot));
    EXPECT_FALSE(QFileInfo::exists(userPath()));

    // Any ordinary writer creates the root key, after which all nine MailToSMS writers succeed.
    ASSERT_TRUE(m_rw.writeDeliveryOK(false));
    EXPECT_EQ(writeAll(true, 30), 9);
    bool on = false;
    int length = 0;
    EXPECT_TRUE(m_rw.readMailToSMSSubjectMaxLengthOK(on));
    EXPECT_TRUE(on);
    EXPECT_TRUE(m_rw.readMailToSMSMessageMaxLength(length));
    EXPECT_EQ(length, 30);
}

TEST_F(RegistryRWTest, contactSourceSwitches_storedPerSource_unknownIsOffAndNotWritable)
{
    // Each contact source has its own subkey under supported data, holding a useDataOK number.
    ASSERT_TRUE(m_rw.writeUseDataOK(static_cast<int>(ContactSource::Outlook), true));
    ASSERT_TRUE(m_rw.writeUseDataOK(static_cast<int>(ContactSource::OwnContacts), false));
    // The path without its leading backslash names the same key.
    EXPECT_EQ(m_user.readNumber(u"SOFTWARE\\Tavrin\\SMS\\supported data\\Outlook", u"useDataOK").value,
              1u);
    EXPECT_TRUE(m_rw.readUseDataOK(static_cast<int>(ContactSource::Outlook)));
    EXPECT_FALSE(m_rw.readUseDataOK(static_cast<int>(ContactSource::OwnContacts)));
    // readUseMDB reports the OwnContacts source's switch, as the next two lines show.
    EXPECT_FALSE(m_rw.readUseMDB());
    ASSERT_TRUE(m_rw.writeUseDataOK(static_cast<int>(ContactSource::OwnContacts), true));
    EXPECT_TRUE(m_rw.readUseMDB());

    struct Source
    {
        ContactSource source;
        const char16_t* keyName;
    };
    // The remaining sources, each paired with the subkey name it is stored under.
    const Source sources[] = {{ContactSource::Wab, u"WAB"}, {ContactSource::WindowsMail, u"WindowsMail"},
                              {ContactSource::CombitCrm, u"CombitCRM"}, {ContactSource::CaoFaktura, u"CAOFaktura"},
                              {ContactSource::MySql, u"MySQL"}};
    for (const Source& s : sources) {
        // A source that was never written reads as off.
        EXPECT_FALSE(m_rw.readUseDataOK(static_cast<int>(s.source)));
        ASSERT_TRUE(m_rw.writeUseDataOK(static_cast<int>(s.source), true));
        EXPECT_EQ(m_user.readNumber(kRoot + QStringLiteral("\\supported data\\")
                                        + QString::fromUtf16(s.keyName),
                                    u"useDataOK")
                      .value,
                  1u);
        EXPECT_TRUE(m_rw.readUseDataOK(static_cast<int>(s.source)));
    }

    // The Unknown source is refused for writing and reads off. Comparing the subkey lists shows
    // that no key was added for it.
    const QStringList before = m_user.subKeyNames(kRoot + QStringLiteral("\\supported data"));
    EXPECT_FALSE(m_rw.writeUseDataOK(static_cast<int>(ContactSource::Unknown), true));
    EXPECT_FALSE(m_rw.readUseDataOK(static_cast<int>(ContactSource::Unknown)));
    EXPECT_EQ(m_user.subKeyNames(kRoot + QStringLiteral("\\supported data")), before);
}

// The password is scrambled before storing. The stored text keeps the typed length and differs
// from it unless empty.
TEST_F(RegistryRWTest, password_isScrambledAndReadBackTrimmed)
{
    struct Case
    {
        QString typed;
        QString readBack;
    };
    // Reading back strips surrounding whitespace, and, as the last case shows, a leading control
    // character as well.
    const Case cases[] = {
        {QString(), QString()},
        {QStringLiteral("geheim"), QStringLiteral("geheim")},
        {QStringLiteral("  geheim\t \r\n"), QStringLiteral("geheim")},
        {QStringLiteral("\x01pässwörd mit blank"), QStringLiteral("pässwörd mit blank")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        ASSERT_TRUE(m_rw.writePassword(c.typed));
        const QString stored = m_user.readText(kRoot, u"Password").value;
        EXPECT_EQ(stored.size(), c.typed.size());
        if (!c.typed.isEmpty()) {
            EXPECT_NE(stored, c.typed);
        }
        QString read = QStringLiteral("prior");
        EXPECT_TRUE(m_rw.readPassword(read));
        EXPECT_EQ(read, c.readBack);
    }
}

// With the start key 47011, (47011 >> 8) & 0xFF gives 183. A first password character with that
// code must be stored as that same character and read back unchanged.
TEST_F(RegistryRWTest, passwordCharEqualToKeyByte_isStoredAsThatByteAndReadBack)
{
    const quint32 startKey = m_rw.scrambleStartKey();
    EXPECT_EQ(startKey, 47011u) << "installation default";
    const QChar keyByte(char16_t((startKey >> 8) & 0xFF));
    const QString password = QString(keyByte) + QStringLiteral("abc");

    ASSERT_TRUE(m_rw.writePassword(password));
    EXPECT_EQ(m_user.readText(kRoot, u"Password").value.at(0), keyByte);
    QString read;
    EXPECT_TRUE(m_rw.readPassword(read));
    EXPECT_EQ(read, password);
}

// The start key is taken from ScrambleKey in the machine store. Changing it after RegistryRW was
// built takes effect on the next call.
TEST_F(RegistryRWTest, scramblerStartKey_comesFromTheMachineSettings)
{
    ASSERT_TRUE(m_machine.writeNumber(u"\\Software\\Tavrin\\SMS", u"ScrambleKey", 12345));
    EXPECT_EQ(m_rw.scrambleStartKey(), 12345u);
    ASSERT_TRUE(m_rw.writePassword(QStringLiteral("geheim")));
    // The stored form matches Crypt::Scramble with the same start key.
    EXPECT_EQ(m_user.readText(kRoot, u"Password").value,
              *Crypt::Scramble(QStringLiteral("geheim"), 12345));

    // Another installation's key cannot read it back.
    ASSERT_TRUE(m_machine.writeNumber(u"\\Software\\Tavrin\\SMS", u"ScrambleKey", 54321));
    QString read;
    EXPECT_TRUE(m_rw.readPassword(read));
    EXPECT_NE(read, QStringLiteral("geheim"));
}

// A password is refused when any character is above 0xFF or when it has more than 255 characters.
// A refusal returns false, keeps the old stored password and logs exactly one line without the
// value.
TEST_F(RegistryRWTest, passwordThatCannotBeStoredFaithfully_isRefusedAndNothingWritten)
{
    ASSERT_TRUE(m_rw.writePassword(QStringLiteral("alt")));
    const QStringList refused{QStringLiteral("neu€geheim"), QStringLiteral("neu\u0100"),
                              QString(256, QLatin1Char('x'))};
    for (const QString& password : refused) {
        // Cleared on each pass so the count checks only this refusal's log line.
        m_log.clear();
        EXPECT_FALSE(m_rw.writePassword(password));
        QString read;
        EXPECT_TRUE(m_rw.readPassword(read));
        EXPECT_EQ(read, QStringLiteral("alt"));
        EXPECT_EQ(m_log.size(), 1);
        EXPECT_FALSE(logText().contains(QStringLiteral("neu"))) << "the password is never logged";
    }
    // 255 characters is the longest length accepted.
    ASSERT_TRUE(m_rw.writePassword(QString(255, QLatin1Char('x'))));
    QString read;
    EXPECT_TRUE(m_rw.readPassword(read));
    EXPECT_EQ(read, QString(255, QLatin1Char('x')));
}

// The API key is stored in the protector's form. The raw file bytes never contain the key's UTF-8
// text, and the read returns the original.
TEST_F(RegistryRWTest, apikey_isStoredProtectedNeverInPlainText)
{
    const QString key = QStringLiteral("AK-3f9c2e71-geheim");
    ASSERT_TRUE(m_rw.writeApikey(key));

    EXPECT_FALSE(userFileContent().contains(key.toUtf8()));
    const QString stored = m_user.readText(kRoot, u"Apikey").value;
    EXPECT_TRUE(ApiKeyProtector::isProtected(stored));
    QString read;
    EXPECT_TRUE(m_rw.readApikey(read));
    EXPECT_EQ(read, key);
    EXPECT_FALSE(logText().contains(key));

    // An empty key is stored and read back as empty, with the reader reporting success.
    ASSERT_TRUE(m_rw.writeApikey(QString()));
    EXPECT_TRUE(m_rw.readApikey(read));
    EXPECT_TRUE(read.isEmpty());
}

// A stored value not in protected form is returned unchanged, and reading it does not create the
// key file.
TEST_F(RegistryRWTest, plainApikeyOfAnEarlierVersion_isUsedAsItIs)
{
    ASSERT_TRUE(m_user.writeText(kRoot, u"Apikey", QStringLiteral("legacy-plain-key")));
    QString read;
    EXPECT_TRUE(m_rw.readApikey(read));
    EXPECT_EQ(read, QStringLiteral("legacy-plain-key"));
    EXPECT_FALSE(QFileInfo::exists(m_protector.keyFilePath())) << "reading needs no key file";
}

TEST_F(RegistryRWTest, apikeyProtectedWithAnotherKey_readsFalseAndLogsWithoutTheValue)
{
    // A second protector with its own key file, writing into the same user store. It is built
    // without a log sink.
    ApiKeyProtector otherUser(m_dir.filePath(QStringLiteral("other/secret.key")));
    RegistryRW other(m_user, m_machine, otherUser);
    ASSERT_TRUE(other.writeApikey(QStringLiteral("AK-other-user")));
    const QString stored = m_user.readText(kRoot, u"Apikey").value;

    QString read = QStringLiteral("prior");
    // m_rw cannot unprotect the value: it returns false, keeps "prior" and logs a fixed message.
    EXPECT_FALSE(m_rw.readApikey(read));
    EXPECT_EQ(read, QStringLiteral("prior"));
    EXPECT_TRUE(m_log.contains(QStringLiteral("Apikey kann nicht entschlüsselt werden")));
    // A slice of the stored protected text must not appear in the log either.
    EXPECT_FALSE(logText().contains(stored.mid(5, 8)));
}

// A value of the wrong type reads as false and leaves the caller's variable. The log names the
// value only, never its content.
TEST_F(RegistryRWTest, valueOfTheWrongType_readsFalseAndLogsItsNameOnly)
{
    ASSERT_TRUE(m_user.writeText(kRoot, u"SMSlength", QStringLiteral("geheim-918")));
    ASSERT_TRUE(m_user.writeText(kRoot, u"HistoryOK", QStringLiteral("geheim-1")));
    ASSERT_TRUE(m_user.writeNumber(kRoot, u"User", 918918));
    ASSERT_TRUE(m_user.writeText(kRoot + QStringLiteral("\\supported data\\MDB"), u"useDataOK",
                                 QStringLiteral("geheim-1")));
    ASSERT_TRUE(m_machine.writeText(u"\\Software\\Tavrin\\SMS", u"ScrambleKey",
                                    QStringLiteral("geheim-key")));

    int length = 4711;
    EXPECT_FALSE(m_rw.readSMSlength(length));
    EXPECT_EQ(length, 4711);
    // effectiveSMSlength reads the bad value again and falls back to 918. That is why SMSlength
    // appears twice in the expected log.
    EXPECT_EQ(m_rw.effectiveSMSlength(), 918);
    bool history = true;
    EXPECT_FALSE(m_rw.readHistoryOK(history));
    EXPECT_TRUE(history);
    QString user = QStringLiteral("prior");
    EXPECT_FALSE(m_rw.readUser(user));
    EXPECT_EQ(user, QStringLiteral("prior"));
    EXPECT_FALSE(m_rw.readUseMDB());
    // A wrong-typed ScrambleKey falls back to the installation default.
    EXPECT_EQ(m_rw.scrambleStartKey(), 47011u);

    const QStringList expected{
        QStringLiteral("Einstellung SMSlength hat einen falschen Typ"),
        QStringLiteral("Einstellung SMSlength hat einen falschen Typ"),
        QStringLiteral("Einstellung HistoryOK hat einen falschen Typ"),
        QStringLiteral("Einstellung User hat einen falschen Typ"),
        QStringLiteral("Einstellung useDataOK hat einen falschen Typ"),
        QStringLiteral("Einstellung ScrambleKey hat einen falschen Typ"),
    };
    // Log lines come in call order, one per failed read.
    EXPECT_EQ(m_log, expected);
    EXPECT_FALSE(logText().contains(QStringLiteral("geheim")));
    EXPECT_FALSE(logText().contains(QStringLiteral("918918")));
}

TEST_F(RegistryRWTest, writers_returnFalseWhenTheStoreCannotBeWritten)
{
    // A plain file named blocker stands where the settings folder must go, so the store can never
    // be created.
    QFile blocker(m_dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SettingsFile unwritable(m_dir.filePath(QStringLiteral("blocker/settings.json")));
    // Built without a sink; only the return values are checked.
    RegistryRW rw(unwritable, m_machine, m_protector);

    EXPECT_FALSE(rw.writeUser(QStringLiteral("12345")));
    EXPECT_FALSE(rw.writePassword(QStringLiteral("geheim")));
    EXPECT_FALSE(rw.writeSMSlength(160));
    EXPECT_FALSE(rw.writeHistoryOK(true));
    EXPECT_FALSE(rw.writeUseDataOK(static_cast<int>(ContactSource::OwnContacts), true));
}

} // namespace

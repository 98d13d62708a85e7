/*
 * Checks how UserOptions, MailToSmsOptions and ContactFolderSelection move values between the
 * dialog and a Settings object. That Settings object is built from two temporary JSON setting
 * files and a key protector. Each test writes raw values through Settings or the user
 * SettingsFile, loads the options, changes fields and saves, then reads back what was stored. The
 * fixture's members are built in declaration order, so the temporary directory exists before the
 * files, the protector and the Settings that are given them. The tests also fix that refusal()
 * only checks and writes nothing, and that save() replaces values the dialog cannot offer.
 */
#include "settings/UserOptions.h"

#include "settings/ApiKeyProtector.h"
#include "settings/ContactFolderSelection.h"
#include "settings/MailToSmsOptions.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsKeys.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace SettingsKeys;

class UserOptionsTest : public ::testing::Test
{
protected:
    // Stops every test early when the temporary directory could not be created, since all file
    // paths below point into it.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // Subfolders such as user/ and machine/ are only part of the returned name; nothing is created
    // here.
    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir m_dir;
    // Tests also write to this file directly, to remove a value or create a key, bypassing
    // Settings.
    SettingsFile m_user {path("user/settings.json")};
    SettingsFile m_machine {path("machine/machine.json")};
    // The protector's key file lives beside the user settings file in the same temporary folder.
    ApiKeyProtector m_protector {path("user/secret.key"), {}};
    // Declared last, so the two files and the protector it is built from are already constructed.
    Settings m_settings {m_user, m_machine, m_protector};
};

TEST_F(UserOptionsTest, storedValuesComeBackAsTheDialogShowsThemAndAreWrittenBackUnchanged)
{
    m_settings.setValue(kUser, QStringLiteral("123456"));
    m_settings.setValue(kPassword, QStringLiteral("geheim"));
    // Stored with surrounding spaces to show that load trims them and save writes the trimmed text
    // back.
    m_settings.setValue(kSenderNr, QStringLiteral("  0171 1234  "));
    m_settings.setValue(kMinCredits, QStringLiteral("50"));
    m_settings.setValue(kConfirmEmailAddress, QStringLiteral("info@example.com"));
    m_settings.setValue(kDeliveryOK, true);
    m_settings.setValue(kFlashSMSOK, true);
    m_settings.setValue(kSMSlength, 612);
    m_settings.setValue(kHistoryOK, true);
    m_settings.setValue(kSecureOK, true);

    const UserOptions loaded = UserOptions::load(m_settings);
    EXPECT_EQ(loaded.user, QStringLiteral("123456"));
    EXPECT_EQ(loaded.password, QStringLiteral("geheim"));
    EXPECT_EQ(loaded.sender, QStringLiteral("0171 1234")); // shown trimmed
    EXPECT_EQ(loaded.minCredits, QStringLiteral("50"));
    EXPECT_TRUE(loaded.deliveryConfirmation);
    EXPECT_TRUE(loaded.flashSms);
    EXPECT_EQ(loaded.smsLength, 612);
    EXPECT_TRUE(loaded.history);
    // The clear-after-send switch was never set, so the loaded value is off.
    EXPECT_FALSE(loaded.clearAfterSend);
    EXPECT_TRUE(loaded.secureTransfer);

    // An empty refusal means nothing blocks saving; only then is save called.
    ASSERT_TRUE(loaded.refusal(m_settings).isEmpty());
    ASSERT_TRUE(loaded.save(m_settings));
    // A load after the save yields an equal object, so a round trip changes nothing the dialog
    // shows.
    EXPECT_EQ(UserOptions::load(m_settings), loaded);
    EXPECT_EQ(m_settings.value(kSenderNr), QStringLiteral("0171 1234"));
    // Switches the dialog shows are written, also when they are off.
    EXPECT_EQ(m_settings.stored(kMessageSendClearOK), std::optional<bool>(false));
}

TEST_F(UserOptionsTest, lengthsAndCreditsTheListsDoNotOfferFallBack)
{
    struct Case
    {
        std::optional<qint32> storedLength;
        qint32 shown;
    };
    // Cases: no stored value, the kept lengths 918 and 306, and 500 and 0, which the test expects
    // to be shown as 160.
    const Case cases[] = {{std::nullopt, 160}, {918, 918}, {306, 306}, {500, 160}, {0, 160}};
    for (const Case& c : cases) {
        // Deleting straight from the user file makes the nullopt case mean an absent value rather
        // than an empty one.
        if (c.storedLength)
            m_settings.setValue(kSMSlength, *c.storedLength);
        else
            m_user.deleteValue(kRootKey, u"SMSlength");
        // Streams the stored length, or -1 when absent, so a failing case can be told apart.
        EXPECT_EQ(UserOptions::load(m_settings).smsLength, c.shown) << c.storedLength.value_or(-1);
    }

    // 75 is not offered by the list: after a load and save the test expects it stored as an empty
    // string, whereas 50 in the first test was kept.
    m_settings.setValue(kMinCredits, QStringLiteral("75"));
    UserOptions options = UserOptions::load(m_settings);
    options.save(m_settings);
    EXPECT_EQ(m_settings.stored(kMinCredits), std::optional<QString>(QString()));
}

TEST_F(UserOptionsTest, theApiKeyReplacesTheOlderLoginOnlyFromSixteenCharacters)
{
    // A 32-character key is already stored before each case types over it.
    const QString storedKey = QStringLiteral("abcdefghijklmnopqrstuvwxyz012345");
    struct Case
    {
        QString typedKey;
        QString storedKeyAfter;
        QString userAfter;
    };
    // Trimmed to 16 characters, the first key is long enough: it is stored, and user and password
    // are cleared. An empty field or a 15-character key keeps both the stored key and the older
    // login.
    const Case cases[] = {
        {QStringLiteral("  0123456789abcdef  "), QStringLiteral("0123456789abcdef"), QString()},
        {QString(), storedKey, QStringLiteral("654321")},                         // emptied field keeps the key
        {QStringLiteral("0123456789abcde"), storedKey, QStringLiteral("654321")}, // 15 characters
    };
    for (const Case& c : cases) {
        // All three values are reset in each pass so no case depends on the one before.
        m_settings.setValue(kApikey, storedKey);
        m_settings.setValue(kUser, QStringLiteral("654321"));
        m_settings.setValue(kPassword, QStringLiteral("pw"));
        UserOptions options = UserOptions::load(m_settings);
        options.apiKey = c.typedKey;
        ASSERT_TRUE(options.save(m_settings));
        EXPECT_EQ(m_settings.value(kApikey), c.storedKeyAfter) << c.typedKey.toStdString();
        EXPECT_EQ(m_settings.value(kUser), c.userAfter) << c.typedKey.toStdString();
        // The password follows the user: both are cleared together or both are kept.
        EXPECT_EQ(m_settings.value(kPassword), c.userAfter.isEmpty() ? QString() : QStringLiteral("pw"));
    }
}

TEST_F(UserOptionsTest, aPasswordTheScramblerCannotTakeIsRefusedBeforeAnythingIsWritten)
{
    m_settings.setValue(kUser, QStringLiteral("123456"));
    m_settings.setValue(kSenderNr, QStringLiteral("0171"));
    UserOptions options = UserOptions::load(m_settings);
    // The euro sign is a character the test expects refusal to reject, giving a non-empty message.
    options.password = QStringLiteral("Passwort€");
    // A changed sender shows that refusal does not save the other fields either.
    options.sender = QStringLiteral("0999");
    const QString refusal = options.refusal(m_settings);
    EXPECT_FALSE(refusal.isEmpty());
    EXPECT_TRUE(refusal.contains(QStringLiteral("Passwort")));
    // The check alone writes nothing: the sender stays as stored.
    EXPECT_EQ(m_settings.value(kSenderNr), QStringLiteral("0171"));
}

TEST_F(UserOptionsTest, mailToSmsValuesAreWrittenOnlyWhereTheirKeyExists)
{
    MailToSmsOptions options = MailToSmsOptions::load(m_settings);
    EXPECT_EQ(options.parts[MailToSmsOptions::Subject].maxLength, 40);
    options.parts[MailToSmsOptions::Subject].used = true;
    // The user file has no root key yet, so this save stores nothing, not even the switched-on
    // subject.
    options.save(m_settings);
    EXPECT_FALSE(m_settings.stored(kMailToSMSSubjectOK).has_value());

    // Once the root key exists, the same save stores the values, and a fresh load gives an equal
    // object.
    m_user.createKey(kRootKey);
    options.save(m_settings);
    EXPECT_EQ(MailToSmsOptions::load(m_settings), options);
}

TEST_F(UserOptionsTest, theFolderSelectionIsReplacedAsAWholeAndAnEmptyOneRemovesTheKey)
{
    EXPECT_TRUE(ContactFolderSelection::load(m_user).isEmpty());
    // Three names, then two: the second save replaces the whole selection instead of merging with
    // it.
    ASSERT_TRUE(ContactFolderSelection::save(m_user, {QStringLiteral("Kunden"), QStringLiteral("Lieferanten"),
                                                      QStringLiteral("Privat")}));
    ASSERT_TRUE(ContactFolderSelection::save(m_user, {QStringLiteral("Kunden"), QStringLiteral("Ämter")}));
    EXPECT_EQ(ContactFolderSelection::load(m_user), (QStringList {QStringLiteral("Kunden"), QStringLiteral("Ämter")}));
    // Values are named by a three-digit counter from 001, so the third old entry is gone rather
    // than left behind.
    EXPECT_EQ(m_user.valueNames(kOutlookFolderNamesKey), (QStringList {QStringLiteral("001"), QStringLiteral("002")}));

    // An empty list removes the key itself, not only its values.
    ASSERT_TRUE(ContactFolderSelection::save(m_user, {}));
    EXPECT_FALSE(m_user.keyExists(kOutlookFolderNamesKey));
}

} // namespace

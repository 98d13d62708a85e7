/*
 * Drives the options dialog through the main window's own entry points (the account panel in the
 * status bar, the send command and the Options command), with a dialog runner that does the user's
 * part. Each test seeds the fixture's settings, starts the window, sets `work`, then triggers an
 * entry point. The runner counts the opening, records the page the dialog opened on, runs `work`,
 * and notes whether the dialog was still visible before closing it. Assertions then read the
 * stored settings, the contact tree, the recipient list and the prompts the window raised.
 */
#include "common/ChildLookup.h"
#include "contacts/ContactSourceSetting.h"
#include "contacts/ContactTreeModel.h"
#include "contacts/RecipientListModel.h"
#include "notify/widgets/StatusBarWidget.h"
#include "settings/ContactFolderSelection.h"
#include "settings/SettingsKeys.h"
#include "settings/widgets/ContactSourcesPage.h"
#include "settings/widgets/OptionsDialog.h"
#include "settings/widgets/PreferencesPage.h"
#include "settings/widgets/UserDataPage.h"
#include "shell/MainCommands.h"
#include "shell/MainWindowFixture.h"
#include "shell/OptionsController.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace SettingsKeys;
using Command = MainCommands::Command;

namespace {

// The options dialog as the window opens it, worked by the test in place of
// the user.
class OptionsTest : public ::testing::Test, protected MainWindowFixture
{
protected:
    using Work = std::function<void(OptionsDialog&)>;

    // Installs the runner on the started window's options controller, so it must run before any
    // trigger. The runner reads `work` only when a dialog opens, so a test may set `work` after
    // this call as long as it does so before triggering.
    void startWindow()
    {
        start();
        window().options()->setDialogRunner([this](OptionsDialog& dialog) {
            ++opened;
            openedOn = dialog.currentPage();
            dialog.show();
            // An empty `work` only records the opening and closes the dialog untouched.
            if (work)
                work(dialog);
            // Read before close(): a successful OK hides the dialog, so true here means OK left it
            // open, as when a value could not be stored.
            stayedOpen = dialog.isVisible();
            dialog.close();
        });
    }

    // Clicks the real button so the dialog's own OK path runs, rather than calling into the dialog
    // directly.
    static void clickOk(OptionsDialog& dialog) { QTest::mouseClick(dialog.okButton(), Qt::LeftButton); }

    const SwitchSetting& ownSwitch() const { return contactSourceSwitch(ContactSource::OwnContacts); }
    ContactNode* ownRoot() { return window().contactTree().topLevelRoot(ContactSource::OwnContacts); }
    const StatusPanel& accountPanel() { return window().statusPanels().panel(StatusPanelId::Account); }

    // Kept until reassigned, so a later trigger in the same test reuses the last work.
    Work work;
    // Counts openings over the whole test, not per trigger.
    int opened = 0;
    // Start value only; the runner overwrites it on each opening.
    OptionsPage openedOn = OptionsPage::MailToSms;
    bool stayedOpen = false;
};

// An empty profile shows a linked hint in the account panel. Clicking that panel opens the dialog
// on the user-data page, and OK stores the key, the sender, the history choice and the
// own-contacts switch, then clears the hint.
TEST_F(OptionsTest, anEmptyProfileLeadsFromTheStatusBarToTheOptionsAndKeepsWhatWasTyped)
{
    startWindow();
    // A new user can keep contacts at once.
    EXPECT_NE(ownRoot(), nullptr);
    EXPECT_EQ(accountPanel().text, u"Kein Absender eingetragen"_s);
    EXPECT_TRUE(accountPanel().link);

    work = [](OptionsDialog& dialog) {
        QTest::keyClicks(dialog.userDataPage()->apiKeyField(), u"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"_s);
        QTest::keyClicks(dialog.userDataPage()->senderField(), u"+49171-1234567"_s);
        dialog.showPage(OptionsPage::Preferences);
        dialog.preferencesPage()->historyBox()->setChecked(true);
        clickOk(dialog);
    };
    StatusBarWidget* bar = window().statusBarWidget();
    // Clicks the centre of the account panel's rectangle, so the click lands on that panel and not
    // on a neighbouring one.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->panelRect(int(StatusPanelId::Account)).center());

    EXPECT_EQ(opened, 1);
    EXPECT_EQ(openedOn, OptionsPage::UserData);
    EXPECT_FALSE(stayedOpen);
    EXPECT_EQ(settings.value(kApikey), u"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"_s);
    EXPECT_EQ(settings.value(kSenderNr), u"+491711234567"_s); // "-" is dropped as it is typed
    EXPECT_TRUE(settings.value(kHistoryOK));
    // The own-contacts switch is never set by this test, yet OK stores it as true.
    EXPECT_EQ(settings.stored(ownSwitch()), std::optional<bool>(true));
    EXPECT_TRUE(accountPanel().text.isEmpty());
    EXPECT_FALSE(accountPanel().link);
    EXPECT_TRUE(prompts.errors.isEmpty());
}

// A send with no login data reports an error starting with FEHLER 11 and offers exactly one
// action, which opens the options on the user-data page.
TEST_F(OptionsTest, sendingWithoutLoginOffersTheOptions)
{
    startWindow();
    window().recipientList().addTypedNumber(u"Test"_s, u"0171 1234567"_s);
    QTest::keyClicks(child<QPlainTextEdit>(window(), u"messageEdit"_s), u"Hallo"_s);
    // Makes the fake prompt accept the offered action; accepting it is what opens the dialog.
    prompts.actionAnswer = true;
    window().commands()->action(Command::SendMessage)->trigger();

    ASSERT_EQ(prompts.actionsOffered, QStringList {u"Optionen…"_s});
    EXPECT_TRUE(prompts.informations.constLast().startsWith(u"FEHLER 11"_s));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(openedOn, OptionsPage::UserData);
}

// When the contact-sources page is never shown, OK must not rebuild the contact tree or empty the
// recipients. It must also keep values stored for other pages and must not write a switch that was
// never set.
TEST_F(OptionsTest, okWithoutTheContactPageReadsNothingAgainAndLeavesUnseenPagesAlone)
{
    settings.setValue(ownSwitch(), true);
    settings.userFile().createKey(kRootKey);
    settings.setValue(kMailToSMSEMailOK, true);
    settings.setValue(kMailToSMSMessageMaxLength, 160);
    startWindow();
    window().recipientList().addTypedNumber(u"Test"_s, u"0171 1234567"_s);
    // Counts row removals from here on, so a rebuild of the tree that drops rows would show up.
    QSignalSpy removed(&window().contactTree(), &QAbstractItemModel::rowsRemoved);

    work = [](OptionsDialog& dialog) { clickOk(dialog); };
    window().commands()->action(Command::Options)->trigger();

    EXPECT_EQ(opened, 1);
    EXPECT_EQ(removed.count(), 0);
    EXPECT_EQ(window().recipientList().rowCount(), 1);
    EXPECT_EQ(settings.stored(kMailToSMSEMailOK), std::optional<bool>(true));
    EXPECT_EQ(settings.stored(kMailToSMSMessageMaxLength), std::optional<qint32>(160));
    // nullopt means no value is stored at all, which is different from a stored false.
    EXPECT_EQ(settings.stored(contactSourceSwitch(ContactSource::Outlook)), std::nullopt);
}

TEST_F(OptionsTest, tickingTheOwnContactsReadsThemAndUntickingRemovesThemAndEmptiesTheRecipients)
{
    settings.setValue(ownSwitch(), false);
    startWindow();
    ASSERT_EQ(ownRoot(), nullptr);

    // Builds a `work` for one check state, so the same steps serve both ticking and unticking. The
    // page is shown first, as the user would reach it.
    const auto tickOwnContacts = [](Qt::CheckState state) {
        return [state](OptionsDialog& dialog) {
            dialog.showPage(OptionsPage::ContactSources);
            dialog.contactSourcesPage()->ownContactsNode()->setCheckState(0, state);
            clickOk(dialog);
        };
    };
    work = tickOwnContacts(Qt::Checked);
    window().commands()->action(Command::Options)->trigger();
    EXPECT_TRUE(settings.value(ownSwitch()));
    EXPECT_NE(ownRoot(), nullptr);

    // A recipient added before unticking shows that removing the source also empties the recipient
    // list.
    window().recipientList().addTypedNumber(u"Test"_s, u"0171 1234567"_s);
    work = tickOwnContacts(Qt::Unchecked);
    window().commands()->action(Command::Options)->trigger();
    EXPECT_FALSE(settings.value(ownSwitch()));
    EXPECT_EQ(ownRoot(), nullptr);
    EXPECT_EQ(window().recipientList().rowCount(), 0);
}

// A password with a character that cannot be stored makes OK report one error naming Passwort and
// leave the dialog open. The sender number stays as it was, even though a new one was typed.
TEST_F(OptionsTest, aPasswordThatCannotBeStoredKeepsTheDialogOpenAndWritesNothing)
{
    settings.setValue(kUser, u"123456"_s);
    settings.setValue(kSenderNr, u"0171"_s);
    startWindow();

    work = [](OptionsDialog& dialog) {
        QLineEdit* sender = dialog.userDataPage()->senderField();
        // Cleared first because keyClicks appends to the text already in the field.
        sender->clear();
        QTest::keyClicks(sender, u"0999"_s);
        dialog.userDataPage()->passwordField()->setText(u"Kennwort€"_s);
        clickOk(dialog);
    };
    window().commands()->action(Command::Options)->trigger();

    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(prompts.errors.size(), 1);
    EXPECT_TRUE(prompts.errors.constFirst().contains(u"Passwort"_s));
    EXPECT_EQ(settings.value(kSenderNr), u"0171"_s);
}

TEST_F(OptionsTest, aStoredFolderSelectionShowsUnderTheExternalNodeAndSurvivesAStoreThatIsNotThere)
{
    settings.setValue(contactSourceSwitch(ContactSource::Outlook), true);
    // Two stored folder names; the expected list shows them in the reverse of their stored order.
    settings.userFile().writeTexts(kOutlookFolderNamesKey, {{u"001"_s, u"Kunden"_s}, {u"002"_s, u"Ämter"_s}});
    startWindow();

    QStringList shown;
    work = [&shown](OptionsDialog& dialog) {
        dialog.showPage(OptionsPage::ContactSources);
        ContactSourcesPage* page = dialog.contactSourcesPage();
        QTreeWidgetItem* external = page->externalNode();
        EXPECT_EQ(external->checkState(0), Qt::PartiallyChecked);
        for (int i = 0; i < external->childCount(); ++i)
            shown << external->child(i)->text(0);
        // The list button stays disabled until the external node is the current item.
        EXPECT_FALSE(dialog.listFoldersButton()->isEnabled());
        page->tree()->setCurrentItem(external);
        ASSERT_TRUE(dialog.listFoldersButton()->isEnabled());
        QTest::mouseClick(dialog.listFoldersButton(), Qt::LeftButton);
        // No store to list: the chosen folders stay.
        EXPECT_EQ(page->externalNode()->childCount(), 2);
        clickOk(dialog);
    };
    window().commands()->action(Command::Options)->trigger();

    EXPECT_EQ(shown, (QStringList {u"Ämter"_s, u"Kunden"_s}));
    EXPECT_TRUE(settings.value(contactSourceSwitch(ContactSource::Outlook)));
    // Both entries are still stored after listing and OK.
    EXPECT_EQ(settings.userFile().valueNames(kOutlookFolderNamesKey).size(), 2);
}

TEST_F(OptionsTest, theStoresFoldersAreListedTickedAndReadOnOkWithTheirNamesInFull)
{
    // A store "Firma" with two address books; the second's name is longer
    // than an older release kept and not in any 8-bit code page.
    const QString firma = paths.userDataDir + u"/Tavrin/contacts/Firma"_s;
    const QString longName =
        u"Kunden mit einem Namen, der länger ist als sechzig Zeichen – Ελληνικοί πελάτες και φίλοι"_s;
    // Guards the premise: the name must be longer than 60 characters for the test to prove
    // anything.
    ASSERT_GT(longName.size(), 60);
    // Each folder holds one minimal vCard with one mobile number, so every read contact can be
    // traced to its folder.
    ASSERT_TRUE(writeFile(firma + u"/Kunden/a.vcf"_s,
                          "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Anna Adler\r\nTEL;TYPE=CELL:0171 1\r\nEND:VCARD\r\n"));
    ASSERT_TRUE(writeFile(firma + u"/"_s + longName + u"/b.vcf"_s,
                          "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Νίκος Παπαδόπουλος\r\nTEL;TYPE=CELL:+30 69 1\r\n"
                          "END:VCARD\r\n"));
    startWindow();
    // The external source is off at start, so its root appears only once OK reads a ticked folder.
    EXPECT_EQ(window().contactTree().topLevelRoot(ContactSource::Outlook), nullptr);

    // Returns the direct child whose text matches exactly, or nullptr. A null parent also gives
    // nullptr, so chained lookups end at the following ASSERT.
    const auto folderNode = [](QTreeWidgetItem* parent, const QString& name) -> QTreeWidgetItem* {
        for (int i = 0; parent && i < parent->childCount(); ++i) {
            if (parent->child(i)->text(0) == name)
                return parent->child(i);
        }
        return nullptr;
    };
    work = [&](OptionsDialog& dialog) {
        dialog.showPage(OptionsPage::ContactSources);
        ContactSourcesPage* page = dialog.contactSourcesPage();
        page->tree()->setCurrentItem(page->externalNode());
        // With the store present, listing adds a node for the store with one child per folder.
        QTest::mouseClick(dialog.listFoldersButton(), Qt::LeftButton);
        QTreeWidgetItem* storeNode = folderNode(page->externalNode(), u"Firma"_s);
        ASSERT_NE(storeNode, nullptr);
        ASSERT_NE(folderNode(storeNode, u"Kunden"_s), nullptr);
        QTreeWidgetItem* greek = folderNode(storeNode, longName);
        ASSERT_NE(greek, nullptr);
        // Only the long-named folder is ticked, so only its contact may be read.
        greek->setCheckState(0, Qt::Checked);
        clickOk(dialog);
    };
    window().commands()->action(Command::Options)->trigger();
    ASSERT_FALSE(stayedOpen);

    // OK read the ticked folder at once, under its full name.
    const ContactNode* outlook = window().contactTree().topLevelRoot(ContactSource::Outlook);
    ASSERT_NE(outlook, nullptr);
    QStringList names;
    // Collects every contact under the external root; a single name shows that the unticked folder
    // was not read.
    for (const ContactEntryPtr& contact : window().contactTree().contactsBelow(outlook))
        names << contact->fileAs().toString();
    EXPECT_EQ(names, QStringList {u"Νίκος Παπαδόπουλος"_s});
    EXPECT_TRUE(settings.value(contactSourceSwitch(ContactSource::Outlook)));
    // The stored selection holds the full long name.
    EXPECT_EQ(ContactFolderSelection::load(settings.userFile()), QStringList {longName});

    // The next opening shows the stored choice ticked, and a re-read keeps it.
    work = [&](OptionsDialog& dialog) {
        dialog.showPage(OptionsPage::ContactSources);
        ContactSourcesPage* page = dialog.contactSourcesPage();
        QTreeWidgetItem* chosen = folderNode(page->externalNode(), longName);
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(chosen->checkState(0), Qt::Checked);
        // Listing again after a stored choice keeps that tick and leaves the other folder
        // unticked.
        page->tree()->setCurrentItem(page->externalNode());
        QTest::mouseClick(dialog.listFoldersButton(), Qt::LeftButton);
        QTreeWidgetItem* listed = folderNode(folderNode(page->externalNode(), u"Firma"_s), longName);
        ASSERT_NE(listed, nullptr);
        EXPECT_EQ(listed->checkState(0), Qt::Checked);
        EXPECT_EQ(folderNode(folderNode(page->externalNode(), u"Firma"_s), u"Kunden"_s)->checkState(0), Qt::Unchecked);
    };
    window().commands()->action(Command::Options)->trigger();
}

} // namespace

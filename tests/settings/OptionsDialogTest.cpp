/*
 * Tests the options dialog, built from OptionsDialogValues, an optional folder lister and a
 * callback that receives the result on OK. Shown keeps that result and returns true for every
 * result. The tests check that the older login fields appear only while a login is stored, that
 * the input filters and accessible names hold, and how the SMS length and credit lists behave.
 * They also check that pages never shown give nothing back, and how listing the contact store
 * fills and ticks the folder tree.
 */
#include "settings/widgets/OptionsDialog.h"

#include "settings/widgets/ContactSourcesPage.h"
#include "settings/widgets/MessagesPage.h"
#include "settings/widgets/PreferencesPage.h"
#include "settings/widgets/UserDataPage.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct Shown
{
    // The callback copies the result into Shown and returns true.
    explicit Shown(const OptionsDialogValues& values, ContactFolderLister lister = {})
        : dialog(values, std::move(lister), [this](const OptionsDialogResult& r) {
            result = r;
            return true;
        })
    {
        dialog.show();
    }

    OptionsDialog dialog;
    std::optional<OptionsDialogResult> result;
};

TEST(OptionsDialogTest, theOlderLoginShowsOnlyWhileOneIsStored)
{
    OptionsDialogValues values;
    Shown without(values);
    EXPECT_FALSE(without.dialog.userDataPage()->userField()->isVisible());
    EXPECT_FALSE(without.dialog.userDataPage()->passwordField()->isVisible());

    values.user.user = u"123456"_s;
    values.user.password = u"pw"_s;
    Shown with(values);
    QLineEdit* user = with.dialog.userDataPage()->userField();
    EXPECT_TRUE(user->isVisible());
    // Shown but disabled, so the stored login can be seen but not edited.
    EXPECT_FALSE(user->isEnabled());
    EXPECT_EQ(user->text(), u"123456"_s);
    EXPECT_EQ(with.dialog.userDataPage()->passwordField()->echoMode(), QLineEdit::Password);
}

TEST(OptionsDialogTest, fieldsTakeOnlyWhatTheirFilterLetsThroughAndAreNamedByTheirLabels)
{
    Shown shown {OptionsDialogValues()};
    UserDataPage* page = shown.dialog.userDataPage();
    // Brackets, the hyphen and the underscore are filtered out, and the field stops at 16
    // characters.
    QTest::keyClicks(page->senderField(), u"+49 (171) 12-34_5678901234"_s);
    EXPECT_EQ(page->senderField()->text(), u"+49 171 12345678"_s); // 16 characters at most
    // The API key field drops the hyphen and the dot.
    QTest::keyClicks(page->apiKeyField(), u"ab-c.d"_s);
    EXPECT_EQ(page->apiKeyField()->text(), u"abcd"_s);

    EXPECT_EQ(page->apiKeyField()->accessibleName(), u"API-Key"_s);
    EXPECT_EQ(page->senderField()->accessibleName(), u"Absender"_s);
    const QList<QLabel*> labels = shown.dialog.findChildren<QLabel*>();
    // At least one label has the sender field as its buddy.
    EXPECT_TRUE(std::ranges::any_of(labels, [&](QLabel* label) { return label->buddy() == page->senderField(); }));
}

TEST(OptionsDialogTest, theLengthListIgnoresTypedCharactersAndShowsUnknownCreditsWithoutSelection)
{
    OptionsDialogValues values;
    values.user.smsLength = 459;
    values.user.minCredits = u"75"_s;
    Shown shown(values);
    shown.dialog.showPage(OptionsPage::Messages);
    QComboBox* length = shown.dialog.messagesPage()->lengthList();
    EXPECT_EQ(length->currentText(), u"459 Zeichen"_s);
    length->setFocus();
    // Typing a digit leaves the selected length alone, and only the arrow key moves to the next
    // entry.
    QTest::keyClicks(length, u"9"_s);
    EXPECT_EQ(length->currentText(), u"459 Zeichen"_s);
    QTest::keyClick(length, Qt::Key_Down);
    EXPECT_EQ(length->currentText(), u"612 Zeichen"_s);

    // No entry is selected for the stored minimum credits 75, and OK then returns empty credits.
    EXPECT_EQ(shown.dialog.preferencesPage()->minCreditsList()->currentIndex(), -1);
    QTest::mouseClick(shown.dialog.okButton(), Qt::LeftButton);
    ASSERT_TRUE(shown.result);
    EXPECT_EQ(shown.result->user.smsLength, 612);
    EXPECT_TRUE(shown.result->user.minCredits.isEmpty());
}

TEST(OptionsDialogTest, pagesNeverShownGiveNothingBackAndHiddenPagesCannotBeChosen)
{
    Shown shown {OptionsDialogValues()};
    // With default values, the ISDN page action and the folder list button are hidden.
    EXPECT_FALSE(shown.dialog.pageAction(OptionsPage::Isdn)->isVisible());
    EXPECT_FALSE(shown.dialog.listFoldersButton()->isVisible());
    QTest::mouseClick(shown.dialog.okButton(), Qt::LeftButton);
    ASSERT_TRUE(shown.result);
    // Pages that were never opened leave their parts of the result unset.
    EXPECT_FALSE(shown.result->mailToSms);
    EXPECT_FALSE(shown.result->contactSources);
}

TEST(OptionsDialogTest, listingTheStoreTicksTheChosenFoldersAndClicksAreNoted)
{
    OptionsDialogValues values;
    values.ownContacts = true;
    values.externalFolders = {u"Kunden"_s};
    // The lister returns two top folders, one of them with two subfolders, in an order that the
    // tree does not keep.
    Shown shown(values, [] {
        return std::optional<QList<ContactStoreFolder>>(
            {{u"privat"_s, {}}, {u"Firma"_s, {{u"Kunden"_s, {}}, {u"Lieferanten"_s, {}}}}});
    });
    shown.dialog.showPage(OptionsPage::ContactSources);
    EXPECT_TRUE(shown.dialog.listFoldersButton()->isVisible());
    ContactSourcesPage* page = shown.dialog.contactSourcesPage();
    page->tree()->setCurrentItem(page->externalNode());
    QTest::mouseClick(shown.dialog.listFoldersButton(), Qt::LeftButton);

    QTreeWidgetItem* external = page->externalNode();
    // The top folders appear sorted, Firma before privat, and the stored choice Kunden is ticked.
    ASSERT_EQ(external->childCount(), 2);
    EXPECT_EQ(external->child(0)->text(0), u"Firma"_s);
    EXPECT_EQ(external->child(1)->text(0), u"privat"_s);
    QTreeWidgetItem* firma = external->child(0);
    EXPECT_EQ(firma->child(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(firma->child(1)->checkState(0), Qt::Unchecked);
    // Ticks set from the stored choices do not count as a click.
    EXPECT_FALSE(page->choice().externalClicked);

    external->child(1)->setCheckState(0, Qt::Checked);
    const ContactSourcesChoice choice = page->choice();
    EXPECT_TRUE(choice.externalClicked);
    EXPECT_FALSE(choice.ownContactsClicked);
    EXPECT_TRUE(choice.ownContacts);
    // The chosen folders come back by name, the stored Kunden first and the newly ticked privat
    // after it.
    EXPECT_EQ(choice.externalFolders, (QStringList {u"Kunden"_s, u"privat"_s}));
}

} // namespace

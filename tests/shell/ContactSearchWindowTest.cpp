/*
 * Drives the contact search, the marketing selection and the reminder dialog through the window's
 * commands, and checks what each dialog shows and what reaches the recipient list. SetUp fixes the
 * clock, stores four own contacts in the folder "Kunden" and starts the window. It then swaps the
 * controller's dialog runner, so a dialog is shown, handed to the test's work callback and closed
 * instead of being run modally. Each test assigns work before triggering a command, records what
 * it sees inside the callback, and checks the recipients and the status bar after the command
 * returns.
 */
#include "common/ChildLookup.h"
#include "common/QtPrinters.h"
#include "contacts/ContactTreeModel.h"
#include "contacts/RecipientListModel.h"
#include "contacts/widgets/ContactResultView.h"
#include "contacts/widgets/ContactSearchDialog.h"
#include "contacts/widgets/MarketingDialog.h"
#include "contacts/widgets/ReminderDialog.h"
#include "notify/StatusPanels.h"
#include "shell/ContactSearchController.h"
#include "shell/MainCommands.h"
#include "shell/MainWindowFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Command = MainCommands::Command;

namespace {

// Both search dialogs as the window opens them, on own contacts in the
// database, worked by the test in place of the user.
class ContactSearchWindowTest : public ::testing::Test, protected MainWindowFixture
{
protected:
    void SetUp() override
    {
        // The clock is fixed at nine in the morning so that "today", the reminder categories and
        // every age in the marketing test come out the same on every run.
        clock.set(QDateTime(QDate(2026, 12, 16), QTime(9, 0)));
        // Builds a record from the five fields the tests look at. An empty string leaves that
        // field blank, and Toni's empty salutation keeps Toni out of both gender filters.
        const auto contact = [](const char* salutation, const char* name, const char* mobile, const char* fax,
                                QDate birthday) {
            OwnContactRecord record;
            record.salutation = QString::fromUtf8(salutation);
            record.fileAs = QString::fromUtf8(name);
            record.mobile = QString::fromUtf8(mobile);
            record.fax = QString::fromUtf8(fax);
            record.birthday = birthday;
            return record;
        };
        // The four contacts cover the cases the tests need: Bernd lacks a fax number, Toni lacks a
        // mobile number and a salutation, Max has no birthday, and Anna's and Bernd's birthdays
        // fall on consecutive days around the fixed clock.
        addOwnContacts(u"Kunden"_s, {contact("Frau", "Adler, Anna", "0171 100", "0611 100", QDate(1996, 12, 17)),
                                     contact("Herr", "Bauer, Bernd", "0171 200", "", QDate(1996, 12, 16)),
                                     contact("Herr", "Maier, Max", "0172 300", "0611 300", QDate()),
                                     contact("", "Mann, Toni", "", "0611 400", QDate(1980, 5, 1))});
        start();
        // The runner replaces the dialog's modal run. The dialog is shown so its widgets behave as
        // on screen, work drives it synchronously, and closing it lets the controller go on with
        // whatever the clicks left behind. With work empty, the dialog only opens and closes.
        window().contactSearch()->setDialogRunner([this](QDialog& dialog) {
            dialog.show();
            if (work)
                work(dialog);
            dialog.close();
        });
    }

    // Reads the names from the result model, not from the view, in model row order.
    static QStringList shownResults(const ContactResultView& results)
    {
        QStringList names;
        for (int row = 0; row < results.model().resultCount(); ++row)
            names << results.model().result(row).fileAs().toString();
        return names;
    }

    // Reads the window's recipient list in its own order, so the comparisons check both which
    // contacts were taken and the order they were taken in.
    QStringList recipients()
    {
        QStringList names;
        for (int row = 0; row < window().recipientList().count(); ++row)
            names << window().recipientList().entryAt(row)->fileAs().toString();
        return names;
    }

    // Set by each test before it triggers a command. The callbacks capture test locals by
    // reference, which is sound because the runner calls work inside the trigger call.
    std::function<void(QDialog&)> work;
};

TEST_F(ContactSearchWindowTest, theSearchFindsByNameOrMobileNumberAndTakesTheChosenContacts)
{
    QStringList afterOneCharacter;
    QStringList byName;
    QStringList byNumber;
    QString caption;
    work = [&](QDialog& dialog) {
        auto& search = static_cast<ContactSearchDialog&>(dialog);
        EXPECT_EQ(search.windowTitle(), u" Kontaktsuche"_s);
        // Typing key by key goes through the line edit's input handling as a user's typing would;
        // the text is now the single character "M".
        QTest::keyClicks(search.searchEdit(), u"M"_s);
        // Lets any queued update of the results run before they are read.
        QCoreApplication::processEvents();
        afterOneCharacter = shownResults(*search.results());
        // Nothing is found yet, so nothing is selected and the take button stays disabled.
        EXPECT_FALSE(search.takeButton()->isEnabled());
        // With "MA", both Maier and Mann match by name.
        QTest::keyClicks(search.searchEdit(), u"A"_s);
        QCoreApplication::processEvents();
        byName = shownResults(*search.results());
        caption = search.results()->title();
        EXPECT_EQ(search.results()->selectedEntryIds().size(), 1) << "the first result is selected";
        // The spaces around the number show that it is matched regardless of them: Adler and Bauer
        // both have mobile numbers starting with 0171.
        search.searchEdit()->setText(u" 0171 "_s);
        QCoreApplication::processEvents();
        byNumber = shownResults(*search.results());
        // Selecting both results has to enable the take button; the ASSERT leaves the callback
        // otherwise, so no click lands on a disabled button.
        search.results()->selectAll();
        ASSERT_TRUE(search.takeButton()->isEnabled());
        QTest::mouseClick(search.takeButton(), Qt::LeftButton);
    };
    window().commands()->action(Command::SearchContact)->trigger();

    EXPECT_TRUE(afterOneCharacter.isEmpty()) << "one character finds nothing";
    EXPECT_EQ(byName, (QStringList {u"Maier, Max"_s, u"Mann, Toni"_s}));
    EXPECT_EQ(caption, u"Suchergebnis (2)"_s);
    EXPECT_EQ(byNumber, (QStringList {u"Adler, Anna"_s, u"Bauer, Bernd"_s}));
    EXPECT_EQ(recipients(), (QStringList {u"Adler, Anna"_s, u"Bauer, Bernd"_s}));
    EXPECT_TRUE(window().commands()->action(Command::ClearRecipients)->isEnabled())
        << "the list's commands follow at once";

    // Recipients are not found again.
    work = [&](QDialog& dialog) {
        auto& search = static_cast<ContactSearchDialog&>(dialog);
        search.searchEdit()->setText(u"0171"_s);
        QCoreApplication::processEvents();
        byNumber = shownResults(*search.results());
    };
    // A second command opens the same search dialog. With Adler and Bauer now recipients, "0171"
    // is expected to find nobody.
    window().commands()->action(Command::SearchContactButton)->trigger();
    EXPECT_TRUE(byNumber.isEmpty());
}

TEST_F(ContactSearchWindowTest, inFaxModeAFoundContactWithoutAFaxNumberIsNotTakenAndTheStatusBarSaysSo)
{
    // Toggles the compose mode, which the ASSERT confirms is fax before anything depends on it.
    window().commands()->action(Command::ComposeModeButton)->trigger();
    ASSERT_EQ(window().composeMode(), ComposeMode::Fax);
    work = [&](QDialog& dialog) {
        auto& search = static_cast<ContactSearchDialog&>(dialog);
        search.searchEdit()->setText(u"0171"_s);
        QCoreApplication::processEvents();
        EXPECT_EQ(shownResults(*search.results()), (QStringList {u"Adler, Anna"_s, u"Bauer, Bernd"_s}))
            << "the mobile number is searched in fax mode too";
        search.results()->selectAll();
        QTest::mouseClick(search.takeButton(), Qt::LeftButton);
    };
    // Bernd matches by his mobile number but has no fax number, so only Anna is taken and the
    // status panel counts the one left out.
    window().commands()->action(Command::SearchContactInTree)->trigger();
    EXPECT_EQ(recipients(), QStringList {u"Adler, Anna"_s});
    EXPECT_EQ(window().statusPanels().panel(StatusPanelId::SendState).text,
              u"1 Kontakt ohne Faxnummer wurde nicht übernommen"_s);
}

TEST_F(ContactSearchWindowTest, theMarketingSelectionAppliesTheTickedCriteriaAndTakesEveryResult)
{
    // Each step changes the criteria from where the previous step left them, so the expected names
    // only hold in this order.
    struct Step
    {
        const char* what;
        std::function<void(MarketingDialog&)> change;
        QStringList expected;
    };
    QStringList seen;
    work = [&](QDialog& dialog) {
        auto& marketing = static_cast<MarketingDialog&>(dialog);
        EXPECT_EQ(marketing.windowTitle(), u"Marketing selektion"_s);
        EXPECT_EQ(marketing.results()->title(), u"Selekionsergebnis "_s);
        EXPECT_EQ(marketing.results()->model().resultCount(), 0) << "nothing until a criterion changes";
        // Male gives Bernd and Max by salutation; adding the month leaves Bernd; dropping the
        // gender with the month still on gives Anna and Bernd; age 30 and up removes Anna, who is
        // still 29; clearing age and month lists all four.
        const Step steps[] = {
            {"ticking a gender applies it",
             [](MarketingDialog& d) { QTest::mouseClick(d.maleBox(), Qt::LeftButton); },
             {u"Bauer, Bernd"_s, u"Maier, Max"_s}},
            {"picking a month applies it",
             [](MarketingDialog& d) {
                 // QComboBox::setCurrentIndex does not emit activated, the signal a user's pick
                 // sends, so the test emits it by hand. Index 11 picks the month both remaining
                 // birthdays fall in.
                 d.monthList()->setCurrentIndex(11);
                 emit d.monthList()->activated(11);
             },
             {u"Bauer, Bernd"_s}},
            {"the gender no longer applies",
             [](MarketingDialog& d) { d.applyGenderBox()->setChecked(false); },
             {u"Adler, Anna"_s, u"Bauer, Bernd"_s}},
            // Anna turns 30 tomorrow, Bernd today.
            {"the age applies: 30 to 99",
             [](MarketingDialog& d) {
                 d.ageFromList()->setCurrentIndex(30);
                 d.applyAgeBox()->setChecked(true);
             },
             {u"Bauer, Bernd"_s}},
            {"no criterion: every contact",
             [](MarketingDialog& d) {
                 d.applyAgeBox()->setChecked(false);
                 d.applyMonthBox()->setChecked(false);
             },
             {u"Adler, Anna"_s, u"Bauer, Bernd"_s, u"Maier, Max"_s, u"Mann, Toni"_s}},
        };
        for (const Step& step : steps) {
            step.change(marketing);
            // After every change, each result is expected to be selected, so the take button takes
            // the whole list.
            EXPECT_EQ(shownResults(*marketing.results()), step.expected) << step.what;
            EXPECT_EQ(marketing.results()->selectedEntryIds().size(), step.expected.size())
                << step.what << ": every result is selected";
            EXPECT_EQ(marketing.results()->title(), u"Suchergebnis (%1)"_s.arg(step.expected.size())) << step.what;
        }
        // Becoming active again resets the lists only.
        marketing.ageFromList()->setCurrentIndex(20);
        // Sending the event directly runs the dialog's handler now, even if the platform never
        // activates the window.
        QEvent activation(QEvent::ActivationChange);
        marketing.activateWindow();
        QCoreApplication::sendEvent(&marketing, &activation);
        // Activation depends on the window system, so the reset lists are only checked when the
        // dialog really became active.
        if (marketing.isActiveWindow()) {
            EXPECT_EQ(marketing.ageFromList()->currentIndex(), 0);
            EXPECT_EQ(marketing.ageToList()->currentIndex(), 99);
            EXPECT_EQ(marketing.monthList()->currentIndex(), 0);
        }
        EXPECT_EQ(marketing.results()->model().resultCount(), 4) << "the results stay";
        seen = shownResults(*marketing.results());
        // All four are listed, but Toni has no mobile number, so three are taken and the status
        // panel reports the one left out.
        QTest::mouseClick(marketing.takeButton(), Qt::LeftButton);
    };
    window().commands()->action(Command::MarketingSelection)->trigger();
    EXPECT_EQ(recipients(), (QStringList {u"Adler, Anna"_s, u"Bauer, Bernd"_s, u"Maier, Max"_s}));
    EXPECT_EQ(window().statusPanels().panel(StatusPanelId::SendState).text,
              u"1 Kontakt ohne Mobilnummer wurde nicht übernommen"_s);

    // Recipients are listed again but not taken twice.
    work = [&](QDialog& dialog) {
        auto& marketing = static_cast<MarketingDialog&>(dialog);
        // Ticking female lists only Anna, who is already a recipient, so taking her leaves the
        // list unchanged.
        QTest::mouseClick(marketing.femaleBox(), Qt::LeftButton);
        seen = shownResults(*marketing.results());
        QTest::mouseClick(marketing.takeButton(), Qt::LeftButton);
    };
    // The button form of the command opens the marketing dialog again on the same window.
    window().commands()->action(Command::MarketingSelectionButton)->trigger();
    EXPECT_EQ(seen, QStringList {u"Adler, Anna"_s});
    EXPECT_EQ(recipients(), (QStringList {u"Adler, Anna"_s, u"Bauer, Bernd"_s, u"Maier, Max"_s}));
}

TEST_F(ContactSearchWindowTest, theReminderDialogListsTheComingDatesAndTakesTheChosenContacts)
{
    // Today is 16.12.2026: Bernd's birthday is today, Anna's tomorrow.
    QStringList lines;
    QString caption;
    bool enabledOnCategory = true;
    work = [&](QDialog& dialog) {
        auto& reminders = static_cast<ReminderDialog&>(dialog);
        EXPECT_EQ(reminders.windowTitle(), u" Erinnerungen"_s);
        QTreeWidget* tree = reminders.reminderTree();
        // Five categories are expected whether or not they hold entries; here only Heute and
        // Morgen have contacts under them.
        ASSERT_EQ(tree->topLevelItemCount(), 5);
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem* category = tree->topLevelItem(i);
            lines << category->text(0);
            for (int c = 0; c < category->childCount(); ++c)
                lines << u"  "_s + category->child(c)->text(0) + u" / "_s + category->child(c)->child(0)->text(0);
        }
        caption = reminders.group()->title();
        // The dialog opens with the Heute category current, which is why the take button is still
        // disabled when read next.
        EXPECT_EQ(tree->currentItem(), tree->topLevelItem(1)) << "\"Heute\" is selected";
        enabledOnCategory = reminders.takeButton()->isEnabled();
        // Clearing first drops the category line; then the first contact lines under Heute and
        // Morgen are selected.
        tree->clearSelection();
        tree->topLevelItem(1)->child(0)->setSelected(true);
        tree->topLevelItem(2)->child(0)->setSelected(true);
        ASSERT_TRUE(reminders.takeButton()->isEnabled());
        // A button that had the focus leaves "Abbrechen" the default.
        reminders.activateWindow();
        reminders.takeButton()->setFocus();
        // The default button changes through focus handling that arrives later, so the check waits
        // for it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return reminders.cancelButton()->isDefault(); }));
        QTest::mouseClick(reminders.takeButton(), Qt::LeftButton);
    };
    window().commands()->action(Command::RemindersButton)->trigger();

    EXPECT_EQ(lines, (QStringList {u"Gestern"_s, u"Heute"_s, u"  Bauer, Bernd / Geburtstag: 16.12.1996"_s, u"Morgen"_s,
                                   u"  Adler, Anna / Geburtstag: 17.12.1996"_s, u"die nächste Woche"_s,
                                   u"die nächsten 30 Tage"_s}));
    EXPECT_EQ(caption, u"Termine (2)"_s);
    EXPECT_FALSE(enabledOnCategory) << "a category line takes nothing";
    // Bernd comes before Anna, which is the order of the tree rather than of the names.
    EXPECT_EQ(recipients(), (QStringList {u"Bauer, Bernd"_s, u"Adler, Anna"_s}));
}

} // namespace

/*
 * Drives the saved distribution list menus of the main window: loading, saving, deleting and
 * naming lists, and how the menus' state follows the stored lists and the compose mode.
 * ListsWindow stores lists in the database before start() so the window finds them at startup. Its
 * helpers read the menu texts without access keys, find a list's menu entry by its id, and read
 * recipients and stored members as name|mobile lines. Each test stores lists, starts the window,
 * works the menus, and checks the recipients, the group box caption, the prompts and what is
 * stored.
 */
#include "common/ChildLookup.h"
#include "contacts/RecipientListModel.h"
#include "contacts/widgets/RecipientListView.h"
#include "database/Database.h"
#include "database/DatabaseTestKit.h"
#include "database/DistributionListStore.h"
#include "lists/DistributionLists.h"
#include "shell/AccessKeys.h"
#include "shell/AddressBookController.h"
#include "shell/DistributionListController.h"
#include "shell/MainCommands.h"
#include "shell/MainWindowFixture.h"

#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringBuilder>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Command = MainCommands::Command;
using Menu = MainCommands::Menu;

namespace {

struct ListsWindow : MainWindowFixture
{
    // Lists stored before the window starts, as an earlier run left them.
    void storeBeforeStart(const QString& name, int members)
    {
        // A separate Database on the fixture's paths writes the lists and is destroyed at the end
        // of the call, before the window starts.
        Database database(paths, log.sink(), prompts);
        ASSERT_TRUE(database.initialize(QString())) << database.lastError().toStdString();
        // A list without members is inserted through the store directly. It gives a named list
        // with zero members, which the menus are expected to leave out.
        if (members == 0) {
            ASSERT_TRUE(database.open());
            ASSERT_TRUE(DistributionListStore(database.connection()).insert(name));
            return;
        }
        QList<ContactEntryPtr> entries;
        // Members are numbered from 1, so a list "Kunden" with 2 members holds "Kunden 1|0171 1"
        // and "Kunden 2|0171 2".
        for (int i = 1; i <= members; ++i) {
            auto entry = std::make_shared<ContactEntry>();
            entry->setFileAs(name + u' ' + QString::number(i));
            entry->setMobile(u"0171 %1"_s.arg(i));
            entries << entry;
        }
        DistributionLists lists(database, {});
        ASSERT_EQ(lists.create(name, entries).status, NewListResult::Created);
    }

    MainCommands& commands() { return *window().commands(); }
    DistributionListController& controller() { return *window().distributionLists(); }
    RecipientListModel& recipients() { return window().recipientList(); }
    QString caption() { return child<QGroupBox>(window(), u"recipientsGroup"_s)->title(); }
    QMenu* loadMenu() { return commands().menu(Menu::LoadSavedList); }
    QMenu* deleteMenu() { return commands().menu(Menu::DeleteSavedList); }

    static QStringList texts(QMenu* menu)
    {
        QStringList result;
        // Access keys are stripped so the texts compare with what the user reads.
        for (QAction* action : menu->actions())
            result << withoutAccessKey(action->text());
        return result;
    }
    // The generated entry of the list with that name.
    QAction* entry(QMenu* menu, const QString& name)
    {
        // Matches through the list id kept in each action's data, since the entry texts carry a
        // number and a count besides the name. When the name is not stored or has no entry, a
        // failure is recorded and nullptr is returned.
        for (const DistributionListSummary& list : controller().lists().lists()) {
            if (list.name != name)
                continue;
            for (QAction* action : menu->actions()) {
                if (action->data().toInt() == list.id)
                    return action;
            }
        }
        ADD_FAILURE() << "no entry for " << name.toStdString();
        return nullptr;
    }
    QStringList shownRecipients()
    {
        QStringList result;
        for (const ContactEntryPtr& e : recipients().entries())
            result << (e->fileAs() % QLatin1Char('|') % e->mobile());
        return result;
    }
    QStringList storedMembers(const QString& name)
    {
        const std::optional<qint32> id = controller().lists().idByName(name);
        // A missing or zero id yields a single marker line instead of members, so a comparison
        // with expected members fails visibly.
        if (!id || *id == 0)
            return {u"(keine Liste)"_s};
        QStringList result;
        // A failed member read counts as no members.
        for (const ContactEntryPtr& e : controller().lists().members(*id).value_or(QList<ContactEntryPtr>()))
            result << (e->fileAs() % QLatin1Char('|') % e->mobile());
        return result;
    }
};

} // namespace

TEST(DistributionListMenus, startupOffersListsWithMembersInBothMenusAndTheModeDecidesTheirState)
{
    ListsWindow f;
    f.storeBeforeStart(u"Kunden"_s, 7);
    f.storeBeforeStart(u"Leer"_s, 0);
    f.start();

    // Only Kunden appears because Leer has no members. The entry shows its position and its member
    // count in two digits, so 7 becomes 07.
    EXPECT_EQ(f.texts(f.loadMenu()), QStringList {u"[01]  Kunden  (07 Empfänger)"_s});
    EXPECT_EQ(f.texts(f.deleteMenu()), QStringList {u"[01]  Kunden  (07 Empfänger)"_s});
    EXPECT_TRUE(f.loadMenu()->menuAction()->isEnabled());
    EXPECT_TRUE(f.deleteMenu()->menuAction()->isEnabled());
    // Opening the menus as the user does keeps what they offer.
    f.window().show();
    // Pops up the parent menu and both submenus and hides them again, as a user browsing would, to
    // show that opening them leaves the entries and their enabled state as they were.
    for (QMenu* opened : {qobject_cast<QMenu*>(f.deleteMenu()->parent()), f.deleteMenu(), f.loadMenu()}) {
        ASSERT_TRUE(opened);
        opened->popup(f.window().geometry().center());
        opened->hide();
    }
    EXPECT_TRUE(f.loadMenu()->menuAction()->isEnabled());
    EXPECT_TRUE(f.deleteMenu()->menuAction()->isEnabled()) << "and the entries take clicks";
    EXPECT_TRUE(f.deleteMenu()->isEnabled());

    // The first trigger switches to fax mode and the second switches back.
    f.commands().action(Command::ComposeModeButton)->trigger();
    EXPECT_FALSE(f.loadMenu()->menuAction()->isEnabled()) << "fax mode offers no saved lists";
    EXPECT_FALSE(f.deleteMenu()->menuAction()->isEnabled());
    f.commands().action(Command::ComposeModeButton)->trigger();
    EXPECT_TRUE(f.loadMenu()->menuAction()->isEnabled());
    EXPECT_TRUE(f.deleteMenu()->menuAction()->isEnabled());
}

TEST(DistributionListMenus, withoutListsBothMenusAreDisabled)
{
    ListsWindow f;
    f.storeBeforeStart(u"Leer"_s, 0);
    f.start();
    // A stored list without members gives no entries at all, and both menus are disabled.
    EXPECT_TRUE(f.loadMenu()->actions().isEmpty());
    EXPECT_FALSE(f.loadMenu()->menuAction()->isEnabled());
    EXPECT_FALSE(f.deleteMenu()->menuAction()->isEnabled());
}

TEST(DistributionListMenus, loadingReplacesTheRecipientsShowsTheNameAndTwiceGivesTheSame)
{
    ListsWindow f;
    f.storeBeforeStart(u"Kunden & Co"_s, 2);
    f.start();
    // A typed recipient present before loading shows that loading replaces the recipients rather
    // than adding to them.
    f.recipients().addTypedNumber(u"Vorher"_s, u"0999"_s);

    QAction* load = f.entry(f.loadMenu(), u"Kunden & Co"_s);
    ASSERT_TRUE(load);
    EXPECT_EQ(withoutAccessKey(load->text()), u"[01]  Kunden & Co  (02 Empfänger)"_s) << "the ampersand shows as typed";
    load->trigger();
    const QStringList loaded {u"Kunden & Co 1|0171 1"_s, u"Kunden & Co 2|0171 2"_s};
    EXPECT_EQ(f.shownRecipients(), loaded);
    // The caption doubles the ampersand so it shows as typed instead of marking an access key.
    EXPECT_EQ(f.caption(), u" Verteilerliste [Kunden && Co] "_s);
    EXPECT_TRUE(f.commands().action(Command::SaveList)->isEnabled());

    // Loading the same list again still gives two recipients, and it stays the loaded list.
    load->trigger();
    EXPECT_EQ(f.shownRecipients(), loaded) << "not twice as many";
    EXPECT_EQ(f.controller().lists().loadedListId(), f.controller().lists().lists().at(0).id);
}

TEST(DistributionListMenus, savingAfterLoadingOverwritesThatListInDisplayOrderWithoutAsking)
{
    ListsWindow f;
    f.storeBeforeStart(u"Kunden"_s, 2);
    f.storeBeforeStart(u"Team"_s, 1);
    f.start();
    // A runner that fails the test shows that no name dialog appears when a loaded list is saved.
    f.controller().setNewListRunner([](NewDistributionListDialog&) {
        ADD_FAILURE() << "a loaded list is saved without a name";
        return 0;
    });
    f.entry(f.loadMenu(), u"Kunden"_s)->trigger();
    f.recipients().addTypedNumber(u"Neu"_s, u"0160"_s);
    // Removing row 0 drops Kunden 1, leaving Kunden 2 followed by Neu, the order the save is
    // expected to store.
    f.recipients().removeRows({0});

    f.commands().action(Command::SaveList)->trigger();
    EXPECT_EQ(f.storedMembers(u"Kunden"_s), (QStringList {u"Kunden 2|0171 2"_s, u"Neu|0160"_s}));
    EXPECT_EQ(f.storedMembers(u"Team"_s), QStringList {u"Team 1|0171 1"_s});
    EXPECT_TRUE(f.prompts.questions.isEmpty());
    EXPECT_TRUE(f.prompts.errors.isEmpty()) << f.prompts.errors.join(u'\n').toStdString();
    // The load menu is rebuilt with Kunden's count after the save, still 02.
    EXPECT_TRUE(f.texts(f.loadMenu()).filter(u"Kunden  (02 Empfänger)"_s).size() == 1) << "the menus are read again";
}

TEST(DistributionListMenus, deletingAnotherListForgetsTheLoadedOneAndDeletingTheLoadedOneClearsTheRecipients)
{
    ListsWindow f;
    f.storeBeforeStart(u"Kunden"_s, 2);
    f.storeBeforeStart(u"Team"_s, 1);
    f.start();
    int askedForName = 0;
    // Returning 0 rejects the name dialog, so the later save stores nothing new.
    f.controller().setNewListRunner([&](NewDistributionListDialog&) {
        ++askedForName;
        return 0;
    });
    f.entry(f.loadMenu(), u"Kunden"_s)->trigger();

    // The first deletion is declined at the confirmation, which must leave both lists.
    f.prompts.confirmAnswer = false;
    f.entry(f.deleteMenu(), u"Team"_s)->trigger();
    EXPECT_EQ(f.prompts.questions, QStringList {u"Wollen Sie diese Verteilerliste wirklich löschen ?"_s});
    EXPECT_EQ(f.texts(f.loadMenu()).size(), 2) << "Cancel deletes nothing";

    f.prompts.confirmAnswer = true;
    f.entry(f.deleteMenu(), u"Team"_s)->trigger();
    EXPECT_EQ(f.texts(f.loadMenu()), QStringList {u"[01]  Kunden  (02 Empfänger)"_s});
    // Deleting another list clears the loaded id, while the recipients and the caption stay.
    EXPECT_EQ(f.recipients().count(), 2) << "the recipients of the loaded list stay";
    EXPECT_EQ(f.caption(), u" Verteilerliste [Kunden] "_s);
    EXPECT_EQ(f.controller().lists().loadedListId(), 0);
    f.commands().action(Command::SaveList)->trigger();
    EXPECT_EQ(askedForName, 1) << "the next save asks for a new name";
    EXPECT_EQ(f.storedMembers(u"Kunden"_s).size(), 2);

    // Loading Kunden again and then deleting it empties the recipients, resets the caption and
    // leaves no list, so both menus become disabled.
    f.entry(f.loadMenu(), u"Kunden"_s)->trigger();
    f.entry(f.deleteMenu(), u"Kunden"_s)->trigger();
    EXPECT_TRUE(f.recipients().isEmpty());
    EXPECT_EQ(f.caption().trimmed(), u"Verteilerliste"_s);
    EXPECT_TRUE(f.loadMenu()->actions().isEmpty());
    EXPECT_FALSE(f.loadMenu()->menuAction()->isEnabled());
    EXPECT_FALSE(f.deleteMenu()->menuAction()->isEnabled());
    EXPECT_TRUE(f.prompts.errors.isEmpty()) << f.prompts.errors.join(u'\n').toStdString();
}

TEST(DistributionListMenus, newListDialogRefusesEmptyAndTakenNamesAndStaysOpen)
{
    ListsWindow f;
    f.storeBeforeStart(u"Ärzte"_s, 1);
    f.start();
    f.recipients().addTypedNumber(u"Anna"_s, u"0171 1"_s);
    f.recipients().addTypedNumber(u"Bert"_s, u"0171 2"_s);
    QStringList shownErrors;
    bool ran = false;
    f.controller().setNewListRunner([&](NewDistributionListDialog& dialog) {
        ran = true;
        EXPECT_EQ(dialog.windowTitle(), u"Verteilerliste erfassen"_s);
        QSignalSpy finished(&dialog, &QDialog::finished);
        auto* name = child<QLineEdit>(dialog, u"nameEdit"_s);
        auto* ok = child<QPushButton>(dialog, u"okButton"_s);
        // Three names are refused: only spaces, a name that equals Ärzte except for case, and 41
        // characters, one over the limit. An empty finished spy shows the dialog stayed open after
        // each click.
        for (const QString& refused : {u"   "_s, u"ärzte"_s, QString(41, u'n')}) {
            name->setText(refused);
            ok->click();
            EXPECT_TRUE(finished.isEmpty()) << refused.toStdString();
            EXPECT_TRUE(ok->isEnabled());
        }
        shownErrors = f.prompts.errors;
        // Quotes and an emoji check that the name is stored exactly as given.
        name->setText(u"Neue \"Liste\" 😀"_s);
        ok->click();
        EXPECT_EQ(finished.size(), 1);
        // Returning the dialog's result, accepted after the click, lets the controller go on to
        // save.
        return dialog.result();
    });

    f.commands().action(Command::SaveList)->trigger();
    ASSERT_TRUE(ran);
    ASSERT_EQ(shownErrors.size(), 3);
    EXPECT_EQ(shownErrors[0], u"Sie haben keine Bezeichnung für die Verteilerliste angegeben"_s);
    EXPECT_EQ(shownErrors[1], u"Diese Bezeichnung existiert bereits.\n\rGeben Sie bitte eine neue Bezeichnung ein"_s);
    EXPECT_TRUE(shownErrors[2].contains(u"höchstens 40 Zeichen"_s)) << shownErrors[2].toStdString();
    EXPECT_EQ(f.storedMembers(u"Neue \"Liste\" 😀"_s), (QStringList {u"Anna|0171 1"_s, u"Bert|0171 2"_s}));
    EXPECT_EQ(f.texts(f.loadMenu()).size(), 2) << "the menus are read again";
    EXPECT_EQ(f.controller().lists().loadedListId(), 0) << "the new list does not become the loaded one";
    EXPECT_EQ(f.caption().trimmed(), u"Verteilerliste"_s);
}

TEST(DistributionListMenus, aRefusedSaveKeepsTheMembersSavedBeforeAndSaysWhy)
{
    ListsWindow f;
    f.storeBeforeStart(u"Kunden"_s, 2);
    f.start();
    f.entry(f.loadMenu(), u"Kunden"_s)->trigger();
    f.recipients().addTypedNumber(u"Neu"_s, u"0160"_s);
    {
        // The database refuses the new member, as a full disk would.
        FileProbe probe(f.window().database()->filePath());
        // The trigger aborts only the insert of the new member's number 0160, so the save fails
        // part way. The probe's scope ends before the save, which releases its connection.
        ASSERT_TRUE(probe.connection().execNative(u"CREATE TRIGGER refuse BEFORE INSERT ON verteilerlistedaten "
                                                  u"WHEN NEW.phone = '0160' BEGIN SELECT RAISE(ABORT, 'voll'); END"_s));
    }

    f.commands().action(Command::SaveList)->trigger();
    ASSERT_EQ(f.prompts.errors.size(), 1);
    EXPECT_TRUE(f.prompts.errors[0].startsWith(u"Die Verteilerliste konnte nicht gespeichert werden."_s))
        << f.prompts.errors[0].toStdString();
    // The stored members are unchanged, so nothing of the failed save is kept.
    EXPECT_EQ(f.storedMembers(u"Kunden"_s), (QStringList {u"Kunden 1|0171 1"_s, u"Kunden 2|0171 2"_s}));
    EXPECT_EQ(f.texts(f.loadMenu()), QStringList {u"[01]  Kunden  (02 Empfänger)"_s});
    EXPECT_EQ(f.recipients().count(), 3) << "the recipients stay for another try";
    // The list stays loaded, so another save would again overwrite Kunden.
    EXPECT_GT(f.controller().lists().loadedListId(), 0);
}

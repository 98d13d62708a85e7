/*
 * Tests AddressBookController with its contact tree and recipient list views. Most tests use a
 * bare QMainWindow built by AddressBookFixture; two use a full main window. The fixture fills the
 * tree model with two source roots, nested folders and contacts whose mobile and fax numbers
 * differ, so SMS and fax modes show different rows. Tests act as a user would, through button
 * clicks, double clicks, context-menu and key events, and drops built from the model's own mime
 * data. They then read recipient names, node images, command states and focus order. Dialog
 * runners, a contact reader and signal spies stand in for dialogs and external contact reading.
 */
#include "common/ChildLookup.h"
#include "common/ContactFixtures.h"
#include "common/QtPrinters.h"
#include "contacts/ContactSourceSetting.h"
#include "contacts/widgets/ContactTreeView.h"
#include "contacts/widgets/RecipientListView.h"
#include "shell/AddressBookController.h"
#include "shell/MainCommands.h"
#include "shell/MainWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

using namespace Qt::StringLiterals;

namespace {

// The address book part of a main window, without the rest of it.
//
// Outlook
//   Kunden
//     Meier, Anna     0171 / 0611
//     Schulz, Bernd   0172 / -
//     Archiv
//       Alt, Carla    0173 / 0612
//       Berg, Dora    -    / 0613
// eigene Kontaktdaten
//   Freunde (group 7)
//     Zander, Ute     0174 / -
struct AddressBookFixture
{
    AddressBookFixture()
    {
        // The group boxes and buttons are created on the window before the controller, which is
        // built from widgets and commands and provides the tree and list views.
        widgets.contactsGroup = new QGroupBox(u"SMS-Kontakte"_s, &window);
        widgets.recipientsGroup = new QGroupBox(u"Verteilerliste"_s, &window);
        widgets.addAllButton = new QToolButton(&window);
        widgets.addButton = new QToolButton(&window);
        widgets.removeButton = new QToolButton(&window);
        widgets.removeAllButton = new QToolButton(&window);
        controller = std::make_unique<AddressBookController>(widgets, commands);
        // Fixed sizes give the views room for every row, so visualRect and the click positions
        // used below land on real items.
        tree().resize(300, 400);
        list().resize(320, 300);
        widgets.contactsGroup->resize(320, 420);
        widgets.recipientsGroup->move(330, 0);
        widgets.recipientsGroup->resize(340, 320);
        window.resize(700, 500);

        // Builds the tree drawn in the comment above; tests use the kept node pointers to find
        // indexes and click points.
        ContactTreeModel& m = controller->contactTree();
        outlook = m.addSourceRoot(folderEntry(u"Outlook"_s, ContactSource::Outlook));
        kunden = m.addFolder(outlook, folderEntry(u"Kunden"_s, ContactSource::Outlook));
        meier = m.addContact(kunden, contactEntry(1, u"Meier, Anna"_s, u"0171"_s, u"0611"_s, ContactSource::Outlook));
        schulz = m.addContact(kunden, contactEntry(2, u"Schulz, Bernd"_s, u"0172"_s, {}, ContactSource::Outlook));
        archiv = m.addFolder(kunden, folderEntry(u"Archiv"_s, ContactSource::Outlook));
        alt = m.addContact(archiv, contactEntry(3, u"Alt, Carla"_s, u"0173"_s, u"0612"_s, ContactSource::Outlook));
        berg = m.addContact(archiv, contactEntry(4, u"Berg, Dora"_s, {}, u"0613"_s, ContactSource::Outlook));
        own = m.addSourceRoot(folderEntry(u"eigene Kontaktdaten"_s, ContactSource::OwnContacts));
        // 7 is the group id the drop test later expects in copyToFolderRequested.
        freunde = m.addFolder(own, ownFolderEntry(u"Freunde"_s, ContactSource::OwnContacts, 7));
        zander = m.addContact(freunde, contactEntry(5, u"Zander, Ute"_s, u"0174"_s, {}, ContactSource::OwnContacts));
        // SMS mode is set before showing, so rows are filtered by mobile number from the start and
        // Berg stays hidden.
        controller->setComposeMode(ComposeMode::Sms);
        window.show();
        // Expanding after show makes every visible contact reachable by position.
        tree().expandAll();
    }

    ContactTreeView& tree() { return *controller->contactTreeView(); }
    RecipientListView& list() { return *controller->recipientListView(); }
    RecipientListModel& recipients() { return controller->recipientList(); }
    ContactTreeModel& model() { return controller->contactTree(); }
    QModelIndex at(const ContactNode* node) { return model().modelIndex(node); }
    // Centre of the node's row in viewport coordinates, where the mouse events are sent.
    QPoint centre(const ContactNode* node) { return tree().visualRect(at(node)).center(); }

    void selectInTree(const ContactNode* node)
    {
        // A null node clears the selection, used as the "nothing" case of the context-menu test.
        if (!node) {
            tree().clearSelection();
            return;
        }
        tree().selectionModel()->select(at(node), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    void selectInList(const QList<int>& rows)
    {
        // Clearing first means the selection ends up holding exactly the given rows.
        list().clearSelection();
        for (int row : rows)
            list().selectionModel()->select(list().model()->index(row, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    QStringList names()
    {
        QStringList result;
        // Names come back in list order, which is the order recipients were added unless a sort
        // was applied.
        for (const ContactEntryPtr& e : recipients().entries())
            result << e->fileAs().toString();
        return result;
    }
    void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    QMainWindow window;
    MainCommands commands {&window};
    AddressBookWidgets widgets;
    std::unique_ptr<AddressBookController> controller;
    ContactNode *outlook, *kunden, *meier, *schulz, *archiv, *alt, *berg, *own, *freunde, *zander;
};

// Drops content on a view's viewport as a drag would end.
bool dropOn(QAbstractItemView& view, const QMimeData* data, const QPoint& at)
{
    // Enter, move and drop are sent in the order a real drag produces; only the drop's acceptance
    // is returned.
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(view.viewport(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction, data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(view.viewport(), &move);
    QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(view.viewport(), &drop);
    return drop.isAccepted();
}

// A double click as the platform delivers it: press and release, then the
// double-click event.
void doubleClick(QWidget* widget, const QPoint& pos, Qt::KeyboardModifiers modifiers = {})
{
    QTest::mouseClick(widget, Qt::LeftButton, modifiers, pos);
    QTest::mouseDClick(widget, Qt::LeftButton, modifiers, pos);
}

} // namespace

TEST(AddressBook, takeButtonTakesAFolderWithSubfoldersOnceAndRemovedContactsCanReturn)
{
    AddressBookFixture f;
    // Kunden includes its subfolder Archiv: the add button takes Meier, Schulz and Alt.
    f.selectInTree(f.kunden);
    f.click(f.widgets.addButton);
    const QStringList all = {u"Meier, Anna"_s, u"Schulz, Bernd"_s, u"Alt, Carla"_s};
    EXPECT_EQ(f.names(), all) << "Berg has no mobile number and stays hidden";
    // Taken contacts show the Recipient image in the tree and return to Contact once removed.
    for (const ContactNode* n : {f.meier, f.schulz, f.alt})
        EXPECT_EQ(f.at(n).data(ContactTreeModel::ImageRole).toInt(), int(ContactImage::Recipient));

    // With Kunden still selected, add-all and then adding Alt again must not duplicate anyone.
    f.click(f.widgets.addAllButton);
    f.selectInTree(f.alt);
    f.click(f.widgets.addButton);
    EXPECT_EQ(f.names(), all) << "no contact enters twice";

    // Row 0 is Meier, the first one taken.
    f.selectInList({0});
    f.click(f.widgets.removeButton);
    EXPECT_EQ(f.names(), (QStringList {u"Schulz, Bernd"_s, u"Alt, Carla"_s}));
    EXPECT_EQ(f.at(f.meier).data(ContactTreeModel::ImageRole).toInt(), int(ContactImage::Contact));

    f.selectInTree(f.outlook);
    f.click(f.widgets.addAllButton);
    // Adding from the root brings Meier back at the end, after the recipients still present.
    EXPECT_EQ(f.names(), (QStringList {u"Schulz, Bernd"_s, u"Alt, Carla"_s, u"Meier, Anna"_s}));

    f.click(f.widgets.removeAllButton);
    EXPECT_TRUE(f.recipients().isEmpty());
    for (const ContactNode* n : {f.meier, f.schulz, f.alt})
        EXPECT_FALSE(f.recipients().isRecipient(*n->entry));
    // An empty list gives the group title surrounding spaces; a non-empty one has none, as the
    // main-window test also expects.
    EXPECT_EQ(f.widgets.recipientsGroup->title(), u" Verteilerliste "_s);
    // Every command that needs recipients is disabled once the list is empty.
    for (QAction* a :
         {f.commands.action(MainCommands::Command::ClearRecipients),
          f.commands.action(MainCommands::Command::EmptyRecipientList),
          f.commands.action(MainCommands::Command::RemoveRecipient), f.commands.action(MainCommands::Command::SaveList),
          f.commands.action(MainCommands::Command::SendMessage)})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    EXPECT_FALSE(f.widgets.removeAllButton->isEnabled());
}

TEST(AddressBook, doubleClickTakesAContactOnceAndOnlyOpensFolders)
{
    AddressBookFixture f;
    // Zander is the only contact of the second root, so the first double click takes exactly one
    // recipient.
    doubleClick(f.tree().viewport(), f.centre(f.zander));
    EXPECT_EQ(f.names(), QStringList {u"Zander, Ute"_s});
    doubleClick(f.tree().viewport(), f.centre(f.zander));
    EXPECT_EQ(f.names(), QStringList {u"Zander, Ute"_s}) << "a taken contact is not taken again";

    // The folder is collapsed first so the double click can be seen to open it.
    f.tree().collapse(f.at(f.archiv));
    doubleClick(f.tree().viewport(), f.centre(f.archiv));
    EXPECT_TRUE(f.tree().isExpanded(f.at(f.archiv)));
    EXPECT_EQ(f.names(), QStringList {u"Zander, Ute"_s}) << "a folder is only opened";

    // A double click in the list removes every selected recipient.
    f.selectInTree(f.kunden);
    f.click(f.widgets.addButton);
    ASSERT_EQ(f.recipients().count(), 4);
    // After Kunden is added, the rows are 0 Zander, 1 Meier, 2 Schulz, 3 Alt; selecting 0 and 2
    // and Ctrl-double-clicking 3 removes all but Meier.
    f.selectInList({0, 2});
    // Ctrl adds the double-clicked row to the selection.
    doubleClick(f.list().viewport(), f.list().visualRect(f.list().model()->index(3, 0)).center(), Qt::ControlModifier);
    EXPECT_EQ(f.names(), QStringList {u"Meier, Anna"_s});
    EXPECT_FALSE(f.recipients().isRecipient(*f.zander->entry));
}

TEST(AddressBook, contextMenuEntriesFollowTheSelectedNode)
{
    AddressBookFixture f;
    MainCommands& c = f.commands;
    // Columns: sort up, sort down, synchronise (enabled); separator, new,
    // edit, delete own contact, new, rename, delete folder (visible).
    const struct
    {
        const char* what;
        ContactNode* node;
        bool sort, refresh;
        bool line, contactNew, contactEdit, contactDelete, folderNew, folderEdit, folderDelete;
    } cases[] = {
        {"nothing", nullptr, false, false, false, false, false, false, false, false, false},
        {"Outlook root", f.outlook, false, true, false, false, false, false, false, false, false},
        {"Outlook folder", f.kunden, true, false, false, false, false, false, false, false, false},
        {"Outlook contact", f.meier, false, false, false, false, false, false, false, false, false},
        {"own root", f.own, true, true, false, true, false, false, true, false, false},
        {"own folder", f.freunde, true, false, false, true, false, false, false, true, true},
        {"own contact", f.zander, false, false, true, false, true, true, false, false, false},
    };
    // Each case selects its node, opens the tree menu by keyboard event, closes it, and then reads
    // the action states the test expects for that node.
    for (const auto& k : cases) {
        f.selectInTree(k.node);
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                f.tree().viewport()->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(f.tree().viewport(), &event);
        EXPECT_TRUE(c.menu(MainCommands::Menu::ContactTree)->isVisible()) << k.what;
        c.menu(MainCommands::Menu::ContactTree)->close();
        EXPECT_EQ(c.action(MainCommands::Command::SortAscending)->isEnabled(), k.sort) << k.what;
        EXPECT_EQ(c.action(MainCommands::Command::SortDescending)->isEnabled(), k.sort) << k.what;
        EXPECT_EQ(c.action(MainCommands::Command::SynchronizeContacts)->isEnabled(), k.refresh) << k.what;
        // Search stays enabled for every node, including when nothing is selected.
        EXPECT_TRUE(c.action(MainCommands::Command::SearchContactInTree)->isEnabled()) << k.what;
        EXPECT_EQ(c.action(MainCommands::Command::OwnContactSeparator)->isVisible(), k.line) << k.what;
        EXPECT_EQ(c.action(MainCommands::Command::NewContactInTree)->isVisible(), k.contactNew) << k.what;
        EXPECT_EQ(c.action(MainCommands::Command::EditOwnContact)->isVisible(), k.contactEdit) << k.what;
        EXPECT_EQ(c.action(MainCommands::Command::DeleteOwnContact)->isVisible(), k.contactDelete) << k.what;
        // The folder separator is hidden in every case.
        EXPECT_FALSE(c.action(MainCommands::Command::FolderSeparator)->isVisible()) << k.what;
        EXPECT_EQ(c.action(MainCommands::Command::NewFolder)->isVisible(), k.folderNew) << k.what;
        EXPECT_EQ(c.action(MainCommands::Command::RenameFolder)->isVisible(), k.folderEdit) << k.what;
        EXPECT_EQ(c.action(MainCommands::Command::DeleteFolder)->isVisible(), k.folderDelete) << k.what;
    }
}

TEST(AddressBook, sortEntriesOrderTheChildrenOfTheSelectedFolder)
{
    AddressBookFixture f;
    f.selectInTree(f.kunden);
    // Reads Kunden's displayed child texts; a folder's text includes the count of its visible
    // contacts.
    const auto childTexts = [&] {
        QStringList texts;
        const QModelIndex parent = f.at(f.kunden);
        for (int row = 0; row < f.tree().model()->rowCount(parent); ++row)
            texts << f.tree().model()->index(row, 0, parent).data().toString();
        return texts;
    };
    // Descending gives Schulz, Meier, Archiv; ascending reverses it, so the folder sorts among the
    // contacts by its text.
    f.commands.action(MainCommands::Command::SortDescending)->trigger();
    EXPECT_EQ(childTexts(), (QStringList {u"Schulz, Bernd"_s, u"Meier, Anna"_s, u"Archiv (1 Einträge)"_s}));
    f.commands.action(MainCommands::Command::SortAscending)->trigger();
    EXPECT_EQ(childTexts(), (QStringList {u"Archiv (1 Einträge)"_s, u"Meier, Anna"_s, u"Schulz, Bernd"_s}));
}

TEST(AddressBook, headerClicksSortByTheClickedColumnInBothDirections)
{
    // A fresh fixture per mode keeps the recipients of one run out of the next.
    for (ComposeMode mode : {ComposeMode::Sms, ComposeMode::Fax}) {
        AddressBookFixture f;
        f.controller->setComposeMode(mode);
        RecipientListModel& r = f.recipients();
        // Names and numbers in opposite orders, so the column decides.
        r.addTypedNumber(u"b"_s, u"03"_s);
        // Names b, C, a against numbers 03, 01, 02: sorting by number gives C, a, b, which differs
        // from the name order a, b, C.
        r.addTypedNumber(u"C"_s, u"01"_s);
        r.addTypedNumber(u"a"_s, u"02"_s);
        QHeaderView* header = f.list().header();
        const auto clickHeader = [&](int section) {
            // Clicks 10 pixels into the section, halfway down the header.
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(section) + 10, header->height() / 2));
        };
        const auto column = [&](int c) {
            QStringList values;
            for (int row = 0; row < f.list().model()->rowCount(); ++row)
                values << f.list().model()->index(row, c).data().toString();
            return values;
        };
        clickHeader(RecipientListModel::NumberColumn);
        EXPECT_EQ(column(1), (QStringList {u"01"_s, u"02"_s, u"03"_s})) << (mode == ComposeMode::Fax ? "fax" : "sms");
        EXPECT_EQ(header->sortIndicatorSection(), RecipientListModel::NumberColumn);
        EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
        // A second click on the same section reverses the order; a click on another section starts
        // ascending again.
        clickHeader(RecipientListModel::NumberColumn);
        EXPECT_EQ(column(1), (QStringList {u"03"_s, u"02"_s, u"01"_s})) << (mode == ComposeMode::Fax ? "fax" : "sms");
        EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
        clickHeader(RecipientListModel::NameColumn);
        EXPECT_EQ(column(0), (QStringList {u"a"_s, u"b"_s, u"C"_s})) << "case is ignored";
        EXPECT_EQ(header->sortIndicatorSection(), RecipientListModel::NameColumn);
        EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    }
}

TEST(AddressBook, faxModeShowsOnlyContactsWithAFaxNumber)
{
    AddressBookFixture f;
    const auto shown = [&](const ContactNode* folderNode) {
        QStringList texts;
        const QModelIndex parent = f.at(folderNode);
        for (int row = 0; row < f.tree().model()->rowCount(parent); ++row)
            texts << f.tree().model()->index(row, 0, parent).data().toString();
        return texts;
    };
    EXPECT_EQ(shown(f.kunden), (QStringList {u"Meier, Anna"_s, u"Schulz, Bernd"_s, u"Archiv (1 Einträge)"_s}));

    f.controller->setComposeMode(ComposeMode::Fax);
    // In fax mode Schulz has no fax number and disappears, while Archiv now counts both Alt and
    // Berg; Freunde's only contact has no fax.
    EXPECT_EQ(shown(f.kunden), (QStringList {u"Meier, Anna"_s, u"Archiv (2 Einträge)"_s}));
    EXPECT_EQ(shown(f.freunde), QStringList {});
    EXPECT_EQ(f.at(f.freunde).data().toString(), u"Freunde"_s) << "no visible contact, no count";
    f.selectInTree(f.kunden);
    f.click(f.widgets.addButton);
    // Adding Kunden in fax mode takes Meier, Alt and Berg, including Berg, who was hidden in SMS
    // mode.
    EXPECT_EQ(f.names(), (QStringList {u"Meier, Anna"_s, u"Alt, Carla"_s, u"Berg, Dora"_s}));
    EXPECT_EQ(f.list().model()->index(2, 1).data().toString(), u"0613"_s) << "the fax number is shown";

    f.controller->setComposeMode(ComposeMode::Sms);
    EXPECT_TRUE(f.recipients().isEmpty()) << "recipients of the other mode leave the list";
    // Back in SMS mode the filter applies again: Zander reappears and Archiv loses Berg.
    EXPECT_EQ(shown(f.freunde), QStringList {u"Zander, Ute"_s});
    EXPECT_EQ(shown(f.archiv), QStringList {u"Alt, Carla"_s});
}

TEST(AddressBook, dragFromTreeToListTakesAndDragBackRemoves)
{
    AddressBookFixture f;
    f.selectInTree(f.archiv);
    // The tree's own model builds the mime data from the selected rows; the unique_ptr owns and
    // deletes it.
    std::unique_ptr<QMimeData> fromTree(f.model().mimeData(f.tree().selectionModel()->selectedRows()));
    ASSERT_TRUE(fromTree);
    EXPECT_TRUE(dropOn(f.list(), fromTree.get(), QPoint(10, 10)));
    EXPECT_EQ(f.names(), QStringList {u"Alt, Carla"_s});

    f.selectInTree(f.kunden);
    std::unique_ptr<QMimeData> folderDrag(f.model().mimeData(f.tree().selectionModel()->selectedRows()));
    // A folder drag takes Kunden's contacts, subfolder included; Alt, already present, is not
    // added again.
    EXPECT_TRUE(dropOn(f.list(), folderDrag.get(), QPoint(10, 10)));
    EXPECT_EQ(f.names(), (QStringList {u"Alt, Carla"_s, u"Meier, Anna"_s, u"Schulz, Bernd"_s}));

    // A recipient drag dropped on the list itself does nothing.
    f.selectInList({0});
    std::unique_ptr<QMimeData> fromList(f.list().selectionMimeData());
    ASSERT_TRUE(fromList);
    EXPECT_FALSE(dropOn(f.list(), fromList.get(), QPoint(10, 10)));
    EXPECT_EQ(f.recipients().count(), 3);

    f.selectInList({0, 2});
    fromList.reset(f.list().selectionMimeData());
    // Rows 0 and 2 are Alt and Schulz; dropping them on the tree removes both and leaves Meier.
    EXPECT_TRUE(dropOn(f.tree(), fromList.get(), f.centre(f.meier)));
    EXPECT_EQ(f.names(), QStringList {u"Meier, Anna"_s});
    EXPECT_FALSE(f.recipients().isRecipient(*f.alt->entry));
    EXPECT_FALSE(f.recipients().isRecipient(*f.schulz->entry));

    f.list().clearSelection();
    EXPECT_EQ(f.list().selectionMimeData(), nullptr) << "nothing selected, nothing to drag";
}

TEST(AddressBook, dropOnAnOwnFolderAsksToCopyThere)
{
    AddressBookFixture f;
    QSignalSpy copy(f.controller.get(), &AddressBookController::copyToFolderRequested);
    f.selectInTree(f.kunden);
    std::unique_ptr<QMimeData> drag(f.model().mimeData(f.tree().selectionModel()->selectedRows()));
    // Archiv belongs to the first root, where the test expects the drop to be refused; on the own
    // folder Freunde it is accepted and requests a copy with group id 7.
    EXPECT_FALSE(dropOn(f.tree(), drag.get(), f.centre(f.archiv)));
    EXPECT_TRUE(dropOn(f.tree(), drag.get(), f.centre(f.freunde)));
    ASSERT_EQ(copy.count(), 1);
    EXPECT_EQ(copy.at(0).at(0).toInt(), 7);
    EXPECT_TRUE(f.recipients().isEmpty()) << "copying takes nobody into the list";
}

TEST(AddressBook, manualEntryFromMenuToolButtonAndListMenu)
{
    AddressBookFixture f;
    QString number = u"01701234"_s;
    bool accept = true;
    QString shownLabel;
    // The runner fills the name and number fields by object name and returns the result the test
    // chose, recording the title shown.
    f.controller->setManualEntryRunner([&](ManualEntryDialog& dialog) {
        shownLabel = dialog.windowTitle();
        child<QLineEdit>(dialog, u"nameEdit"_s)->setText(u"Kunde"_s);
        child<QLineEdit>(dialog, u"numberEdit"_s)->setText(number);
        return accept ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });

    f.commands.action(MainCommands::Command::EnterNumber)->trigger();
    EXPECT_EQ(f.names(), QStringList {u"Kunde"_s});
    EXPECT_EQ(shownLabel, u"Telefonnummer eingeben"_s);
    EXPECT_TRUE(f.commands.action(MainCommands::Command::ClearRecipients)->isEnabled());
    EXPECT_TRUE(f.widgets.removeAllButton->isEnabled());

    f.commands.action(MainCommands::Command::EnterNumberButton)->trigger();
    // The same number again leaves the list at one entry.
    EXPECT_EQ(f.recipients().count(), 1) << "the same number is not added twice";

    number = u"Zentrale"_s;
    f.commands.action(MainCommands::Command::EnterNumberButton)->trigger();
    EXPECT_EQ(f.recipients().count(), 1) << "letters never reach the number field: nothing to add";

    number = u"0170999"_s;
    accept = false;
    f.commands.action(MainCommands::Command::EnterNumber)->trigger();
    EXPECT_EQ(f.recipients().count(), 1) << "cancel adds nothing";

    // The list's context menu offers the same EnterNumber action as the main menu.
    EXPECT_TRUE(f.commands.menu(MainCommands::Menu::RecipientList)
                    ->actions()
                    .contains(f.commands.action(MainCommands::Command::EnterNumber)));
    accept = true;
    f.commands.action(MainCommands::Command::EmptyRecipientList)->trigger();
    EXPECT_TRUE(f.recipients().isEmpty());
    // In fax mode the dialog title changes and the typed number is stored as the entry's business
    // fax.
    f.controller->setComposeMode(ComposeMode::Fax);
    f.commands.action(MainCommands::Command::EnterNumber)->trigger();
    EXPECT_EQ(shownLabel, u"Telefaxnummer eingeben"_s);
    ASSERT_EQ(f.recipients().count(), 1);
    EXPECT_EQ(f.recipients().entryAt(0)->businessFax(), u"0170999"_s);
}

TEST(AddressBook, commandStatesFollowTheListAndBothSelections)
{
    AddressBookFixture f;
    MainCommands& c = f.commands;
    // Two typed recipients and no selection: removing all is possible, removing one is not.
    f.recipients().addTypedNumber(u"a"_s, u"01"_s);
    f.recipients().addTypedNumber(u"b"_s, u"02"_s);
    f.list().clearSelection();
    EXPECT_FALSE(f.widgets.removeButton->isEnabled());
    EXPECT_FALSE(c.action(MainCommands::Command::RemoveRecipient)->isEnabled());
    EXPECT_TRUE(f.widgets.removeAllButton->isEnabled());
    EXPECT_TRUE(c.action(MainCommands::Command::ClearRecipients)->isEnabled());
    EXPECT_TRUE(c.action(MainCommands::Command::EmptyRecipientList)->isEnabled());
    EXPECT_TRUE(c.action(MainCommands::Command::SaveList)->isEnabled());
    EXPECT_TRUE(c.menu(MainCommands::Menu::DeleteSavedList)->menuAction()->isEnabled());

    f.selectInList({1});
    EXPECT_TRUE(f.widgets.removeButton->isEnabled());
    EXPECT_TRUE(c.action(MainCommands::Command::RemoveRecipient)->isEnabled());
    f.selectInList({0, 1});
    EXPECT_FALSE(f.widgets.removeButton->isEnabled()) << "\"<\" removes one recipient only";

    f.selectInList({1});
    c.action(MainCommands::Command::RemoveRecipient)->trigger();
    EXPECT_EQ(f.names(), QStringList {u"a"_s});

    // With an own folder selected, a new own contact is offered; with a contact of the other
    // source selected, it is not.
    f.selectInTree(f.freunde);
    EXPECT_TRUE(c.action(MainCommands::Command::NewOwnContactButton)->isEnabled());
    EXPECT_TRUE(c.action(MainCommands::Command::NewOwnContact)->isVisible());
    EXPECT_TRUE(f.widgets.addButton->isEnabled());
    f.selectInTree(f.meier);
    EXPECT_FALSE(c.action(MainCommands::Command::NewOwnContactButton)->isEnabled());
    EXPECT_FALSE(c.action(MainCommands::Command::NewOwnContact)->isVisible());

    // In fax mode the list cannot be saved or cleared from the main menu.
    f.controller->setComposeMode(ComposeMode::Fax);
    // A typed fax number keeps the list non-empty, so the disabled states come from fax mode, not
    // from an empty list.
    f.recipients().addTypedNumber(u"f"_s, u"0611"_s);
    EXPECT_FALSE(c.action(MainCommands::Command::ClearRecipients)->isEnabled());
    EXPECT_FALSE(c.action(MainCommands::Command::SaveList)->isEnabled());
    EXPECT_TRUE(c.action(MainCommands::Command::EmptyRecipientList)->isEnabled());
    EXPECT_TRUE(f.widgets.removeAllButton->isEnabled());
}

TEST(AddressBook, synchronisingTheOutlookRootEmptiesTheListAndRereads)
{
    AddressBookFixture f;
    f.selectInTree(f.kunden);
    f.click(f.widgets.addButton);
    ASSERT_FALSE(f.recipients().isEmpty());

    // Without a reader the root stays: nothing could bring it back.
    f.selectInTree(f.outlook);
    f.commands.action(MainCommands::Command::SynchronizeContacts)->trigger();
    // Synchronising empties the recipient list even when no reader is set.
    EXPECT_TRUE(f.recipients().isEmpty());
    EXPECT_EQ(f.model().topLevelRoot(ContactSource::Outlook), f.outlook);

    int reads = 0;
    // The reader adds a fresh root with one contact that has only a fax number.
    f.controller->setOutlookReader([&] {
        ++reads;
        ContactNode* root = f.model().addSourceRoot(folderEntry(u"Outlook"_s, ContactSource::Outlook));
        f.model().addContact(root, contactEntry(9, u"Neu, Nina"_s, {}, u"0619"_s, ContactSource::Outlook));
    });
    f.selectInTree(f.outlook);
    f.commands.action(MainCommands::Command::SynchronizeContacts)->trigger();
    EXPECT_EQ(reads, 1);
    ContactNode* reread = f.model().topLevelRoot(ContactSource::Outlook);
    ASSERT_NE(reread, nullptr);
    // In SMS mode that contact is filtered out, so the new root shows no rows.
    EXPECT_EQ(f.model().rowCount(f.at(reread)), 0) << "the re-read contact has no mobile number";
    // At top level the own-contacts root is now row 0, having been row 1 before the old root was
    // replaced.
    EXPECT_EQ(f.model().index(1, 0).data().toString(), u"Outlook"_s) << "the re-read root goes to the end";

    // For the own-contacts root no reader is used; the controller emits a refresh request once.
    QSignalSpy own(f.controller.get(), &AddressBookController::ownContactsRefreshRequested);
    f.selectInTree(f.own);
    f.commands.action(MainCommands::Command::SynchronizeContacts)->trigger();
    EXPECT_EQ(own.count(), 1);
}

TEST(AddressBook, mainWindowHoldsTheViewsAndAppliesTheComposeModeAtStartUp)
{
    MainWindowFixture f;
    MainWindow& form = f.window();
    // Views are looked up by object name and must sit inside the named group boxes.
    auto* tree = form.findChild<ContactTreeView*>(u"contactTree"_s);
    auto* list = form.findChild<RecipientListView*>(u"recipientList"_s);
    ASSERT_NE(tree, nullptr);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(tree->parentWidget()->objectName(), u"contactsGroup"_s);
    EXPECT_EQ(list->parentWidget()->objectName(), u"recipientsGroup"_s);
    EXPECT_EQ(&tree->contactModel(), &form.contactTree());
    EXPECT_EQ(&list->recipientList(), &form.recipientList());
    // Column widths come from the model's width constants.
    EXPECT_EQ(list->header()->sectionSize(0), RecipientListModel::NameColumnWidth);
    EXPECT_EQ(list->header()->sectionSize(1), RecipientListModel::NumberColumnWidth);

    // A source read before the step shows its counts afterwards.
    ContactTreeModel& model = form.contactTree();
    // A has a mobile number and B only a fax number.
    ContactNode* root = model.addSourceRoot(folderEntry(u"eigene Kontaktdaten"_s, ContactSource::OwnContacts));
    model.addContact(root, contactEntry(1, u"A"_s, u"0171"_s, {}, ContactSource::OwnContacts));
    model.addContact(root, contactEntry(2, u"B"_s, {}, u"0611"_s, ContactSource::OwnContacts));
    EXPECT_EQ(model.index(0, 0).data().toString(), u"eigene Kontaktdaten"_s);
    // The root above stands for the own contacts; the database adds none.
    f.settings.setValue(contactSourceSwitch(ContactSource::OwnContacts), false);
    f.start();
    // The count of 1 reflects SMS mode: only A is visible under the root.
    EXPECT_EQ(model.index(0, 0).data().toString(), u"eigene Kontaktdaten (1 Einträge)"_s);

    tree->selectionModel()->select(model.index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Add-all with the root selected takes A only.
    QTest::mouseClick(form.findChild<QToolButton*>(u"addAllButton"_s), Qt::LeftButton);
    EXPECT_EQ(form.recipientList().count(), 1);
    EXPECT_EQ(form.findChild<QGroupBox*>(u"recipientsGroup"_s)->title(), u"Verteilerliste"_s);
    QTest::mouseClick(form.findChild<QToolButton*>(u"removeAllButton"_s), Qt::LeftButton);
    EXPECT_TRUE(form.recipientList().isEmpty());
    // The emptied list restores the title with surrounding spaces.
    EXPECT_EQ(form.findChild<QGroupBox*>(u"recipientsGroup"_s)->title(), u" Verteilerliste "_s);
}

TEST(AddressBook, keyboardAloneTakesAndRemovesRecipients)
{
    AddressBookFixture f;
    QApplication::setActiveWindow(&f.window);
    f.tree().setFocus();
    // Rows: Outlook, Kunden, Meier, Schulz, Archiv, Alt, Berg is hidden.
    QTest::keyClick(&f.tree(), Qt::Key_Home);
    QTest::keyClick(&f.tree(), Qt::Key_Down);
    QTest::keyClick(&f.tree(), Qt::Key_Down);
    QTest::keyClick(&f.tree(), Qt::Key_Return);
    QTest::keyClick(&f.tree(), Qt::Key_Down);
    QTest::keyClick(&f.tree(), Qt::Key_Space);
    QTest::keyClick(&f.tree(), Qt::Key_Space);
    EXPECT_EQ(f.names(), (QStringList {u"Meier, Anna"_s, u"Schulz, Bernd"_s}))
        << "Return and Space take a contact once";
    // Down moves to Archiv, which was expanded, so Return collapses it.
    QTest::keyClick(&f.tree(), Qt::Key_Down);
    QTest::keyClick(&f.tree(), Qt::Key_Return);
    EXPECT_EQ(f.recipients().count(), 2) << "Return on a folder takes nothing";
    EXPECT_FALSE(f.tree().isExpanded(f.at(f.archiv))) << "it opens or closes the folder";

    f.list().setFocus();
    QTest::keyClick(&f.list(), Qt::Key_Home);
    // Home selects Meier; after Delete, Schulz becomes selected, so the second Delete removes him
    // as well.
    QTest::keyClick(&f.list(), Qt::Key_Delete);
    EXPECT_EQ(f.names(), QStringList {u"Schulz, Bernd"_s});
    QTest::keyClick(&f.list(), Qt::Key_Delete);
    EXPECT_TRUE(f.recipients().isEmpty()) << "the next recipient is selected, so Delete goes on";
    EXPECT_FALSE(f.recipients().isRecipient(*f.meier->entry));
}

TEST(AddressBook, tabReachesTheTransferButtonsAndLeavesTheMessage)
{
    MainWindowFixture f;
    // Own contacts from the database are switched off, so the root built below is the only one of
    // its kind.
    f.settings.setValue(contactSourceSwitch(ContactSource::OwnContacts), false);
    MainWindow& form = f.start();
    ContactTreeModel& model = form.contactTree();
    ContactNode* root = model.addSourceRoot(folderEntry(u"eigene Kontaktdaten"_s, ContactSource::OwnContacts));
    model.addContact(root, contactEntry(1, u"A"_s, u"0171"_s, {}, ContactSource::OwnContacts));
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    ContactTreeView* tree = form.addressBook()->contactTreeView();
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Return); // selects and opens the root: ">" and ">>" are offered
    QStringList chain;
    // With an empty list, Tab from the tree passes only the enabled add buttons before reaching
    // the list.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        chain << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(chain, (QStringList {u"addAllButton"_s, u"addButton"_s, u"recipientList"_s}))
        << "disabled buttons are skipped";
    // Backtab returns to addButton, and Space on it takes the selected root's single contact.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(form.recipientList().count(), 1);

    // With a recipient present, removeAllButton is enabled and enters the chain; removeButton
    // stays out because no recipient is selected.
    chain.clear();
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        chain << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(chain, (QStringList {u"removeAllButton"_s, u"recipientList"_s, u"messageEdit"_s}));
    // Tab from the message moves focus on instead of inserting a tab character, leaving the text
    // empty.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget()->objectName(), u"messageEdit"_s) << "Tab leaves the message";
    EXPECT_TRUE(form.findChild<QPlainTextEdit*>(u"messageEdit"_s)->toPlainText().isEmpty());

    // The menus open with Alt and their access key.
    QStringList keys;
    // Keys are read from the menu bar captions in their displayed order.
    for (QAction* menu : form.menuBar()->actions())
        keys << QKeySequence::mnemonic(menu->text()).toString();
    EXPECT_EQ(keys, (QStringList {u"Alt+D"_s, u"Alt+B"_s, u"Alt+A"_s, u"Alt+X"_s, u"Alt+H"_s}));
}

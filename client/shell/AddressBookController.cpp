/*
 * Builds the contact tree view and the recipient list view over the controller's own two models,
 * puts them into the window's group boxes, and connects view signals, transfer buttons and shared
 * MainCommands actions to slots that move contacts between tree and list. After a change,
 * updateCommands takes a RecipientState snapshot of both views and hands it to listCommandStates
 * and then selectionCommandStates. Both rule sets set several of the same actions and buttons, so
 * the selection rules, running second, decide those. While setJobRunning(true) holds, enableButton
 * keeps every transfer button off. The tree learns recipient marks from the list through a
 * callback installed in the constructor.
 */
#include "shell/AddressBookController.h"

#include "contacts/RecipientCommands.h"
#include "contacts/widgets/ContactTreeView.h"
#include "contacts/widgets/RecipientListView.h"
#include "shell/MainCommands.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLayout>
#include <QMenu>
#include <QVBoxLayout>

namespace {

using Command = MainCommands::Command;
using Menu = MainCommands::Menu;

// A missing group leaves the view unplaced; a group without a layout gets a vertical one, while a
// layout the window already set is kept and the view is appended to it.
void placeIn(QGroupBox* group, QWidget* view)
{
    if (!group)
        return;
    QLayout* layout = group->layout();
    if (!layout)
        layout = new QVBoxLayout(group);
    layout->addWidget(view);
}

// One rule value drives both states, so an entry that is hidden can still carry an enabled state
// from the same rule.
void apply(QAction* action, const MenuEntryState& state)
{
    action->setEnabled(state.enabled);
    action->setVisible(state.visible);
}

} // namespace

// The recipient check is installed before the tree view exists, so the first paint can already ask
// the list for marks. connectCommands runs last because it connects signals of both views, which
// must exist by then.
AddressBookController::AddressBookController(const AddressBookWidgets& widgets, MainCommands& commands, QObject* parent)
    : QObject(parent)
    , m_widgets(widgets)
    , m_commands(commands)
{
    // The list owns the recipient marks; the tree asks it for its pictures
    // and for what may still be taken.
    m_tree.setRecipientCheck([this](const ContactEntry& entry) { return m_list.isRecipient(entry); });

    // The view starts as a child of the group, and placeIn then adds it to the group's layout;
    // both popup menus are shared MainCommands menus, not owned by the views.
    m_treeView = new ContactTreeView(m_tree, m_widgets.contactsGroup);
    m_treeView->setPopupMenu(m_commands.menu(Menu::ContactTree));
    placeIn(m_widgets.contactsGroup, m_treeView);

    m_listView = new RecipientListView(m_list, m_widgets.recipientsGroup);
    m_listView->setPopupMenu(m_commands.menu(Menu::RecipientList));
    placeIn(m_widgets.recipientsGroup, m_listView);

    connectCommands();
}

// The views are children of the window's groups, not of the controller, so they are deleted here
// before m_tree and m_list go. If the groups already destroyed them, the QPointer yields null and
// deleting null does nothing.
AddressBookController::~AddressBookController()
{
    delete m_treeView.data();
    delete m_listView.data();
}

ContactTreeView* AddressBookController::contactTreeView() const
{
    return m_treeView.data();
}

RecipientListView* AddressBookController::recipientListView() const
{
    return m_listView.data();
}

// Local copies keep the many connect calls short; tree and list are the raw pointers behind the
// QPointers and are non-null right after the constructor made them.
void AddressBookController::connectCommands()
{
    MainCommands& c = m_commands;
    ContactTreeView* tree = m_treeView;
    RecipientListView* list = m_listView;

    // The signal arguments are dropped: activating or dropping only triggers addSelectedContacts
    // or removeSelectedRecipients, which read the current tree or list selection themselves. Drops
    // go crosswise: recipients dropped on the tree are removed, contacts dropped on the list are
    // added.
    connect(tree, &ContactTreeView::contactActivated, this, &AddressBookController::addSelectedContacts);
    connect(tree, &ContactTreeView::recipientsDropped, this, &AddressBookController::removeSelectedRecipients);
    connect(tree, &ContactTreeView::copyToFolderRequested, this, &AddressBookController::copyToFolderRequested);
    connect(tree, &ContactTreeView::contextMenuAboutToOpen, this, &AddressBookController::updateContactMenu);
    connect(tree, &ContactTreeView::selectionChangedByUser, this, &AddressBookController::updateSelectionCommands);
    connect(list, &RecipientListView::recipientsActivated, this, &AddressBookController::removeSelectedRecipients);
    connect(list, &RecipientListView::contactsDropped, this, &AddressBookController::addSelectedContacts);
    connect(list, &RecipientListView::selectionChangedByUser, this, &AddressBookController::updateSelectionCommands);

    // Only the changed entry is refreshed in the tree, so its recipient picture follows the list
    // without redrawing the whole tree.
    connect(&m_list, &RecipientListModel::recipientMarkChanged, this,
            [this](const ContactEntryPtr& entry) { m_tree.entryChanged(entry.get()); });
    // Command states are updated before recipientsChanged is emitted, so listeners that read the
    // enabled states see the new ones.
    connect(&m_list, &RecipientListModel::listChanged, this, [this] {
        updateCommands();
        emit recipientsChanged();
    });
    connect(&m_list, &RecipientListModel::cleared, this, [this] {
        // The user's clearing names the group plainly; the command update
        // that follows gives the empty list its own caption.
        if (m_widgets.recipientsGroup)
            m_widgets.recipientsGroup->setTitle(QStringLiteral("Verteilerliste"));
        emit loadedListForgotten();
        updateCommands();
    });

    // Buttons the window does not provide are skipped. Both take buttons run the same slot,
    // because what is taken is decided by the tree model from the first selected node.
    const auto onClick = [this](QAbstractButton* button, void (AddressBookController::*slot)()) {
        if (button)
            connect(button, &QAbstractButton::clicked, this, slot);
    };
    onClick(m_widgets.addAllButton, &AddressBookController::addSelectedContacts);
    onClick(m_widgets.addButton, &AddressBookController::addSelectedContacts);
    onClick(m_widgets.removeButton, &AddressBookController::removeSelectedRecipient);
    onClick(m_widgets.removeAllButton, &AddressBookController::clearRecipients);

    // "Telefonnummer eingeben" in the "Datei" menu and the list's context
    // menu is one action; the tool button "Telefon" another.
    connect(c.action(Command::EnterNumber), &QAction::triggered, this, &AddressBookController::enterNumberManually);
    connect(c.action(Command::EnterNumberButton), &QAction::triggered, this,
            &AddressBookController::enterNumberManually);
    connect(c.action(Command::RemoveRecipient), &QAction::triggered, this,
            &AddressBookController::removeSelectedRecipient);
    connect(c.action(Command::ClearRecipients), &QAction::triggered, this, &AddressBookController::clearRecipients);
    // Two actions clear the list: one is ruled by clearListEditMenu, the other by clearListPopup.
    connect(c.action(Command::EmptyRecipientList), &QAction::triggered, this, &AddressBookController::clearRecipients);
    connect(c.action(Command::SortAscending), &QAction::triggered, this, &AddressBookController::sortAscending);
    connect(c.action(Command::SortDescending), &QAction::triggered, this, &AddressBookController::sortDescending);
    connect(c.action(Command::SynchronizeContacts), &QAction::triggered, this,
            &AddressBookController::synchronizeSelectedSource);
}

// Each of the four buttons is turned off first, whatever running is. The refresh that follows may
// leave a take button alone, so without this step a button could stay enabled from before the job.
void AddressBookController::setJobRunning(bool running)
{
    m_jobRunning = running;
    for (QWidget* view : {static_cast<QWidget*>(m_treeView.data()), static_cast<QWidget*>(m_listView.data())}) {
        if (view)
            view->setEnabled(!running);
    }
    // The rules leave the take buttons alone without a tree selection;
    // nothing is taken while a job runs, and afterwards the selection
    // decides again.
    for (QAbstractButton* button :
         {m_widgets.addAllButton, m_widgets.addButton, m_widgets.removeButton, m_widgets.removeAllButton}) {
        if (button)
            button->setEnabled(false);
    }
    // Uses refreshCommandStates, not updateCommands, so the group caption and the loaded list are
    // left as they are.
    refreshCommandStates();
}

// The caption is reset only when rows remain; an empty result keeps the current caption. The
// loaded list is forgotten in both cases.
void AddressBookController::keepOnlyRecipients(const QList<int>& rows)
{
    m_list.keepRows(rows);
    if (m_widgets.recipientsGroup && !m_list.isEmpty())
        m_widgets.recipientsGroup->setTitle(QStringLiteral("Verteilerliste"));
    emit loadedListForgotten();
}

void AddressBookController::setComposeMode(ComposeMode composeMode)
{
    m_list.setComposeMode(composeMode);
    m_tree.setComposeMode(composeMode);
}

// Painting is paused during the add, so a folder with many contacts is drawn once rather than once
// per row.
void AddressBookController::addSelectedContacts()
{
    m_listView->setUpdatesEnabled(false);
    m_list.addContacts(m_tree.contactsToTake(m_treeView->firstSelectedNode()));
    m_listView->setUpdatesEnabled(true);
    // Runs even when nothing was taken: the commands follow the selection.
    updateCommands();
}

// The number is checked for the tree's compose mode after trimming, so a number made only of
// blanks counts as missing. Example: ids {5, 7, 9}, where 5 is already a recipient, 7 has the
// number "  " and 9 has a number: 9 is added, 5 is skipped silently, and the result is 1. All
// takeable contacts are added in one call.
int AddressBookController::takeFoundContacts(const QList<qint32>& entryIds)
{
    QList<ContactEntryPtr> taking;
    int withoutNumber = 0;
    for (const qint32 id : entryIds) {
        ContactEntryPtr contact = m_tree.findTakeableContact(id);
        if (!contact)
            continue; // a recipient already
        if (contact->number(m_tree.composeMode()).trimmed().isEmpty())
            ++withoutNumber;
        else
            taking << std::move(contact);
    }
    m_list.addContacts(taking);
    // As after taking from the tree: buttons, counters and send commands.
    updateCommands();
    emit recipientsChanged();
    return withoutNumber;
}

// Only the first of the selected rows is removed, unlike removeSelectedRecipients, which removes
// every selected row.
void AddressBookController::removeSelectedRecipient()
{
    m_list.removeFirstSelected(m_listView->selectedRows());
    updateCommands();
}

// Removes every selected row; the command update is made here only when there was nothing to
// remove.
void AddressBookController::removeSelectedRecipients()
{
    const QList<int> rows = m_listView->selectedRows();
    m_list.removeRows(rows);
    if (rows.isEmpty())
        updateCommands();
}

// Only clears; the caption, forgetting the loaded list and the command update are done in the
// cleared handler from connectCommands.
void AddressBookController::clearRecipients()
{
    m_list.clear();
}

// The dialog is shown over the list's window, or without a parent once the list view is gone.
// States and recipientsChanged follow even when the dialog added nothing.
void AddressBookController::enterNumberManually()
{
    QWidget* parent = m_listView ? m_listView->window() : nullptr;
    ::enterNumberManually(m_list, parent, m_manualEntryRunner);
    updateCommands();
    emit recipientsChanged();
}

// A refused number, for instance one already in the list, changes no command state and emits
// nothing.
bool AddressBookController::addTypedRecipient(const QString& name, const QString& number)
{
    if (!m_list.addTypedNumber(name, number))
        return false;
    updateCommands();
    emit recipientsChanged();
    return true;
}

// Sorts the children of the first selected node; which nodes are selected beyond the first does
// not matter.
void AddressBookController::sortFirstSelected(Qt::SortOrder order)
{
    m_tree.sortChildren(m_treeView->firstSelectedNode(), order);
}

void AddressBookController::sortAscending()
{
    sortFirstSelected(Qt::AscendingOrder);
}

void AddressBookController::sortDescending()
{
    sortFirstSelected(Qt::DescendingOrder);
}

// The recipient list is cleared before any check, so the command empties the list even without a
// selected folder. Outlook: only a top-level folder (parent is the root) is removed and re-read,
// under a wait cursor, and only when a reader is set. Own contacts: the refresh is requested by
// signal. Any other source returns before the mode is applied again.
void AddressBookController::synchronizeSelectedSource()
{
    m_list.clear();
    ContactNode* first = m_treeView->firstSelectedNode();
    if (!first || !first->entry || !first->entry->isFolder)
        return;
    switch (first->entry->source) {
    case ContactSource::Outlook:
        // Without a reader the root stays: removing it could not be undone.
        if (m_readOutlook && first->parent == m_tree.rootNode()) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            m_tree.removeNode(first);
            m_readOutlook();
            QApplication::restoreOverrideCursor();
        }
        break;
    case ContactSource::OwnContacts:
        emit ownContactsRefreshRequested();
        break;
    default:
        return;
    }
    // Setting the tree's mode to its current value makes the tree apply it afresh to the contacts
    // just re-read.
    m_tree.setComposeMode(m_tree.composeMode());
}

// Runs as the tree's context menu is about to open. It sets enabled and visible on fourteen
// actions from the one rule result for the first selected node.
void AddressBookController::updateContactMenu(const ContactNodeInfo& firstSelected)
{
    const ContactMenuState s = ::contactMenuState(firstSelected);
    MainCommands& c = m_commands;
    apply(c.action(Command::SortAscending), s.sortAscending);
    apply(c.action(Command::SortDescending), s.sortDescending);
    apply(c.action(Command::SynchronizeContacts), s.synchronize);
    apply(c.action(Command::SearchContactInTree), s.search);
    apply(c.action(Command::OwnContactSeparator), s.ownContactSeparator);
    apply(c.action(Command::NewContactInTree), s.newContact);
    apply(c.action(Command::EditOwnContact), s.editContact);
    apply(c.action(Command::DeleteOwnContact), s.deleteContact);
    apply(c.action(Command::FolderSeparator), s.folderSeparator);
    apply(c.action(Command::NewFolder), s.newFolder);
    apply(c.action(Command::RenameFolder), s.renameFolder);
    apply(c.action(Command::DeleteFolder), s.deleteFolder);
    apply(c.action(Command::ImportContacts), s.importContacts);
    apply(c.action(Command::ExportContacts), s.exportContacts);
}

// With no tree selection, tree.kind keeps its default. With a selection whose first node is
// missing or has no entry, it is NoEntry.
RecipientState AddressBookController::currentState() const
{
    RecipientState state;
    state.listSize = m_list.count();
    state.selectedRecipients = static_cast<int>(m_listView->selectedRows().size());
    state.composeMode = m_list.composeMode();
    if (m_treeView->selectionModel() && m_treeView->selectionModel()->hasSelection()) {
        const ContactNode* first = m_treeView->firstSelectedNode();
        if (first && first->entry) {
            state.tree.kind = first->entry->isFolder ? TreeNodeKind::Folder : TreeNodeKind::Contact;
            state.tree.source = first->entry->source;
        } else {
            state.tree.kind = TreeNodeKind::NoEntry;
        }
    }
    return state;
}

void AddressBookController::enableButton(QAbstractButton* button, bool enabled) const
{
    // No transfer while a send job reads the list.
    if (button)
        button->setEnabled(enabled && !m_jobRunning);
}

void AddressBookController::updateCommands()
{
    updateListCommands();
    updateSelectionCommands();
}

void AddressBookController::updateListCommands()
{
    applyListCommands(true);
}

void AddressBookController::refreshCommandStates()
{
    applyListCommands(false);
    updateSelectionCommands();
}

// listChanged false (start-up, end of a job) only sets enabled states. The group caption and
// forgetting the loaded list, both optional in the rule result, need a real list change. SaveList
// serves the edit menu and the list popup, so it is enabled only when both rules allow it.
void AddressBookController::applyListCommands(bool listChanged)
{
    MainCommands& c = m_commands;
    const ListCommandStates list = ::listCommandStates(currentState());
    enableButton(m_widgets.removeAllButton, list.clearAllButton);
    c.action(Command::SaveListFromFileMenu)->setEnabled(list.saveListFileMenu);
    c.action(Command::SaveList)->setEnabled(list.saveListEditMenu && list.saveListPopup);
    c.action(Command::ClearRecipients)->setEnabled(list.clearListEditMenu);
    c.action(Command::EmptyRecipientList)->setEnabled(list.clearListPopup);
    c.action(Command::RemoveRecipient)->setEnabled(list.deleteNumberEditMenu);
    if (list.sendMessagePopup)
        c.action(Command::SendMessage)->setEnabled(*list.sendMessagePopup);
    if (!listChanged)
        return;
    if (list.groupCaption && m_widgets.recipientsGroup)
        m_widgets.recipientsGroup->setTitle(*list.groupCaption);
    if (list.forgetLoadedList)
        emit loadedListForgotten();
}

// Writes RemoveRecipient, both clear actions, SaveList and the clear-all button again after
// applyListCommands, so these selection rules decide them. A take button whose rule gives no value
// keeps its state. Enabling the DeleteSavedList menu's menuAction enables or disables the whole
// submenu.
void AddressBookController::updateSelectionCommands()
{
    MainCommands& c = m_commands;
    const SelectionCommandStates sel = ::selectionCommandStates(currentState());
    enableButton(m_widgets.removeButton, sel.removeButton);
    // One action stands in the main menu and in the list's context menu.
    c.action(Command::RemoveRecipient)->setEnabled(sel.deleteNumberEditMenu && sel.deleteNumberPopup);
    if (sel.takeButton)
        enableButton(m_widgets.addButton, *sel.takeButton);
    if (sel.takeAllButton)
        enableButton(m_widgets.addAllButton, *sel.takeAllButton);
    c.action(Command::NewOwnContactButton)->setEnabled(sel.ownContactButton);
    c.action(Command::NewOwnContact)->setVisible(sel.ownContactMenuVisible);
    c.action(Command::ClearRecipients)->setEnabled(sel.clearListEditMenu);
    c.action(Command::EmptyRecipientList)->setEnabled(sel.clearListPopup);
    enableButton(m_widgets.removeAllButton, sel.clearAllButton);
    c.action(Command::SaveList)->setEnabled(sel.saveListEditMenu && sel.saveListPopup);
    if (sel.deleteSavedListMenu)
        c.menu(Menu::DeleteSavedList)->menuAction()->setEnabled(*sel.deleteSavedListMenu);
}

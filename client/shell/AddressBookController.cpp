#include "shell/AddressBookController.h"

#include "contacts/ContactTreeView.h"
#include "contacts/RecipientCommands.h"
#include "contacts/RecipientListView.h"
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

void placeIn(QGroupBox* group, QWidget* view)
{
    if (!group)
        return;
    QLayout* layout = group->layout();
    if (!layout)
        layout = new QVBoxLayout(group);
    layout->addWidget(view);
}

void setEnabled(QAbstractButton* button, bool enabled)
{
    if (button)
        button->setEnabled(enabled);
}

void apply(QAction* action, const MenuEntryState& state)
{
    action->setEnabled(state.enabled);
    action->setVisible(state.visible);
}

} // namespace

AddressBookController::AddressBookController(const AddressBookWidgets& widgets, MainCommands& commands,
                                             QObject* parent)
    : QObject(parent)
    , m_widgets(widgets)
    , m_commands(commands)
{
    m_treeView = new ContactTreeView(m_tree, m_widgets.grp_kontakte);
    m_treeView->setPopupMenu(m_commands.PopUp_contacts);
    placeIn(m_widgets.grp_kontakte, m_treeView);

    m_listView = new RecipientListView(m_list, m_widgets.grp_verteiler);
    m_listView->setPopupMenu(m_commands.Popup_Verteiler);
    placeIn(m_widgets.grp_verteiler, m_listView);

    connectCommands();
}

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

void AddressBookController::connectCommands()
{
    MainCommands& c = m_commands;
    ContactTreeView* tree = m_treeView;
    RecipientListView* list = m_listView;

    connect(tree, &ContactTreeView::VT_contactsDblClick, this, &AddressBookController::LV_contactsDblClick);
    connect(tree, &ContactTreeView::recipientsDropped, this, &AddressBookController::VT_verteilerDblClick);
    connect(tree, &ContactTreeView::copyToFolderRequested, this, &AddressBookController::copyToFolderRequested);
    connect(tree, &ContactTreeView::contextMenuAboutToOpen, this, &AddressBookController::PopUp_contactsPopup);
    connect(tree, &ContactTreeView::selectionChangedByUser, this, &AddressBookController::UpdateSelectionCommands);
    connect(list, &RecipientListView::VT_verteilerDblClick, this, &AddressBookController::VT_verteilerDblClick);
    connect(list, &RecipientListView::contactsDropped, this, &AddressBookController::LV_contactsDblClick);
    connect(list, &RecipientListView::selectionChangedByUser, this,
            &AddressBookController::UpdateSelectionCommands);

    connect(&m_list, &RecipientList::entryMarkChanged, this,
            [this](const ContactEntry& entry) { m_tree.entryChanged(entry.get()); });
    connect(&m_list, &RecipientList::listChanged, this, [this] {
        updateCommands();
        emit recipientsChanged();
    });
    connect(&m_list, &RecipientList::cleared, this, [this] {
        // The user's clearing names the group plainly; the command update
        // that follows gives the empty list its own caption.
        if (m_widgets.grp_verteiler)
            m_widgets.grp_verteiler->setTitle(QStringLiteral("Verteilerliste"));
        emit loadedListForgotten();
        updateCommands();
    });

    const auto onClick = [this](QAbstractButton* button, void (AddressBookController::*slot)()) {
        if (button)
            connect(button, &QAbstractButton::clicked, this, slot);
    };
    onClick(m_widgets.sbtncon_all, &AddressBookController::LV_contactsDblClick);
    onClick(m_widgets.sbtncon, &AddressBookController::LV_contactsDblClick);
    onClick(m_widgets.sbtnvert, &AddressBookController::btnvertClick);
    onClick(m_widgets.sbtnvert_all, &AddressBookController::MI_Verteilerlistedelete2Click);

    // "Telefonnummer eingeben" in the "Datei" menu and the list's context
    // menu is one action; the tool button "Telefon" another.
    connect(c.MI_manKontakt, &QAction::triggered, this, &AddressBookController::manKontaktClick);
    connect(c.ToolButton1, &QAction::triggered, this, &AddressBookController::manKontaktClick);
    connect(c.MI_Telefonnummerloeschen, &QAction::triggered, this, &AddressBookController::btnvertClick);
    connect(c.MI_Verteilerlistedelete2, &QAction::triggered, this,
            &AddressBookController::MI_Verteilerlistedelete2Click);
    connect(c.MI_VerteilerlisteLeeren, &QAction::triggered, this,
            &AddressBookController::MI_Verteilerlistedelete2Click);
    connect(c.MI_Aufsteigend, &QAction::triggered, this, &AddressBookController::MI_sort_upClick);
    connect(c.MI_Absteigend, &QAction::triggered, this, &AddressBookController::MI_sort_downClick);
    connect(c.MI_refresh, &QAction::triggered, this, &AddressBookController::MI_refreshClick);
}

void AddressBookController::changeShowType(ShowType showType)
{
    m_list.setShowType(showType);
    m_tree.changeShowType(showType);
}

void AddressBookController::LV_contactsDblClick()
{
    m_listView->setUpdatesEnabled(false);
    m_list.addFromTree(m_tree.contactsToTake(m_treeView->firstSelectedNode()));
    m_listView->setUpdatesEnabled(true);
    // Runs even when nothing was taken: the commands follow the selection.
    updateCommands();
}

void AddressBookController::btnvertClick()
{
    m_list.btnvertClick(m_listView->selectedRows());
    updateCommands();
}

void AddressBookController::VT_verteilerDblClick()
{
    const QList<int> rows = m_listView->selectedRows();
    m_list.VT_verteilerDblClick(rows);
    if (rows.isEmpty())
        updateCommands();
}

void AddressBookController::MI_Verteilerlistedelete2Click()
{
    m_list.MI_Verteilerlistedelete2Click();
}

void AddressBookController::manKontaktClick()
{
    QWidget* parent = m_listView ? m_listView->window() : nullptr;
    ::manKontaktClick(m_list, parent, m_manualEntryRunner);
    updateCommands();
    emit recipientsChanged();
}

void AddressBookController::sortFirstSelected(Qt::SortOrder order)
{
    m_tree.sortChildren(m_treeView->firstSelectedNode(), order);
}

void AddressBookController::MI_sort_upClick()
{
    sortFirstSelected(Qt::AscendingOrder);
}

void AddressBookController::MI_sort_downClick()
{
    sortFirstSelected(Qt::DescendingOrder);
}

void AddressBookController::MI_refreshClick()
{
    m_list.MI_Verteilerlistedelete2Click();
    ContactNode* first = m_treeView->firstSelectedNode();
    if (!first || !first->entry || !first->entry->isfolder)
        return;
    switch (first->entry->sourceID) {
    case dsOutlook:
        // Without a reader the root stays: removing it could not be undone.
        if (m_readOutlook && first->parent == m_tree.rootNode()) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            m_tree.removeNode(first);
            m_readOutlook();
            QApplication::restoreOverrideCursor();
        }
        break;
    case dsMDB:
        emit ownContactsRefreshRequested();
        break;
    default:
        return;
    }
    m_tree.changeShowType(m_tree.showType());
}

void AddressBookController::PopUp_contactsPopup(const ContactNodeInfo& firstSelected)
{
    const ContactMenuState s = ::PopUp_contactsPopup(firstSelected);
    MainCommands& c = m_commands;
    apply(c.MI_Aufsteigend, s.MI_Aufsteigend);
    apply(c.MI_Absteigend, s.MI_Absteigend);
    apply(c.MI_refresh, s.MI_refresh);
    apply(c.MI_Suche1, s.MI_Suche1);
    apply(c.MI_Line_myContact, s.MI_Line_myContact);
    apply(c.MI_myContact_new, s.MI_myContact_new);
    apply(c.MI_myContact_edit, s.MI_myContact_edit);
    apply(c.MI_myContact_delete, s.MI_myContact_delete);
    apply(c.MI_Line_Folder, s.MI_Line_Folder);
    apply(c.MI_Folder_new, s.MI_Folder_new);
    apply(c.MI_Folder_edit, s.MI_Folder_edit);
    apply(c.MI_Folder_delete, s.MI_Folder_delete);
}

RecipientState AddressBookController::currentState() const
{
    RecipientState state;
    state.listSize = m_list.count();
    state.selectedRecipients = static_cast<int>(m_listView->selectedRows().size());
    state.showType = m_list.showType();
    if (m_treeView->selectionModel() && m_treeView->selectionModel()->hasSelection()) {
        const ContactNode* first = m_treeView->firstSelectedNode();
        if (first && first->entry) {
            state.tree.kind = first->entry->isfolder ? TreeNodeKind::Folder : TreeNodeKind::Contact;
            state.tree.source = first->entry->sourceID;
        } else {
            state.tree.kind = TreeNodeKind::NoEntry;
        }
    }
    return state;
}

void AddressBookController::updateCommands()
{
    UpdateListCommands();
    UpdateSelectionCommands();
}

void AddressBookController::UpdateListCommands()
{
    MainCommands& c = m_commands;
    const ListCommandStates list = ::UpdateListCommands(currentState());
    setEnabled(m_widgets.sbtnvert_all, list.clearAllButton);
    c.MI_VerteilerlistespeichernDatei->setEnabled(list.saveListFileMenu);
    c.MI_Verteilerlistespeichern->setEnabled(list.saveListEditMenu && list.saveListPopup);
    c.MI_Verteilerlistedelete2->setEnabled(list.clearListEditMenu);
    c.MI_VerteilerlisteLeeren->setEnabled(list.clearListPopup);
    c.MI_Telefonnummerloeschen->setEnabled(list.deleteNumberEditMenu);
    if (list.sendMessagePopup)
        c.MI_send->setEnabled(*list.sendMessagePopup);
    if (list.groupCaption && m_widgets.grp_verteiler)
        m_widgets.grp_verteiler->setTitle(*list.groupCaption);
    if (list.forgetLoadedList)
        emit loadedListForgotten();
}

void AddressBookController::UpdateSelectionCommands()
{
    MainCommands& c = m_commands;
    const SelectionCommandStates sel = ::UpdateSelectionCommands(currentState());
    setEnabled(m_widgets.sbtnvert, sel.removeButton);
    // One action stands in the main menu and in the list's context menu.
    c.MI_Telefonnummerloeschen->setEnabled(sel.deleteNumberEditMenu && sel.deleteNumberPopup);
    if (sel.takeButton)
        setEnabled(m_widgets.sbtncon, *sel.takeButton);
    if (sel.takeAllButton)
        setEnabled(m_widgets.sbtncon_all, *sel.takeAllButton);
    c.tbtAdressen->setEnabled(sel.ownContactButton);
    c.MI_EigeneAdressenErfassen->setVisible(sel.ownContactMenuVisible);
    c.MI_Verteilerlistedelete2->setEnabled(sel.clearListEditMenu);
    c.MI_VerteilerlisteLeeren->setEnabled(sel.clearListPopup);
    setEnabled(m_widgets.sbtnvert_all, sel.clearAllButton);
    c.MI_Verteilerlistespeichern->setEnabled(sel.saveListEditMenu && sel.saveListPopup);
    if (sel.deleteSavedListMenu)
        c.MI_Verteilerlisteloeschen->menuAction()->setEnabled(*sel.deleteSavedListMenu);
}

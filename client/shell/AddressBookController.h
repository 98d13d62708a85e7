#pragma once

#include "contacts/ComposeMode.h"
#include "contacts/ContactTreeModel.h"
#include "contacts/RecipientCommands.h"
#include "contacts/RecipientListModel.h"
#include "contacts/widgets/ManualEntryDialog.h"

#include <QObject>
#include <QPointer>

#include <functional>

class ContactTreeView;
class MainCommands;
class QAbstractButton;
class QGroupBox;
class RecipientListView;
struct ContactNodeInfo;

// The main window's widgets that the address book works with; the window
// lays them out, the controller fills the two groups with its views.
struct AddressBookWidgets
{
    QGroupBox* contactsGroup = nullptr;
    QGroupBox* recipientsGroup = nullptr;
    QAbstractButton* addAllButton = nullptr;    // ">>"
    QAbstractButton* addButton = nullptr;       // ">"
    QAbstractButton* removeButton = nullptr;    // "<"
    QAbstractButton* removeAllButton = nullptr; // "<<"
};

// The contact tree and the recipient list of the main window with the
// commands that move contacts between them: the transfer buttons, manual
// entry, removing and clearing, sorting and re-reading the tree, and the
// enabled states of every command that depends on the two.
class AddressBookController : public QObject
{
    Q_OBJECT

public:
    AddressBookController(const AddressBookWidgets& widgets, MainCommands& commands, QObject* parent = nullptr);
    ~AddressBookController() override;

    ContactTreeModel& contactTree() { return m_tree; }
    RecipientListModel& recipientList() { return m_list; }
    ContactTreeView* contactTreeView() const;
    RecipientListView* recipientListView() const;

    // Tests answer the manual entry dialog through this.
    void setManualEntryRunner(ManualEntryRunner runner) { m_manualEntryRunner = std::move(runner); }
    // Re-reads the Outlook contacts into the tree after its root was
    // removed; while no reader is set, "Kontakte synchronisieren" leaves the
    // Outlook root as it is.
    void setOutlookReader(std::function<void()> reader) { m_readOutlook = std::move(reader); }

    // The compose mode: the tree shows only contacts with a number for it,
    // and the recipient list keeps only recipients of it.
    void setComposeMode(ComposeMode composeMode);

    // While a send job runs, the tree, the list and the transfer buttons
    // take no input; afterwards every command state is computed afresh.
    void setJobRunning(bool running);
    // The recipient list keeps only these rows (a resend to the recipients a
    // job missed); what it holds then is no saved list any more.
    void keepOnlyRecipients(const QList<int>& rows);

public slots:
    void addSelectedContacts();
    void removeSelectedRecipient();
    void removeSelectedRecipients();
    void clearRecipients();
    void enterNumberManually();
    // Adds a recipient as a typed number is added (a history click): not
    // when the number is in the list already. True when it was added.
    bool addTypedRecipient(const QString& name, const QString& number);
    // Contacts found by the search dialogs, by entry number: each that is
    // no recipient yet and has a number for the compose mode joins the
    // list. Gives how many were left out for lack of that number.
    int takeFoundContacts(const QList<qint32>& entryIds);
    void sortAscending();
    void sortDescending();
    void synchronizeSelectedSource();
    // The enabled states after a change of the list, and after a change of
    // a selection; updateCommands runs both, list first.
    void updateListCommands();
    void updateSelectionCommands();
    void updateCommands();
    // The enabled state of every command from the tree and the list as they
    // are, leaving the group caption alone: the end of start-up.
    void refreshCommandStates();

signals:
    // The loaded distribution list no longer describes the recipients.
    void loadedListForgotten();
    // The recipients changed; the send commands need a new look.
    void recipientsChanged();
    // Contacts were dropped on an own-contacts folder (folder 0: the root).
    void copyToFolderRequested(qint32 folderId);
    // "Kontakte synchronisieren" on the own-contacts root, after the
    // recipient list was cleared: the own contacts are to be read again.
    void ownContactsRefreshRequested();

private:
    void connectCommands();
    RecipientState currentState() const;
    // listChanged: the list itself changed, so an empty one also resets the
    // group caption and forgets the loaded distribution list.
    void applyListCommands(bool listChanged);
    void updateContactMenu(const ContactNodeInfo& firstSelected);
    void sortFirstSelected(Qt::SortOrder order);
    void enableButton(QAbstractButton* button, bool enabled) const;

    AddressBookWidgets m_widgets;
    MainCommands& m_commands;
    ContactTreeModel m_tree;
    RecipientListModel m_list;
    // The views live in the window's groups but show our models, so they
    // must not outlive them.
    QPointer<ContactTreeView> m_treeView;
    QPointer<RecipientListView> m_listView;
    ManualEntryRunner m_manualEntryRunner = runModal;
    bool m_jobRunning = false;
    std::function<void()> m_readOutlook;
};

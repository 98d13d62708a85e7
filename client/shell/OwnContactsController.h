#pragma once

#include "contacts/OwnContactCommands.h"
#include "contacts/OwnContacts.h"

#include <QObject>

#include <memory>

class AddressBookController;
class MainCommands;
class QWidget;
class StatusPanels;
class StartupProgressDialog;
class Database;
class UserPrompts;

// Connects the own contacts (database rows, folders, dialogs) with the
// address book: reading at start-up, the six own-contact commands, the
// synchronisation of the own-contacts root and copying dropped contacts into
// a folder. Every change rebuilds the own-contacts subtree and opens it.
class OwnContactsController : public QObject
{
    Q_OBJECT

public:
    OwnContactsController(Database& database, AddressBookController& addressBook, MainCommands& commands,
                          StatusPanels& statusPanels, UserPrompts& prompts, QWidget* dialogParent);
    ~OwnContactsController() override;

    // Start-up reading, with its progress in the start-up window.
    void readAtStartup(StartupProgressDialog& progress);

    // Tests answer the dialogs through this seam.
    void setDialogRunner(OwnContactDialogRunner runner);

    OwnContacts& ownContacts() { return m_own; }

public slots:
    void synchronize();
    void copyToFolder(qint32 folderId);

private:
    using Handler = OwnContactCommands::Outcome (OwnContactCommands::*)(const ContactNode*);
    void run(Handler handler);
    void showOutcome(const QPersistentModelIndex& expand);
    OwnContactsProgress backgroundProgress();

    Database& m_database;
    AddressBookController& m_addressBook;
    StatusPanels& m_statusPanels;
    UserPrompts& m_prompts;
    QWidget* m_dialogParent;
    OwnContacts m_own;
    // The dialogs' own stores on the same connection.
    OwnContactStore m_contactStore;
    FolderStore m_folderStore;
    std::unique_ptr<OwnContactCommands> m_commands;
};

#pragma once

#include "contacts/ContactSource.h"

#include <QPersistentModelIndex>
#include <QString>

#include <functional>

struct ContactNode;
class OwnContacts;
class UserPrompts;

// What the address dialog is opened with.
struct ContactDialogRequest
{
    qint32 contactId = 0; // 0: new contact
    ContactSource source = ContactSource::OwnContacts;
    qint32 folderId = 0;
    QString fileAs;
};

// What the folder dialog is opened with.
struct FolderDialogRequest
{
    ContactSource source = ContactSource::OwnContacts;
    qint32 folderId = 0; // 0: new folder
};

// Runs a dialog modally; true when the user confirmed it (and it saved).
// The window hands in functions that show ContactDialog / FolderDialog,
// tests hand in their own.
struct OwnContactDialogRunner
{
    std::function<bool(const ContactDialogRequest&)> contact;
    std::function<bool(const FolderDialogRequest&)> folder;
};

// The main window's commands on own contacts and folders, for the first
// selected node of the contact tree (null when nothing is selected). Each
// returns whether the own contacts were read again and, when so, the node
// the view should expand. Database errors are shown through the prompts.
class OwnContactCommands
{
public:
    struct Outcome
    {
        bool rebuilt = false;
        QPersistentModelIndex expand;
    };

    OwnContactCommands(OwnContacts& contacts, UserPrompts& prompts, OwnContactDialogRunner dialogs);

    Outcome newContact(const ContactNode* selected);
    Outcome editContact(const ContactNode* selected);
    Outcome deleteContact(const ContactNode* selected);
    Outcome newFolder(const ContactNode* selected);
    Outcome renameFolder(const ContactNode* selected);
    Outcome deleteFolder(const ContactNode* selected);

    // What the new-contact command opens the dialog with.
    static ContactDialogRequest newContactRequest(const ContactNode* selected);

private:
    Outcome rebuild();

    OwnContacts& m_contacts;
    UserPrompts& m_prompts;
    OwnContactDialogRunner m_dialogs;
};

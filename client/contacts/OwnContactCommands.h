#pragma once

#include "contacts/TDataSource.h"

#include <QPersistentModelIndex>
#include <QString>

#include <functional>

struct ContactNode;
class OwnContacts;
class UserPrompts;

// What the address dialog is opened with.
struct AddressDialogRequest
{
    qint32 KontaktID = 0; // 0: new contact
    TDataSource sourceID = dsMDB;
    qint32 groupID = 0;
    QString my_fileas;
};

// What the folder dialog is opened with.
struct FolderDialogRequest
{
    TDataSource sourceID = dsMDB;
    qint32 groupID = 0; // 0: new folder
};

// Runs a dialog modally; true when the user confirmed it (and it saved).
// The window hands in functions that show TAdressenForm / TGruppenForm,
// tests hand in their own.
struct OwnContactDialogRunner
{
    std::function<bool(const AddressDialogRequest&)> address;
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

    Outcome MI_EigeneAdressenErfassenClick(const ContactNode* selected);
    Outcome MI_myContact_editClick(const ContactNode* selected);
    Outcome MI_myContact_deleteClick(const ContactNode* selected);
    Outcome MI_Folder_newClick(const ContactNode* selected);
    Outcome MI_Folder_editClick(const ContactNode* selected);
    Outcome MI_Folder_deleteClick(const ContactNode* selected);

    // What the new-contact command opens the dialog with.
    static AddressDialogRequest newContactRequest(const ContactNode* selected);

private:
    Outcome rebuild();

    OwnContacts& m_contacts;
    UserPrompts& m_prompts;
    OwnContactDialogRunner m_dialogs;
};

#pragma once

#include "contacts/ContactSource.h"

// Decisions of the contact tree's context menu and drop handling, kept apart
// from the widgets so that they can be checked without showing anything.

enum class ContactNodeKind { None, Contact, Folder };

// What the rules need to know about a node of the contact tree.
struct ContactNodeInfo
{
    ContactNodeKind kind = ContactNodeKind::None;
    ContactSource source = ContactSource::Unknown;
    bool topLevel = false; // a source's root folder
};

struct MenuEntryState
{
    bool enabled = true;
    bool visible = true;
};

// The entries of the tree's context menu whose state depends on the node.
// "Kontakt suchen" is always enabled and the folder separator never shown.
struct ContactMenuState
{
    MenuEntryState sortAscending;
    MenuEntryState sortDescending;
    MenuEntryState synchronize;
    MenuEntryState search;
    MenuEntryState ownContactSeparator;
    MenuEntryState newContact;
    MenuEntryState editContact;
    MenuEntryState deleteContact;
    MenuEntryState folderSeparator;
    MenuEntryState newFolder;
    MenuEntryState renameFolder;
    MenuEntryState deleteFolder;
    // Bringing contacts into a folder of the own contacts, and writing a
    // folder (or, on the root, all of them) to a file.
    MenuEntryState importContacts;
    MenuEntryState exportContacts;
};

// Menu state for the first selected node (kind None when nothing is selected).
ContactMenuState contactMenuState(const ContactNodeInfo& firstSelected);

// Where a drag over the contact tree comes from.
enum class DragOrigin { Other, RecipientListModel, ContactTree };

enum class ContactTreeDrop {
    Refuse,
    RemoveRecipients, // the selected recipients leave the recipient list
    CopyToOwnFolder,  // the dragged contacts are copied into the own-contacts folder
};

// What a drop on the contact tree does; `target` is the node under the mouse
// (kind None over empty space).
ContactTreeDrop contactTreeDropAction(DragOrigin origin, const ContactNodeInfo& target);

#pragma once

#include "contacts/ComposeMode.h"
#include "contacts/ContactSource.h"

#include <QString>

#include <optional>

// Which recipient list commands are enabled or shown, decided from the
// state of the list and the contact tree. The window applies the results in
// the order list first, then selection; an empty optional leaves that
// command as it is.

// The first selected node of the contact tree.
enum class TreeNodeKind {
    NoSelection, // nothing selected in the tree
    NoEntry,     // a node that carries no contact entry
    Contact,
    Folder,
};

struct TreeSelection
{
    TreeNodeKind kind = TreeNodeKind::NoSelection;
    ContactSource source = ContactSource::Unknown; // of the node's entry
};

struct RecipientState
{
    int listSize = 0;
    int selectedRecipients = 0;
    ComposeMode composeMode = ComposeMode::Sms;
    TreeSelection tree;
};

// Caption of the recipient group while no distribution list is loaded and
// the list is empty.
inline const QString kEmptyListCaption = QStringLiteral(" Verteilerliste ");

// Result of listCommandStates.
struct ListCommandStates
{
    bool clearAllButton = false;          // "<<" (sbtnvert_all)
    bool saveListFileMenu = false;        // "Verteilerliste speichern", main menu "Datei"
    bool saveListEditMenu = false;        // "Verteilerliste speichern", main menu "Bearbeiten"
    bool saveListPopup = false;           // "Verteilerliste speichern", list context menu
    bool clearListEditMenu = false;       // "Komplette Verteilerliste löschen"
    bool clearListPopup = false;          // "Verteilerliste löschen", list context menu (clears the list)
    bool deleteNumberEditMenu = false;    // "Telefonnummer löschen", main menu "Bearbeiten"
    std::optional<bool> sendMessagePopup; // "Nachricht versenden" of the SMS text's context menu
    // Set when the list is empty: the group caption becomes this text and
    // the loaded distribution list is forgotten.
    std::optional<QString> groupCaption;
    bool forgetLoadedList = false;
};

// Result of selectionCommandStates.
struct SelectionCommandStates
{
    bool removeButton = false;          // "<" (sbtnvert)
    bool deleteNumberEditMenu = false;  // "Telefonnummer löschen", main menu "Bearbeiten"
    bool deleteNumberPopup = false;     // "Telefonnummer löschen", list context menu
    std::optional<bool> takeButton;     // ">" (sbtncon)
    std::optional<bool> takeAllButton;  // ">>" (sbtncon_all)
    bool ownContactButton = false;      // tool button "Kontakt"
    bool ownContactMenuVisible = false; // "Eigene Kontakte erfassen", main menu "Bearbeiten"
    bool clearListEditMenu = false;     // "Komplette Verteilerliste löschen"
    bool clearListPopup = false;        // "Verteilerliste löschen", list context menu
    bool clearAllButton = false;        // "<<" (sbtnvert_all)
    bool saveListEditMenu = false;      // "Verteilerliste speichern", main menu "Bearbeiten"
    bool saveListPopup = false;         // "Verteilerliste speichern", list context menu
    // "Verteilerliste löschen" of the main menu (deletes saved lists); in fax
    // mode it keeps what the mode switch gave it.
    std::optional<bool> deleteSavedListMenu;
};

ListCommandStates listCommandStates(const RecipientState& state);
SelectionCommandStates selectionCommandStates(const RecipientState& state);

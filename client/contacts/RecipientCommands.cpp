/*
 * Works out which list and selection commands are enabled from a RecipientState. listCommandStates
 * decides everything from whether the list holds recipients. selectionCommandStates combines the
 * number of selected recipients, the kind and source of the selected tree node, and the compose
 * mode.
 */
#include "contacts/RecipientCommands.h"

ListCommandStates listCommandStates(const RecipientState& state)
{
    const bool filled = state.listSize > 0;
    ListCommandStates s;
    s.clearAllButton = filled;
    s.saveListFileMenu = filled;
    s.saveListEditMenu = filled;
    s.saveListPopup = filled;
    s.clearListEditMenu = filled;
    s.clearListPopup = filled;
    s.deleteNumberEditMenu = filled;
    // These three change only for an empty list; with a filled list they keep the values a fresh
    // ListCommandStates starts with.
    if (!filled) {
        s.sendMessagePopup = false;
        s.groupCaption = kEmptyListCaption;
        s.forgetLoadedList = true;
    }
    return s;
}

SelectionCommandStates selectionCommandStates(const RecipientState& state)
{
    SelectionCommandStates s;
    // "<" removes only the first selected recipient, so it offers itself
    // only for a single one; removing several goes by double click or drag.
    const bool oneSelected = state.selectedRecipients == 1;
    s.removeButton = oneSelected;
    s.deleteNumberEditMenu = oneSelected;
    s.deleteNumberPopup = oneSelected;

    switch (state.tree.kind) {
    case TreeNodeKind::NoSelection:
        // With nothing selected in the tree, the take buttons are left as they start rather than
        // switched off.
        break;
    case TreeNodeKind::NoEntry:
        s.takeButton = false;
        s.takeAllButton = false;
        break;
    case TreeNodeKind::Contact:
    case TreeNodeKind::Folder:
        s.takeButton = true;
        s.takeAllButton = true;
        // A folder of the own contacts or MySql source also offers the own-contact button and
        // menu; a contact never does.
        if (state.tree.kind == TreeNodeKind::Folder
            && (state.tree.source == ContactSource::OwnContacts || state.tree.source == ContactSource::MySql)) {
            s.ownContactButton = true;
            s.ownContactMenuVisible = true;
        }
        break;
    }

    // With a filled list, clearing and saving from the edit menu and saving from the popup need
    // SMS mode, while clearing from the popup and the clear-all button do not. Deleting a saved
    // list is only ever switched on here.
    if (state.listSize > 0) {
        const bool sms = state.composeMode == ComposeMode::Sms;
        s.clearListEditMenu = sms;
        s.saveListEditMenu = sms;
        s.saveListPopup = sms;
        if (sms)
            s.deleteSavedListMenu = true;
        s.clearListPopup = true;
        s.clearAllButton = true;
    }
    return s;
}

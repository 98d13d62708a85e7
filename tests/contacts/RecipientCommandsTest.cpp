/*
 * Tests two functions that turn a RecipientState (list size, selected recipients, compose mode and
 * the tree's first selected node with its source) into enabled or visible flags for the recipient
 * commands. listCommandStates is checked for an empty and a one-entry list in both modes.
 * selectionCommandStates is checked against a table of inputs and expected flags. Where a result
 * is a std::optional, an empty value means the caller leaves that command as it is, and a set
 * value forces it.
 */
#include "contacts/RecipientCommands.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Tree state for rows where no tree node is selected, so only the list and the mode decide.
const TreeSelection kNoTree {TreeNodeKind::NoSelection, ContactSource::Unknown};

// Prints every input of a row, with enums as their integer values, so that SCOPED_TRACE shows
// which table row failed.
std::string describe(const RecipientState& s)
{
    return "size " + std::to_string(s.listSize) + ", selected " + std::to_string(s.selectedRecipients)
           + (s.composeMode == ComposeMode::Fax ? ", fax" : ", sms") + ", tree kind " + std::to_string(int(s.tree.kind))
           + " source " + std::to_string(int(s.tree.source));
}

} // namespace

TEST(listCommandStates, listContentDecidesCommandsAndEmptyListResetsGroup)
{
    // Both modes must give the same answers, so listCommandStates does not let the mode change
    // these flags.
    for (ComposeMode mode : {ComposeMode::Sms, ComposeMode::Fax}) {
        const ListCommandStates empty = listCommandStates({0, 0, mode, kNoTree});
        for (bool state : {empty.clearAllButton, empty.saveListFileMenu, empty.saveListEditMenu, empty.saveListPopup,
                           empty.clearListEditMenu, empty.clearListPopup, empty.deleteNumberEditMenu})
            EXPECT_FALSE(state);
        // An empty list forces the send entry of the popup off, while a filled list leaves it
        // untouched (nullopt).
        EXPECT_EQ(empty.sendMessagePopup, std::optional<bool>(false));
        EXPECT_EQ(empty.groupCaption, std::optional<QString>(QStringLiteral(" Verteilerliste ")));
        // Only an empty list asks the caller to drop the loaded list's identity, together with the
        // caption reset above.
        EXPECT_TRUE(empty.forgetLoadedList);

        const ListCommandStates filled = listCommandStates({1, 0, mode, kNoTree});
        for (bool state :
             {filled.clearAllButton, filled.saveListFileMenu, filled.saveListEditMenu, filled.saveListPopup,
              filled.clearListEditMenu, filled.clearListPopup, filled.deleteNumberEditMenu})
            EXPECT_TRUE(state);
        EXPECT_FALSE(filled.sendMessagePopup.has_value());
        EXPECT_FALSE(filled.groupCaption.has_value());
        EXPECT_FALSE(filled.forgetLoadedList);
    }
}

TEST(selectionCommandStates, followsListTreeAndModeAsATable)
{
    using O = std::optional<bool>;
    // An empty optional: the expected result is "leave this command unchanged".
    const O keep;
    // Each field stands for several commands that must share one flag, as the trailing notes name
    // them.
    struct Case
    {
        RecipientState in;
        bool remove;       // "<" and both "Telefonnummer löschen"
        O take;            // ">" and ">>"
        bool ownContact;   // "Kontakt" and "Eigene Kontakte erfassen"
        bool clearMenu;    // "Komplette Verteilerliste löschen"
        bool listCommands; // "<<" and the context menu's "Verteilerliste löschen"
        bool save;         // both "Verteilerliste speichern"
        O deleteSaved;     // main menu "Verteilerliste löschen"
    };
    // Example rows: three entries with one selected enable remove, but with two selected they do
    // not, because exactly one is needed. In fax mode, save and the complete-clear menu are off,
    // and the saved-list delete is left alone. Own-contact commands come on only for a Folder from
    // OwnContacts or MySql, not from Outlook and not for a single Contact.
    const Case cases[] = {
        // empty list, nothing anywhere
        {{0, 0, ComposeMode::Sms, kNoTree}, false, keep, false, false, false, false, keep},
        {{0, 0, ComposeMode::Fax, kNoTree}, false, keep, false, false, false, false, keep},
        // selection in the list: exactly one recipient
        {{3, 1, ComposeMode::Sms, kNoTree}, true, keep, false, true, true, true, true},
        {{3, 2, ComposeMode::Sms, kNoTree}, false, keep, false, true, true, true, true},
        {{3, 0, ComposeMode::Sms, kNoTree}, false, keep, false, true, true, true, true},
        // fax mode: lists are not saved and "Komplette..." is off
        {{3, 1, ComposeMode::Fax, kNoTree}, true, keep, false, false, true, false, keep},
        // the tree's first selected node
        {{0, 0, ComposeMode::Sms, {TreeNodeKind::NoEntry, ContactSource::Unknown}},
         false,
         false,
         false,
         false,
         false,
         false,
         keep},
        {{0, 0, ComposeMode::Sms, {TreeNodeKind::Contact, ContactSource::OwnContacts}},
         false,
         true,
         false,
         false,
         false,
         false,
         keep},
        {{0, 0, ComposeMode::Sms, {TreeNodeKind::Folder, ContactSource::Outlook}},
         false,
         true,
         false,
         false,
         false,
         false,
         keep},
        {{0, 0, ComposeMode::Sms, {TreeNodeKind::Folder, ContactSource::OwnContacts}},
         false,
         true,
         true,
         false,
         false,
         false,
         keep},
        {{0, 0, ComposeMode::Fax, {TreeNodeKind::Folder, ContactSource::MySql}},
         false,
         true,
         true,
         false,
         false,
         false,
         keep},
        {{2, 1, ComposeMode::Fax, {TreeNodeKind::Folder, ContactSource::OwnContacts}},
         true,
         true,
         true,
         false,
         true,
         false,
         keep},
    };
    // SCOPED_TRACE comes first, so every failed expectation below carries the row's description.
    for (const Case& c : cases) {
        const SelectionCommandStates s = selectionCommandStates(c.in);
        SCOPED_TRACE(describe(c.in));
        EXPECT_EQ(s.removeButton, c.remove);
        EXPECT_EQ(s.deleteNumberEditMenu, c.remove);
        EXPECT_EQ(s.deleteNumberPopup, c.remove);
        EXPECT_EQ(s.takeButton, c.take);
        EXPECT_EQ(s.takeAllButton, c.take);
        EXPECT_EQ(s.ownContactButton, c.ownContact);
        EXPECT_EQ(s.ownContactMenuVisible, c.ownContact);
        EXPECT_EQ(s.clearListEditMenu, c.clearMenu);
        EXPECT_EQ(s.clearAllButton, c.listCommands);
        EXPECT_EQ(s.clearListPopup, c.listCommands);
        EXPECT_EQ(s.saveListEditMenu, c.save);
        EXPECT_EQ(s.saveListPopup, c.save);
        EXPECT_EQ(s.deleteSavedListMenu, c.deleteSaved);
    }
}

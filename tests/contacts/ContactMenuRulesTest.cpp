#include "contacts/ContactMenuRules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Expected state as a string of flags, one letter per entry, upper case for
// on and lower case for off:
//   A/a sort ascending enabled, D/d sort descending enabled, R/r refresh enabled,
//   L/l own-contact separator shown, N/n own contact new shown, E/e own contact
//   edit shown, X/x own contact delete shown, F/f folder new shown,
//   U/u folder rename shown, Z/z folder delete shown, I/i import shown,
//   O/o export shown.
std::string flags(const ContactMenuState& s)
{
    const auto f = [](bool on, char letter) { return on ? letter : static_cast<char>(letter - 'A' + 'a'); };
    return {f(s.sortAscending.enabled, 'A'),       f(s.sortDescending.enabled, 'D'), f(s.synchronize.enabled, 'R'),
            f(s.ownContactSeparator.visible, 'L'), f(s.newContact.visible, 'N'),     f(s.editContact.visible, 'E'),
            f(s.deleteContact.visible, 'X'),       f(s.newFolder.visible, 'F'),      f(s.renameFolder.visible, 'U'),
            f(s.deleteFolder.visible, 'Z'),        f(s.importContacts.visible, 'I'), f(s.exportContacts.visible, 'O')};
}

} // namespace

TEST(ContactMenuRules, popup_followsKindSourceAndLevelOfFirstSelectedNode)
{
    struct Case
    {
        ContactNodeInfo node;
        const char* expected;
    };
    using K = ContactNodeKind;
    const Case cases[] = {
        {{K::None, ContactSource::Unknown, false}, "adrlnexfuzio"},
        {{K::Contact, ContactSource::OwnContacts, false}, "adrLnEXfuzio"},
        {{K::Contact, ContactSource::Outlook, false}, "adrlnexfuzio"},
        {{K::Contact, ContactSource::MySql, false}, "adrlnexfuzio"},
        {{K::Folder, ContactSource::Outlook, true}, "adRlnexfuzio"},      // the Outlook root: synchronise only
        {{K::Folder, ContactSource::Outlook, false}, "ADrlnexfuzio"},     // an Outlook folder: sort only
        {{K::Folder, ContactSource::OwnContacts, true}, "ADRlNexFuzIO"},  // "eigene Kontaktdaten"
        {{K::Folder, ContactSource::OwnContacts, false}, "ADrlNexfUZIO"}, // an own folder
        {{K::Folder, ContactSource::Wab, true}, "adrlnexfuzio"},          // sources nobody reads
        {{K::Folder, ContactSource::MySql, false}, "adrlnexfuzio"},
    };
    for (const Case& c : cases) {
        const ContactMenuState s = contactMenuState(c.node);
        EXPECT_EQ(flags(s), c.expected) << "kind " << static_cast<int>(c.node.kind) << " source " << int(c.node.source)
                                        << " top " << c.node.topLevel;
        // Entries that no rule touches.
        EXPECT_TRUE(s.search.enabled);
        EXPECT_TRUE(s.search.visible);
        EXPECT_FALSE(s.folderSeparator.visible);
        // Sorting and synchronising are disabled, never hidden; the others
        // are hidden, never disabled.
        for (const MenuEntryState& e : {s.sortAscending, s.sortDescending, s.synchronize})
            EXPECT_TRUE(e.visible);
        for (const MenuEntryState& e :
             {s.ownContactSeparator, s.newContact, s.editContact, s.deleteContact, s.newFolder, s.renameFolder,
              s.deleteFolder, s.importContacts, s.exportContacts})
            EXPECT_TRUE(e.enabled);
    }
}

TEST(ContactMenuRules, drop_acceptsRecipientsAnywhereAndTreeNodesOnOwnFoldersOnly)
{
    struct Case
    {
        DragOrigin origin;
        ContactNodeInfo target;
        ContactTreeDrop expected;
    };
    using K = ContactNodeKind;
    using D = ContactTreeDrop;
    const Case cases[] = {
        {DragOrigin::RecipientListModel, {K::None, ContactSource::Unknown, false}, D::RemoveRecipients},
        {DragOrigin::RecipientListModel, {K::Contact, ContactSource::Outlook, false}, D::RemoveRecipients},
        {DragOrigin::RecipientListModel, {K::Folder, ContactSource::OwnContacts, true}, D::RemoveRecipients},
        {DragOrigin::ContactTree, {K::Folder, ContactSource::OwnContacts, true}, D::CopyToOwnFolder},  // the own root
        {DragOrigin::ContactTree, {K::Folder, ContactSource::OwnContacts, false}, D::CopyToOwnFolder}, // an own folder
        {DragOrigin::ContactTree, {K::Contact, ContactSource::OwnContacts, false}, D::Refuse},
        {DragOrigin::ContactTree, {K::Folder, ContactSource::Outlook, true}, D::Refuse},
        {DragOrigin::ContactTree, {K::Folder, ContactSource::Outlook, false}, D::Refuse},
        {DragOrigin::ContactTree, {K::None, ContactSource::Unknown, false}, D::Refuse},
        {DragOrigin::Other, {K::Folder, ContactSource::OwnContacts, true}, D::Refuse},
        {DragOrigin::Other, {K::None, ContactSource::Unknown, false}, D::Refuse},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(contactTreeDropAction(c.origin, c.target), c.expected)
            << "origin " << static_cast<int>(c.origin) << " kind " << static_cast<int>(c.target.kind) << " source "
            << int(c.target.source);
    }
}

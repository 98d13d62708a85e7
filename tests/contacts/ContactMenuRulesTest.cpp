#include "contacts/ContactMenuRules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Expected state as a string of flags, one letter per entry, upper case for
// on and lower case for off:
//   A/a sort ascending enabled, D/d sort descending enabled, R/r refresh enabled,
//   L/l own-contact separator shown, N/n own contact new shown, E/e own contact
//   edit shown, X/x own contact delete shown, F/f folder new shown,
//   U/u folder rename shown, Z/z folder delete shown.
std::string flags(const ContactMenuState& s)
{
    const auto f = [](bool on, char letter) { return on ? letter : static_cast<char>(letter - 'A' + 'a'); };
    return {f(s.MI_Aufsteigend.enabled, 'A'),      f(s.MI_Absteigend.enabled, 'D'),
            f(s.MI_refresh.enabled, 'R'),          f(s.MI_Line_myContact.visible, 'L'),
            f(s.MI_myContact_new.visible, 'N'),    f(s.MI_myContact_edit.visible, 'E'),
            f(s.MI_myContact_delete.visible, 'X'), f(s.MI_Folder_new.visible, 'F'),
            f(s.MI_Folder_edit.visible, 'U'),      f(s.MI_Folder_delete.visible, 'Z')};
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
        {{K::None, dsUnknown, false}, "adrlnexfuz"},
        {{K::Contact, dsMDB, false}, "adrLnEXfuz"},
        {{K::Contact, dsOutlook, false}, "adrlnexfuz"},
        {{K::Contact, dsMySQL, false}, "adrlnexfuz"},
        {{K::Folder, dsOutlook, true}, "adRlnexfuz"},  // the Outlook root: synchronise only
        {{K::Folder, dsOutlook, false}, "ADrlnexfuz"}, // an Outlook folder: sort only
        {{K::Folder, dsMDB, true}, "ADRlNexFuz"},      // "eigene Kontaktdaten"
        {{K::Folder, dsMDB, false}, "ADrlNexfUZ"},     // an own folder
        {{K::Folder, dsWAB, true}, "adrlnexfuz"},      // sources nobody reads
        {{K::Folder, dsMySQL, false}, "adrlnexfuz"},
    };
    for (const Case& c : cases) {
        const ContactMenuState s = PopUp_contactsPopup(c.node);
        EXPECT_EQ(flags(s), c.expected) << "kind " << static_cast<int>(c.node.kind) << " source "
                                        << int(c.node.source) << " top " << c.node.topLevel;
        // Entries that no rule touches.
        EXPECT_TRUE(s.MI_Suche1.enabled);
        EXPECT_TRUE(s.MI_Suche1.visible);
        EXPECT_FALSE(s.MI_Line_Folder.visible);
        // Sorting and synchronising are disabled, never hidden; the others
        // are hidden, never disabled.
        for (const MenuEntryState& e : {s.MI_Aufsteigend, s.MI_Absteigend, s.MI_refresh})
            EXPECT_TRUE(e.visible);
        for (const MenuEntryState& e : {s.MI_Line_myContact, s.MI_myContact_new, s.MI_myContact_edit,
                                        s.MI_myContact_delete, s.MI_Folder_new, s.MI_Folder_edit, s.MI_Folder_delete})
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
        {DragOrigin::RecipientList, {K::None, dsUnknown, false}, D::RemoveRecipients},
        {DragOrigin::RecipientList, {K::Contact, dsOutlook, false}, D::RemoveRecipients},
        {DragOrigin::RecipientList, {K::Folder, dsMDB, true}, D::RemoveRecipients},
        {DragOrigin::ContactTree, {K::Folder, dsMDB, true}, D::CopyToOwnFolder},  // the own root
        {DragOrigin::ContactTree, {K::Folder, dsMDB, false}, D::CopyToOwnFolder}, // an own folder
        {DragOrigin::ContactTree, {K::Contact, dsMDB, false}, D::Refuse},
        {DragOrigin::ContactTree, {K::Folder, dsOutlook, true}, D::Refuse},
        {DragOrigin::ContactTree, {K::Folder, dsOutlook, false}, D::Refuse},
        {DragOrigin::ContactTree, {K::None, dsUnknown, false}, D::Refuse},
        {DragOrigin::Other, {K::Folder, dsMDB, true}, D::Refuse},
        {DragOrigin::Other, {K::None, dsUnknown, false}, D::Refuse},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VT_contactsDragOver(c.origin, c.target), c.expected)
            << "origin " << static_cast<int>(c.origin) << " kind " << static_cast<int>(c.target.kind) << " source "
            << int(c.target.source);
    }
}

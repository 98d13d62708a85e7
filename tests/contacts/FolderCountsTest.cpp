/*
 * Checks FolderCounts on a small tree: visibleChildren counts either the folders or the visible
 * contacts directly inside a node, and recount writes those contact counts into each folder that
 * shows a count and returns only the folders whose count changed. The fixture's folder helper sets
 * showsItemCount, the flag recount goes by.
 */
#include "contacts/FolderCounts.h"

#include "common/ContactNodeFixtures.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// (root)
//   Kunden       counts
//     Adler      visible
//     Bauer      hidden
//     Archiv     counts
//       Cramer   visible
//     Dorn       visible
//   Ohne Zahl    does not count
//     Eck        visible
struct CountFixture
{
    CountFixture()
    {
        kunden = folder(root, u"Kunden"_s, true);
        adler = childNode(*kunden, contactEntry(1, u"Adler"_s, u"0171"_s));
        // Bauer's false gives the hidden contact of the diagram; Cramer, Dorn and Eck need no
        // pointers.
        bauer = childNode(*kunden, contactEntry(2, u"Bauer"_s, {}), false);
        archiv = folder(*kunden, u"Archiv"_s, true);
        childNode(*archiv, contactEntry(3, u"Cramer"_s, u"0173"_s));
        childNode(*kunden, contactEntry(4, u"Dorn"_s, u"0174"_s));
        uncounted = folder(root, u"Ohne Zahl"_s, false);
        childNode(*uncounted, contactEntry(5, u"Eck"_s, u"0175"_s));
    }

    static ContactNode* folder(ContactNode& parent, const QString& name, bool counts)
    {
        ContactNode* node = childNode(parent, folderEntry(name, ContactSource::Outlook));
        node->showsItemCount = counts;
        return node;
    }

    ContactNode root;
    ContactNode *kunden, *adler, *bauer, *archiv, *uncounted;
};

} // namespace

TEST(FolderCounts, visibleChildrenCountsFoldersOrContactsDirectlyInside)
{
    CountFixture f;
    const struct
    {
        const char* what;
        const ContactNode* node;
        int folders;
        int contacts;
    } cases[] = {
        {"hidden contacts and the subfolder's contacts do not count", f.kunden, 1, 2},
        {"the subfolder", f.archiv, 0, 1},
        {"the top level", &f.root, 2, 0},
        {"a contact has nothing inside", f.adler, 0, 0},
    };
    for (const auto& c : cases) {
        // true counts folders, false counts visible contacts; for Kunden that is Archiv, and Adler
        // and Dorn, leaving out hidden Bauer and Archiv's Cramer.
        EXPECT_EQ(FolderCounts::visibleChildren(*c.node, true), c.folders) << c.what;
        EXPECT_EQ(FolderCounts::visibleChildren(*c.node, false), c.contacts) << c.what;
    }
}

TEST(FolderCounts, recountUpdatesCountingFoldersAndReportsOnlyChanges)
{
    CountFixture f;
    // The first recount reports both counting folders, parent before child.
    EXPECT_EQ(FolderCounts::recount(f.root), (std::vector<ContactNode*> {f.kunden, f.archiv}));
    EXPECT_EQ(f.kunden->itemCount, 2);
    EXPECT_EQ(f.archiv->itemCount, 1);
    EXPECT_EQ(f.uncounted->itemCount, 0) << "a folder that does not show its count is not counted";

    EXPECT_TRUE(FolderCounts::recount(f.root).empty()) << "nothing changed";

    f.adler->visible = false;
    f.bauer->visible = true;
    // recount compares counts, not which contacts are visible, so swapping one hidden and one
    // shown contact reports nothing.
    EXPECT_TRUE(FolderCounts::recount(f.root).empty()) << "one hidden, one shown: the same count";
    f.bauer->visible = false;
    // Only Kunden drops to 1; Archiv keeps 1 and is not reported.
    EXPECT_EQ(FolderCounts::recount(f.root), std::vector<ContactNode*> {f.kunden});
    EXPECT_EQ(f.kunden->itemCount, 1);
}

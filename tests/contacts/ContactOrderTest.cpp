/*
 * Checks ContactOrder, which compares and sorts sibling contact nodes. compare ignores case,
 * places an umlaut with its base letter, and answers 0 when either node or its entry is missing.
 * sort puts folders first when ascending and last when descending, and keeps equal names in their
 * earlier order both ways.
 */
#include "contacts/ContactOrder.h"

#include "common/ContactNodeFixtures.h"
#include "common/QtPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Shows a folder as its name in brackets and a contact as its file-as name, so the expected lists
// tell a folder apart from a contact with the same text.
QStringList names(const std::vector<std::unique_ptr<ContactNode>>& nodes)
{
    QStringList result;
    for (const auto& node : nodes)
        result << (node->entry->isFolder ? u"["_s + node->entry->folderName().toString() + u"]"_s
                                         : node->entry->fileAs().toString());
    return result;
}

} // namespace

TEST(ContactOrder, compareIsGermanAndIgnoresCase)
{
    ContactNode parent;
    ContactNode* apfel = childNode(parent, contactEntry(1, u"apfel"_s, {}));
    ContactNode* upper = childNode(parent, contactEntry(2, u"APFEL"_s, {}));
    ContactNode* umlaut = childNode(parent, contactEntry(3, u"Äpfel"_s, {}));
    ContactNode* zebra = childNode(parent, contactEntry(4, u"Zebra"_s, {}));
    // A default node with no entry, used to show that compare treats it as equal instead of
    // ordering it.
    ContactNode noEntry;
    const ContactOrder order;
    EXPECT_EQ(order.compare(apfel, upper), 0);
    EXPECT_LT(order.compare(umlaut, zebra), 0) << "an umlaut sorts with its base letter, not after z";
    EXPECT_GT(order.compare(zebra, apfel), 0);
    // A null node on either side also compares as equal rather than failing.
    EXPECT_EQ(order.compare(apfel, nullptr), 0);
    EXPECT_EQ(order.compare(nullptr, zebra), 0);
    EXPECT_EQ(order.compare(&noEntry, zebra), 0);
}

TEST(ContactOrder, sortPutsFoldersFirstAscendingAndKeepsEqualNamesInOrder)
{
    ContactNode parent;
    // All six contacts share entry id 1, so only their names decide the order.
    for (const char* name : {"Zander", "ärger", "kurz", "Bauer", "KURZ", "Österreich"})
        childNode(parent, contactEntry(1, QString::fromUtf8(name), {}));
    childNode(parent, folderEntry(u"Verein"_s, ContactSource::OwnContacts));

    const ContactOrder order;
    order.sort(parent.children, Qt::AscendingOrder);
    // Ascending: the folder comes first, ärger sorts before Bauer and Österreich before Zander by
    // base letter, and kurz stays ahead of KURZ because the two compare equal.
    EXPECT_EQ(names(parent.children), (QStringList {u"[Verein]"_s, u"ärger"_s, u"Bauer"_s, u"kurz"_s, u"KURZ"_s,
                                                    u"Österreich"_s, u"Zander"_s}));
    order.sort(parent.children, Qt::DescendingOrder);
    EXPECT_EQ(names(parent.children), (QStringList {u"Zander"_s, u"Österreich"_s, u"kurz"_s, u"KURZ"_s, u"Bauer"_s,
                                                    u"ärger"_s, u"[Verein]"_s}));
}

/*
 * Exercises ContactTreeModel on a fixed two-source tree. The tests cover which nodes show in SMS
 * or fax mode, how indexes, folder texts and counts follow mode changes, sorting and additions,
 * and which contacts a folder or contact yields when taken. They also cover removing source roots
 * and the lifetime of their shared entries, the map from entries to nodes, entry numbering, the
 * image role and drag data. The fixture builds the tree with addSourceRoot, addFolder and
 * addContact, then switches to SMS mode and installs a recipient check backed by the recipients
 * set. A test marks a contact as taken by inserting its entry there, while a
 * QAbstractItemModelTester checks every model change and aborts on any inconsistency.
 */
#include "contacts/ContactTreeModel.h"

#include "common/ContactFixtures.h"
#include "common/QtPrinters.h"
#include "contacts/ContactTreeMime.h"
#include "contacts/ContactTreeText.h"
#include "contacts/FolderCounts.h"

#include <QAbstractItemModelTester>
#include <QMimeData>
#include <QPersistentModelIndex>
#include <QSet>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>

// Readable failure output for Qt strings.
namespace {

// Display text of an index; an invalid index yields an empty string.
QString text(const QModelIndex& index)
{
    return index.data(Qt::DisplayRole).toString();
}

// Outlook
//   Kunden
//     Meier, Anna      mobile + fax
//     Schulz, Bernd    mobile
//     Archiv
//       Alt, Carla     fax
// eigene Kontaktdaten
//   Freunde            own subfolder (image -1)
//     Özdemir, Ömer    mobile + fax
//     Braun, Dora      fax
//   Zander, Emil       mobile
//   adler, Frida       mobile + fax
class ContactTreeModelTest : public ::testing::Test
{
protected:
    // Builds the tree drawn above. Outlook folders are given no id, while the own subfolder draws
    // one from nextEntryId, the same counter the contacts use.
    ContactTreeModelTest()
    {
        outlook = model.addSourceRoot(folderEntry(QStringLiteral("Outlook"), ContactSource::Outlook));
        kunden = model.addFolder(outlook, folderEntry(QStringLiteral("Kunden"), ContactSource::Outlook));
        meier = add(kunden, QStringLiteral("Meier, Anna"), QStringLiteral("0171"), QStringLiteral("0301"),
                    ContactSource::Outlook);
        schulz = add(kunden, QStringLiteral("Schulz, Bernd"), QStringLiteral("0172"), {}, ContactSource::Outlook);
        archiv = model.addFolder(kunden, folderEntry(QStringLiteral("Archiv"), ContactSource::Outlook));
        alt = add(archiv, QStringLiteral("Alt, Carla"), {}, QStringLiteral("0302"), ContactSource::Outlook);

        own = model.addSourceRoot(folderEntry(QStringLiteral("eigene Kontaktdaten"), ContactSource::OwnContacts));
        freunde = model.addFolder(own, folderEntry(QStringLiteral("Freunde"), ContactSource::OwnContacts,
                                                   model.nextEntryId()));
        oezdemir = add(freunde, QStringLiteral("Özdemir, Ömer"), QStringLiteral("0173"), QStringLiteral("0303"));
        braun = add(freunde, QStringLiteral("Braun, Dora"), {}, QStringLiteral("0304"));
        zander = add(own, QStringLiteral("Zander, Emil"), QStringLiteral("0174"), {});
        adler = add(own, QStringLiteral("adler, Frida"), QStringLiteral("0175"), QStringLiteral("0305"));
        // SMS mode hides alt and braun, which have no mobile number; every test starts from this
        // state.
        model.setComposeMode(ComposeMode::Sms);
        // The recipient list's marks, as the tree sees them.
        model.setRecipientCheck([this](const ContactEntry& e) { return recipients.contains(&e); });
    }

    // Adds a contact under parent with the next free entry id. The source defaults to own
    // contacts, so Outlook contacts must name theirs.
    ContactNode* add(ContactNode* parent, const QString& fileas, const QString& mobile, const QString& fax,
                     ContactSource source = ContactSource::OwnContacts)
    {
        return model.addContact(parent, contactEntry(model.nextEntryId(), fileas, mobile, fax, source));
    }

    // Lists the texts of the rows the model shows under parent. Hidden children are missing, and
    // folders carry any count suffix.
    QStringList shownTexts(const ContactNode* parent) const
    {
        QStringList texts;
        // For the invisible root this is the invalid index, which addresses the top level.
        const QModelIndex p = model.modelIndex(parent);
        for (int row = 0; row < model.rowCount(p); ++row)
            texts << text(model.index(row, 0, p));
        return texts;
    }

    // Entries the recipient list holds in these tests; the check installed in the constructor
    // looks them up by address.
    QSet<const ContactEntry*> recipients;
    ContactTreeModel model;
    // Declared after model, so it is built after the model and before the constructor body runs,
    // and it sees every addition the fixture makes.
    QAbstractItemModelTester tester {&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
    // Raw pointers into nodes the model owns; each stays valid until the model removes that node.
    ContactNode *outlook, *kunden, *meier, *schulz, *archiv, *alt;
    ContactNode *own, *freunde, *oezdemir, *braun, *zander, *adler;
};

} // namespace

TEST_F(ContactTreeModelTest, structure_exposesOnlyVisibleNodesWithConsistentIndexes)
{
    // The own root counts its two visible direct contacts, zander and adler. The Outlook root
    // holds only a folder and shows its bare name.
    EXPECT_EQ(shownTexts(model.rootNode()),
              QStringList({QStringLiteral("Outlook"), QStringLiteral("eigene Kontaktdaten (2 Einträge)")}));
    EXPECT_EQ(shownTexts(kunden),
              QStringList({QStringLiteral("Meier, Anna"), QStringLiteral("Schulz, Bernd"), QStringLiteral("Archiv")}));
    EXPECT_EQ(model.rowCount(model.modelIndex(archiv)), 0); // Carla has no mobile number

    // Every visible node maps to an index and back, and its parent index leads to its parent node.
    // A top-level node's parent is the invisible root, which has an invalid index and no node.
    for (ContactNode* n : {outlook, kunden, meier, schulz, archiv, own, freunde, oezdemir, zander, adler}) {
        const QModelIndex index = model.modelIndex(n);
        ASSERT_TRUE(index.isValid()) << text(index).toStdString();
        EXPECT_EQ(model.node(index), n);
        EXPECT_EQ(model.node(model.parent(index)), n->parent == model.rootNode() ? nullptr : n->parent);
    }
    // Hidden nodes get no index, and neither does the invisible root.
    EXPECT_FALSE(model.modelIndex(alt).isValid());
    EXPECT_FALSE(model.modelIndex(braun).isValid());
    EXPECT_FALSE(model.modelIndex(model.rootNode()).isValid());
    EXPECT_EQ(model.node(QModelIndex()), nullptr);

    // Contacts are flagged as never having children; folders are not.
    EXPECT_TRUE(model.flags(model.modelIndex(meier)).testFlag(Qt::ItemNeverHasChildren));
    EXPECT_FALSE(model.flags(model.modelIndex(kunden)).testFlag(Qt::ItemNeverHasChildren));

    // Contacts are leaves; null entries and wrong kinds are refused.
    EXPECT_EQ(model.addContact(meier, contactEntry(99, QStringLiteral("x"), QStringLiteral("1"), {})), nullptr);
    // A contact entry can become neither a folder nor a source root.
    EXPECT_EQ(model.addFolder(kunden, contactEntry(99, QStringLiteral("x"), QStringLiteral("1"), {})), nullptr);
    // A null entry is refused as well.
    EXPECT_EQ(model.addContact(kunden, nullptr), nullptr);
    EXPECT_EQ(model.addSourceRoot(contactEntry(99, QStringLiteral("x"), QStringLiteral("1"), {})), nullptr);
    // The same entry never gets a second node.
    EXPECT_EQ(model.addContact(own, meier->entry), nullptr);
    // The refused duplicate leaves the entry mapped to its first node.
    EXPECT_EQ(model.nodeOfEntry(meier->entry.get()), meier);
}

TEST_F(ContactTreeModelTest, folderText_countsOnlyVisibleDirectContacts)
{
    // A reader may add a folder that never names its count.
    ContactNode* uncounted =
        model.addFolder(own, folderEntry(QStringLiteral("Ohne Zahl"), ContactSource::OwnContacts), FolderCount::Hidden);
    // The uncounted folder gets a contact that is visible in both modes, so its bare name shows
    // that the count is suppressed rather than zero.
    add(uncounted, QStringLiteral("Ulm, Uwe"), QStringLiteral("0170"), QStringLiteral("0300"));
    struct Expect
    {
        ContactNode* folder;
        const char* sms;
        const char* fax;
    };
    // Only visible direct contacts count. kunden shows 2 in SMS (meier, schulz) but 1 in fax
    // (meier). own shows 2 in SMS (zander, adler) but 1 in fax (adler), and freunde goes the other
    // way, 1 in SMS and 2 in fax. A folder with nothing visible, like archiv in SMS, shows just
    // its name.
    const Expect cases[] = {
        {outlook, "Outlook", "Outlook"},                        // only a folder inside
        {kunden, "Kunden (2 Einträge)", "Kunden (1 Einträge)"}, // Archiv's contact never counts here
        {archiv, "Archiv", "Archiv (1 Einträge)"},              // all hidden: the bare name
        {freunde, "Freunde (1 Einträge)", "Freunde (2 Einträge)"},
        {own, "eigene Kontaktdaten (2 Einträge)", "eigene Kontaktdaten (1 Einträge)"},
        {uncounted, "Ohne Zahl", "Ohne Zahl"},
    };
    // Fax, then SMS, then fax again, so switching back to a mode must recount the texts instead of
    // keeping stale ones.
    for (const ComposeMode mode : {ComposeMode::Fax, ComposeMode::Sms, ComposeMode::Fax}) {
        model.setComposeMode(mode);
        for (const Expect& c : cases) {
            const QString expected = QString::fromUtf8(mode == ComposeMode::Sms ? c.sms : c.fax);
            // ContactTreeText and the model's display role must give the same string.
            EXPECT_EQ(ContactTreeText::displayText(*c.folder), expected);
            EXPECT_EQ(text(model.modelIndex(c.folder)), expected);
            EXPECT_EQ(ContactTreeText::toolTip(*c.folder), expected); // a folder's hint is its text
        }
    }
    // The loop ends in fax mode, where kunden yields 1 for either flag value.
    EXPECT_EQ(FolderCounts::visibleChildren(*kunden, true), 1);
    EXPECT_EQ(FolderCounts::visibleChildren(*kunden, false), 1);
}

TEST_F(ContactTreeModelTest, setComposeMode_hidesContactsWithoutNumberAndKeepsFolderIndexes)
{
    // Persistent indexes show whether the model moves and drops rows on a mode change or resets
    // everything.
    QPersistentModelIndex kundenIndex(model.modelIndex(kunden));
    QPersistentModelIndex schulzIndex(model.modelIndex(schulz)); // mobile only
    QPersistentModelIndex adlerIndex(model.modelIndex(adler));   // both numbers

    // Fax mode hides schulz and zander, which have no fax number, and shows alt and braun, so
    // archiv gains a count and rows shift.
    model.setComposeMode(ComposeMode::Fax);
    EXPECT_EQ(model.composeMode(), ComposeMode::Fax);
    EXPECT_EQ(shownTexts(kunden), QStringList({QStringLiteral("Meier, Anna"), QStringLiteral("Archiv (1 Einträge)")}));
    EXPECT_EQ(shownTexts(freunde), QStringList({QStringLiteral("Özdemir, Ömer"), QStringLiteral("Braun, Dora")}));
    EXPECT_FALSE(schulz->visible);
    EXPECT_FALSE(zander->visible);
    EXPECT_TRUE(alt->visible);
    EXPECT_EQ(model.node(kundenIndex), kunden);
    // Only the hidden row's index dies while kundenIndex survives, so the switch removes and
    // inserts rows rather than resetting the model, which would invalidate every persistent index.
    EXPECT_FALSE(schulzIndex.isValid());
    EXPECT_EQ(model.node(adlerIndex), adler);
    // Under own, the SMS rows are freunde 0, zander 1 and adler 2; with zander hidden, adler moves
    // from row 2 to row 1.
    EXPECT_EQ(adlerIndex.row(), 1); // Zander before it is hidden now

    model.setComposeMode(ComposeMode::Sms);
    EXPECT_EQ(shownTexts(kunden),
              QStringList({QStringLiteral("Meier, Anna"), QStringLiteral("Schulz, Bernd"), QStringLiteral("Archiv")}));
    EXPECT_EQ(model.node(kundenIndex), kunden);
    EXPECT_EQ(model.node(adlerIndex), adler);
    // Showing zander again pushes adler back to row 2.
    EXPECT_EQ(adlerIndex.row(), 2);
}

TEST_F(ContactTreeModelTest, addedContact_takesVisibilityOfCurrentComposeMode)
{
    // A rebuild that only recounts (own contacts after an edit) must not
    // bring back contacts without a number for the mode.
    model.setComposeMode(ComposeMode::Fax);
    // Added in fax mode without a fax number, so this contact starts hidden and gets no row.
    ContactNode* noFax = add(own, QStringLiteral("Ohne Fax"), QStringLiteral("0176"), {});
    ContactNode* withFax = add(own, QStringLiteral("Mit Fax"), {}, QStringLiteral("0306"));
    EXPECT_FALSE(noFax->visible);
    EXPECT_FALSE(model.modelIndex(noFax).isValid());
    EXPECT_TRUE(model.modelIndex(withFax).isValid());
    // A hidden contact gives nothing to take.
    EXPECT_TRUE(model.contactsToTake(noFax).isEmpty());

    // A batch announces only its visible rows, as one insertion.
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    // Only B1 and B3 have fax numbers; B2 is hidden in fax mode.
    const QList<ContactEntryPtr> batch = {
        contactEntry(model.nextEntryId(), QStringLiteral("B1"), {}, QStringLiteral("1")),
        contactEntry(model.nextEntryId(), QStringLiteral("B2"), QStringLiteral("2"), {}),
        contactEntry(model.nextEntryId(), QStringLiteral("B3"), {}, QStringLiteral("3")),
    };
    model.addContacts(freunde, batch);
    // rowsInserted carries parent, first and last. After oezdemir (row 0) and braun (row 1), the
    // batch takes rows 2 to 3 for B1 and B3.
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), 2);
    EXPECT_EQ(inserted[0][2].toInt(), 3);
    // children holds hidden nodes too: the two earlier ones plus all three from the batch.
    EXPECT_EQ(freunde->children.size(), 5u);
    model.recountFolders();
    // After the recount, four of the five children are visible: oezdemir, braun, B1 and B3.
    EXPECT_EQ(ContactTreeText::displayText(*freunde), QStringLiteral("Freunde (4 Einträge)"));
}

TEST_F(ContactTreeModelTest, textAndHint_followTheNodes)
{
    // The wording itself is ContactTreeText's; the model shows it per node.
    EXPECT_EQ(text(model.modelIndex(meier)), QStringLiteral("Meier, Anna"));
    // A contact's tooltip lists name, mobile and fax on separate lines, while a folder's tooltip
    // is its display text.
    EXPECT_EQ(model.modelIndex(meier).data(Qt::ToolTipRole).toString(),
              QStringLiteral("Name: Meier, Anna\nMobil: 0171\nFax: 0301"));
    EXPECT_EQ(model.modelIndex(own).data(Qt::ToolTipRole).toString(),
              QStringLiteral("eigene Kontaktdaten (2 Einträge)"));
}

TEST_F(ContactTreeModelTest, sortChildren_foldersFirstAscendingLastDescending)
{
    // "kurz" and "KURZ" are equal without case and keep their order both ways.
    for (const char* name :
         {"Zander, Paul", "ärger, Uwe", "kurz", "Bauer, Ina", "ober, Max", "KURZ", "Österreich, Tom"})
        add(own, QString::fromUtf8(name), QStringLiteral("1"), {});
    // Hidden in SMS mode, this contact still takes part in the sort but gets no row.
    ContactNode* hidden = add(own, QStringLiteral("Ahorn, Ohne Nummer"), {}, QStringLiteral("9"));
    // zander is row 1 before sorting; the persistent index must follow it to its new row.
    QPersistentModelIndex zanderIndex(model.modelIndex(zander));

    const auto childOrder = [this] {
        QStringList names;
        for (const auto& child : own->children)
            names << (child->entry->isFolder ? child->entry->folderName() : child->entry->fileAs()).toString();
        return names;
    };
    // Ascending order puts the folder first, then names compared without case and with umlauts by
    // base letter. kurz and KURZ keep their insertion order.
    const QStringList ascending = {
        QStringLiteral("Freunde"),      QStringLiteral("adler, Frida"), QStringLiteral("Ahorn, Ohne Nummer"),
        QStringLiteral("ärger, Uwe"),   QStringLiteral("Bauer, Ina"),   QStringLiteral("kurz"),
        QStringLiteral("KURZ"),         QStringLiteral("ober, Max"),    QStringLiteral("Österreich, Tom"),
        QStringLiteral("Zander, Emil"), QStringLiteral("Zander, Paul"),
    };
    model.sortChildren(own, Qt::AscendingOrder);
    EXPECT_EQ(childOrder(), ascending);
    EXPECT_EQ(model.node(zanderIndex), zander);
    // zander is at index 9 of the eleven children. The hidden Ahorn contact at index 2 takes no
    // row, so zander's row is 8.
    EXPECT_EQ(zanderIndex.row(), 8); // the hidden contact takes no row
    EXPECT_FALSE(model.modelIndex(hidden).isValid());

    // Descending order puts the folder last but still keeps kurz before KURZ, so it is not a plain
    // reversal of the ascending list.
    model.sortChildren(own, Qt::DescendingOrder);
    const QStringList descending = {
        QStringLiteral("Zander, Paul"), QStringLiteral("Zander, Emil"), QStringLiteral("Österreich, Tom"),
        QStringLiteral("ober, Max"),    QStringLiteral("kurz"),         QStringLiteral("KURZ"),
        QStringLiteral("Bauer, Ina"),   QStringLiteral("ärger, Uwe"),   QStringLiteral("Ahorn, Ohne Nummer"),
        QStringLiteral("adler, Frida"), QStringLiteral("Freunde"),
    };
    EXPECT_EQ(childOrder(), descending);
    // The folder's row at the end still carries its count text.
    EXPECT_EQ(shownTexts(own).last(), QStringLiteral("Freunde (1 Einträge)"));
    EXPECT_EQ(model.node(zanderIndex), zander);
    EXPECT_EQ(zanderIndex.row(), 1);
}

TEST_F(ContactTreeModelTest, contactsToTake_folderGivesVisibleFreeContactsBelowInTreeOrder)
{
    // A nested own folder, to show that taking a folder reaches contacts at any depth.
    ContactNode* sub = model.addFolder(freunde, folderEntry(QStringLiteral("Verein"), ContactSource::OwnContacts,
                                                            model.nextEntryId()));
    ContactNode* inSub = add(sub, QStringLiteral("Vogel, Gert"), QStringLiteral("0177"), {});
    ContactNode* alreadyTaken = add(sub, QStringLiteral("Wolf, Hans"), QStringLiteral("0178"), {});
    recipients.insert(alreadyTaken->entry.get());

    // Contacts come depth-first in tree order: oezdemir, then inSub from the nested folder, then
    // zander and adler.
    const QList<ContactEntryPtr> fromRoot = model.contactsToTake(own);
    const QList<ContactEntryPtr> expected = {oezdemir->entry, inSub->entry, zander->entry, adler->entry};
    EXPECT_EQ(fromRoot, expected); // Braun has no mobile number, Wolf is a recipient already

    // The recipient list marks what it took; a second take finds nothing new.
    for (const ContactEntryPtr& e : fromRoot)
        recipients.insert(e.get());
    EXPECT_TRUE(model.contactsToTake(own).isEmpty());

    // A contact gives itself under the same rule.
    EXPECT_EQ(model.contactsToTake(schulz), QList<ContactEntryPtr> {schulz->entry});
    // Taking a single contact follows the same rules as a folder: it must be visible and not yet a
    // recipient.
    EXPECT_TRUE(model.contactsToTake(zander).isEmpty()); // taken
    EXPECT_TRUE(model.contactsToTake(alt).isEmpty());    // hidden in SMS mode
    EXPECT_TRUE(model.contactsToTake(nullptr).isEmpty());
    model.setComposeMode(ComposeMode::Fax);
    // In fax mode kunden yields meier and alt, which now shows inside archiv; schulz is hidden.
    EXPECT_EQ(model.contactsToTake(kunden), (QList<ContactEntryPtr> {meier->entry, alt->entry}));
}

TEST_F(ContactTreeModelTest, findTakeableContact_matchesContactsOnlyAndIgnoresVisibility)
{
    // Lookup by entry id ignores the compose mode, so alt is found although it is hidden.
    EXPECT_EQ(model.findTakeableContact(alt->entry->entryId), alt->entry); // hidden in SMS mode
    EXPECT_EQ(model.findTakeableContact(zander->entry->entryId), zander->entry);
    recipients.insert(zander->entry.get());
    // Once the entry is a recipient, lookup no longer returns it.
    EXPECT_EQ(model.findTakeableContact(zander->entry->entryId), nullptr);
    // The own subfolder carries a number from the same counter (image -1).
    ASSERT_GT(freunde->entry->entryId, 0);
    // A folder's id comes from the same counter but never matches as a contact.
    EXPECT_EQ(model.findTakeableContact(freunde->entry->entryId), nullptr);
    EXPECT_EQ(model.findTakeableContact(0), nullptr); // roots and Outlook folders
    // An id above any that was handed out finds nothing.
    EXPECT_EQ(model.findTakeableContact(100000), nullptr);
}

TEST_F(ContactTreeModelTest, contactsBelow_givesEveryContactAtAnyDepth)
{
    recipients.insert(meier->entry.get()); // a drop copies recipients too
    // Unlike contactsToTake, contactsBelow ignores both visibility and recipient marks: meier is a
    // recipient and alt is hidden, yet both are listed.
    EXPECT_EQ(model.contactsBelow(outlook), (QList<ContactEntryPtr> {meier->entry, schulz->entry, alt->entry}));
    EXPECT_EQ(model.contactsBelow(own),
              (QList<ContactEntryPtr> {oezdemir->entry, braun->entry, zander->entry, adler->entry}));
    // A contact yields itself, even while it is hidden.
    EXPECT_EQ(model.contactsBelow(braun), QList<ContactEntryPtr> {braun->entry});
    EXPECT_TRUE(model.contactsBelow(nullptr).isEmpty());
}

TEST_F(ContactTreeModelTest, removeRoots_removeFirstRootOfSourceAndReleaseEntries)
{
    // A second own-contacts root added after the first, so the test can show that removal takes
    // only the earlier root.
    ContactNode* secondOwn =
        model.addSourceRoot(folderEntry(QStringLiteral("eigene Kontaktdaten"), ContactSource::OwnContacts));
    // This contact gets an id after every contact the fixture added, and it must remain findable
    // once the first own root is gone.
    ContactNode* later = add(secondOwn, QStringLiteral("Später, Ida"), QStringLiteral("0179"), {});
    // Holds zander's entry outside the tree, as the recipient list would.
    const ContactEntryPtr heldByRecipientList = zander->entry;
    // Watches braun's entry without owning it, to see it freed together with the tree.
    const std::weak_ptr<ContactEntry> notHeld = braun->entry;
    const ContactEntry* braunEntry = braun->entry.get();

    // Removing the first own root moves the later one up to row 1, where it becomes that source's
    // top-level root.
    EXPECT_TRUE(model.removeSourceRoot(ContactSource::OwnContacts));
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.node(model.index(0, 0)), outlook);
    EXPECT_EQ(model.node(model.index(1, 0)), secondOwn);
    EXPECT_EQ(model.topLevelRoot(ContactSource::OwnContacts), secondOwn);
    EXPECT_TRUE(notHeld.expired());
    EXPECT_EQ(model.nodeOfEntry(braunEntry), nullptr);
    // The test's copy is the only owner left, so the tree keeps no reference to a removed entry.
    EXPECT_EQ(heldByRecipientList.use_count(), 1); // still alive for the list
    // An entry kept alive outside the tree is no longer found by its id.
    EXPECT_EQ(model.findTakeableContact(heldByRecipientList->entryId), nullptr);
    EXPECT_EQ(model.findTakeableContact(later->entry->entryId), later->entry);

    EXPECT_TRUE(model.removeSourceRoot(ContactSource::Outlook));
    // With no root of the source left, removal returns false and changes nothing.
    EXPECT_FALSE(model.removeSourceRoot(ContactSource::Outlook));
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.node(model.index(0, 0)), secondOwn);
    EXPECT_TRUE(model.removeSourceRoot(ContactSource::OwnContacts));
    EXPECT_FALSE(model.removeSourceRoot(ContactSource::OwnContacts));
    EXPECT_TRUE(model.isEmpty());
    // Switching mode and recounting must also work when the tree is empty.
    model.setComposeMode(ComposeMode::Fax); // an empty tree is fine
    model.recountFolders();
}

// The map from entries to nodes is rebuilt after large changes; whatever
// changed, every entry has exactly its one node.
TEST_F(ContactTreeModelTest, nodeOfEntry_followsLargeAndSmallChangesAndNoEntryGetsTwoNodes)
{
    // A source's read: a batch that alone holds its entries.
    QList<ContactEntryPtr> read;
    // One hundred contacts, each with a new id and a mobile number, so all of them are visible in
    // SMS mode.
    for (int i = 0; i < 100; ++i)
        read.append(contactEntry(model.nextEntryId(), QStringLiteral("Neu %1").arg(i), QStringLiteral("0170")));
    model.addContacts(freunde, read);
    // The same entry twice, and entries already in the tree, add nothing.
    const ContactEntryPtr once = contactEntry(model.nextEntryId(), QStringLiteral("Einmal"), QStringLiteral("0170"));
    // Of these four only the first once adds a node; the repeat, an entry already in freunde and
    // one under own are skipped. freunde grows from 2 children to 103.
    model.addContacts(freunde, {once, once, read.first(), zander->entry});
    ASSERT_EQ(freunde->children.size(), size_t(2 + 100 + 1));
    read.append(once);
    // Every entry of the batch, once included, maps to its own node directly under freunde.
    for (const ContactEntryPtr& entry : std::as_const(read)) {
        const ContactNode* node = model.nodeOfEntry(entry.get());
        ASSERT_NE(node, nullptr) << entry->fileAs().toString().toStdString();
        EXPECT_EQ(node->entry, entry);
        EXPECT_EQ(node->parent, freunde);
    }

    // A single contact goes, then a whole folder.
    const ContactEntry* zanderEntry = zander->entry.get();
    // Removing one contact drops only its own mapping.
    model.removeNode(zander);
    EXPECT_EQ(model.nodeOfEntry(zanderEntry), nullptr);
    EXPECT_EQ(model.nodeOfEntry(adler->entry.get()), adler);
    // Removing a folder drops the mappings of every contact below it and leaves other sources
    // alone.
    model.removeNode(freunde);
    for (const ContactEntryPtr& entry : std::as_const(read))
        EXPECT_EQ(model.nodeOfEntry(entry.get()), nullptr);
    EXPECT_EQ(model.nodeOfEntry(meier->entry.get()), meier);

    // A few nodes are found at once.
    ContactNode* late = add(own, QStringLiteral("Spät, Eva"), QStringLiteral("0176"), {});
    // A node added after the large removals is found, and so is one that was never touched.
    EXPECT_EQ(model.nodeOfEntry(late->entry.get()), late);
    EXPECT_EQ(model.nodeOfEntry(alt->entry.get()), alt);
}

TEST_F(ContactTreeModelTest, entryNumbers_areNeverReusedAfterRereadingASource)
{
    // The highest id in use, folders included, since forEachEntry visits them too.
    qint32 highest = 0;
    model.forEachEntry([&highest](const ContactEntry& e) { highest = std::max(highest, e.entryId); });
    ASSERT_GT(highest, 0);

    // The own contacts held the newest ids. After removing and re-reading them, the next id
    // follows the highest one ever given, not the highest one still left in the tree.
    model.removeSourceRoot(ContactSource::OwnContacts);
    ContactNode* reread =
        model.addSourceRoot(folderEntry(QStringLiteral("eigene Kontaktdaten"), ContactSource::OwnContacts));
    ContactNode* again = add(reread, QStringLiteral("Zander, Emil"), QStringLiteral("0174"), {});
    EXPECT_EQ(again->entry->entryId, highest + 1);
}

TEST_F(ContactTreeModelTest, imageIndex_openFolderWhenExpandedAndMarksFollowTheEntry)
{
    const QModelIndex freundeIndex = model.modelIndex(freunde);
    const QModelIndex kundenIndex = model.modelIndex(kunden);
    const QModelIndex zanderIndex = model.modelIndex(zander);
    // ImageRole reports the own subfolder as a plain folder, even though its stored image differs.
    EXPECT_EQ(freundeIndex.data(ContactTreeModel::ImageRole).toInt(), int(ContactImage::Folder)); // stored -1
    EXPECT_EQ(kundenIndex.data(ContactTreeModel::ImageRole).toInt(), int(ContactImage::Folder));
    EXPECT_EQ(zanderIndex.data(ContactTreeModel::ImageRole).toInt(), int(ContactImage::Contact));

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Expanding and collapsing each emit one dataChanged, two in all, so views repaint the icon.
    model.setExpanded(freundeIndex, true);
    EXPECT_EQ(freundeIndex.data(ContactTreeModel::ImageRole).toInt(), int(ContactImage::OpenFolder));
    model.setExpanded(freundeIndex, false);
    EXPECT_EQ(freundeIndex.data(ContactTreeModel::ImageRole).toInt(), int(ContactImage::Folder));
    EXPECT_EQ(changed.count(), 2);

    changed.clear();
    recipients.insert(zander->entry.get());
    // entryChanged signals the node of that entry, which now reads as a recipient through the
    // recipient check.
    model.entryChanged(zander->entry.get());
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].value<QModelIndex>(), zanderIndex);
    EXPECT_EQ(zanderIndex.data(ContactTreeModel::ImageRole).toInt(), int(ContactImage::Recipient));
    model.entryChanged(alt->entry.get()); // hidden: nothing to repaint
    model.entryChanged(nullptr);
    // Neither the hidden entry nor null added a signal.
    EXPECT_EQ(changed.count(), 1);

    // The model names the kind only; how it looks is the view's.
    EXPECT_FALSE(model.modelIndex(schulz).data(Qt::DecorationRole).isValid());
    EXPECT_EQ(model.modelIndex(adler).data(ContactTreeModel::ImageRole).toInt(), int(ContactImage::Contact));

    // Without a recipient check no contact is taken.
    model.setRecipientCheck({});
    // With the check cleared, zander reads as a plain contact and is takeable again, although
    // recipients still holds it.
    EXPECT_EQ(zanderIndex.data(ContactTreeModel::ImageRole).toInt(), int(ContactImage::Contact));
    EXPECT_EQ(model.contactsToTake(zander), QList<ContactEntryPtr> {zander->entry});
}

TEST_F(ContactTreeModelTest, forEachEntry_visitsAllEntriesInTreeOrder)
{
    QStringList names;
    // Pre-order walk: each folder comes before its children and children keep their insertion
    // order; hidden contacts and folders are included.
    model.forEachEntry(
        [&names](const ContactEntry& e) { names << (e.isFolder ? e.folderName() : e.fileAs()).toString(); });
    EXPECT_EQ(names,
              QStringList({QStringLiteral("Outlook"), QStringLiteral("Kunden"), QStringLiteral("Meier, Anna"),
                           QStringLiteral("Schulz, Bernd"), QStringLiteral("Archiv"), QStringLiteral("Alt, Carla"),
                           QStringLiteral("eigene Kontaktdaten"), QStringLiteral("Freunde"),
                           QStringLiteral("Özdemir, Ömer"), QStringLiteral("Braun, Dora"),
                           QStringLiteral("Zander, Emil"), QStringLiteral("adler, Frida")}));
}

TEST_F(ContactTreeModelTest, nodeInfoAndDrag_describeTheNode)
{
    // nodeInfo marks a source root as a top-level folder with its source; a subfolder is not top
    // level.
    EXPECT_EQ(model.nodeInfo(own).kind, ContactNodeKind::Folder);
    EXPECT_TRUE(model.nodeInfo(own).topLevel);
    EXPECT_EQ(model.nodeInfo(own).source, ContactSource::OwnContacts);
    EXPECT_FALSE(model.nodeInfo(freunde).topLevel);
    EXPECT_EQ(model.nodeInfo(meier).kind, ContactNodeKind::Contact);
    EXPECT_EQ(model.nodeInfo(meier).source, ContactSource::Outlook);
    // A null node gives kind None.
    EXPECT_EQ(model.nodeInfo(nullptr).kind, ContactNodeKind::None);

    // The caller owns the returned object. It holds the selected nodes' entry ids in selection
    // order, comma separated; an empty selection gives null.
    std::unique_ptr<QMimeData> mime(model.mimeData({model.modelIndex(meier), model.modelIndex(zander)}));
    ASSERT_NE(mime, nullptr);
    EXPECT_EQ(model.mimeTypes(), QStringList {ContactTreeMime::format()});
    EXPECT_EQ(mime->data(ContactTreeMime::format()),
              QByteArray::number(meier->entry->entryId) + ',' + QByteArray::number(zander->entry->entryId));
    EXPECT_EQ(model.mimeData({}), nullptr);
}

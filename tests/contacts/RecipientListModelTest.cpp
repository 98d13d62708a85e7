/*
 * Tests RecipientListModel, a two-column Qt item model of message recipients held as shared
 * ContactEntryPtr. Entries come from contact trees, from typed numbers or from loaded lists, and
 * they leave through row removal, clearing, a mode switch or relinking of re-read own contacts.
 * The fixture records every recipientMarkChanged entry in order and counts listChanged and cleared
 * signals, so tests can check which tree marks must be repainted and when the window is told. A
 * fatal QAbstractItemModelTester watches each change, so insertions, removals and sorts must keep
 * the model's row bookkeeping consistent.
 */
#include "contacts/RecipientListModel.h"

#include "common/ContactFixtures.h"

#include <QAbstractItemModelTester>
#include <QHash>
#include <QPersistentModelIndex>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

class RecipientListModelTest : public ::testing::Test
{
protected:
    // The list itself is the context object, so the lambdas are disconnected when the model is
    // destroyed, before the recording members they write to.
    RecipientListModelTest()
    {
        QObject::connect(&list, &RecipientListModel::recipientMarkChanged, &list,
                         [this](const ContactEntryPtr& entry) { marked << entry; });
        QObject::connect(&list, &RecipientListModel::listChanged, &list, [this] { ++changes; });
        QObject::connect(&list, &RecipientListModel::cleared, &list, [this] { ++clears; });
    }

    // Collects the display text of one column in the current row order, including any sort.
    QStringList column(int col) const
    {
        QStringList texts;
        for (int row = 0; row < list.rowCount(); ++row)
            texts << list.index(row, col).data().toString();
        return texts;
    }

    RecipientListModel list;
    // Declared after list, so it is constructed once the model exists. Fatal mode aborts the test
    // on the first inconsistency.
    QAbstractItemModelTester tester {&list, QAbstractItemModelTester::FailureReportingMode::Fatal};
    QList<ContactEntryPtr> marked;
    int changes = 0;
    int clears = 0;
};

} // namespace

TEST_F(RecipientListModelTest, addFromTree_takesOnlyContactsNotYetRecipientsAndMarksThem)
{
    const ContactEntryPtr fresh = contactEntry(1, u"Anna"_s, u"0171"_s);
    const ContactEntryPtr unmarked = contactEntry(2, u"Bert"_s, u"0172"_s);
    const ContactEntryPtr taken = contactEntry(3, u"Carl"_s, u"0173"_s);
    const ContactEntryPtr folder = contactEntry(4, {}, {}, {});
    folder->isFolder = true;
    // Taken is made a recipient first. The recorders are then reset, so only the second call is
    // counted.
    ASSERT_EQ(list.addContacts({taken}), 1);
    ASSERT_TRUE(list.isRecipient(*taken));
    marked.clear();
    changes = 0;

    // The batch mixes two new contacts, one already taken, a folder, a null and a repeat of fresh.
    // Only the two new ones count, which gives 2.
    const int added = list.addContacts({fresh, unmarked, taken, folder, nullptr, fresh});

    EXPECT_EQ(added, 2);
    ASSERT_EQ(list.count(), 3);
    // Pointer identity: the list holds the tree's entry itself, so its mark is seen from the tree.
    EXPECT_EQ(list.entryAt(1), fresh); // the tree's own entry, not a copy
    EXPECT_EQ(list.entryAt(2), unmarked);
    EXPECT_TRUE(list.isRecipient(*fresh));
    EXPECT_TRUE(list.isRecipient(*unmarked));
    EXPECT_FALSE(list.isRecipient(*folder));
    EXPECT_EQ(marked, (QList<ContactEntryPtr> {fresh, unmarked}));
    // One listChanged for the whole batch, not one per contact.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(column(0), (QStringList {u"Carl"_s, u"Anna"_s, u"Bert"_s}));
    EXPECT_EQ(column(1), (QStringList {u"0173"_s, u"0171"_s, u"0172"_s}));
}

TEST_F(RecipientListModelTest, sameContactDirectlyAndThroughFolder_isInListOnce)
{
    const ContactEntryPtr anna = contactEntry(1, u"Anna"_s, u"0171"_s);
    // Same number as Anna but another contact. Duplicate checks for tree contacts go by contact,
    // so Bert is added while Anna's second add is skipped.
    const ContactEntryPtr bert = contactEntry(2, u"Bert"_s, u"0171"_s); // same number, other contact
    list.addContacts({anna});
    list.addContacts({anna, bert});

    EXPECT_EQ(list.entries(), (QList<ContactEntryPtr> {anna, bert}));
}

TEST_F(RecipientListModelTest, addTypedNumber_refusesExactDuplicatesOfTheNumberOfTheMode)
{
    struct Case
    {
        ComposeMode mode;
        QString typed;
        bool added;
    };
    // The list holds a tree contact (mobile 01711, fax 0301) and a typed "0171 2".
    const Case cases[] = {
        {ComposeMode::Sms, u"01711"_s, false},
        {ComposeMode::Sms, u"0171 1"_s, true}, // blanks count
        {ComposeMode::Sms, u"01712"_s, true},  // the typed one kept its blank
        {ComposeMode::Sms, u"0171 2"_s, false},
        {ComposeMode::Sms, u"0301"_s, true}, // fax numbers do not count in SMS mode
        {ComposeMode::Sms, u"01711 "_s, true},
        {ComposeMode::Fax, u"0301"_s, false},
        {ComposeMode::Fax, u"01711"_s, true}, // mobile numbers do not count in fax mode
        {ComposeMode::Fax, u"0171 2"_s, false},
    };
    // Each case builds its own model, so entries from earlier cases cannot affect the duplicate
    // check.
    for (const Case& c : cases) {
        RecipientListModel fresh;
        fresh.setComposeMode(c.mode);
        fresh.addContacts({contactEntry(1, u"Anna"_s, u"01711"_s, u"0301"_s)});
        // The typed number keeps its blank, so the later "01712" is not an exact match and is
        // added.
        ASSERT_TRUE(fresh.addTypedNumber(u"erster"_s, u"0171 2"_s));
        EXPECT_EQ(fresh.addTypedNumber(u"manuelle Eingabe"_s, c.typed), c.added)
            << (c.mode == ComposeMode::Fax ? "fax " : "sms ") << c.typed.toStdString();
        // Two entries stand in the list before the typed one: one more only when it was accepted.
        EXPECT_EQ(fresh.count(), c.added ? 3 : 2);
    }
}

TEST_F(RecipientListModelTest, addTypedNumber_createsOwnEntryWithTheNumberOfTheMode)
{
    // A typed entry puts the name into both fileAs and fullName, and the number into the mobile
    // field in SMS mode. It has entryId 0, Gender::Male, no folder flag and no mark, so no mark
    // signal is sent.
    ASSERT_TRUE(list.addTypedNumber(u"Müller"_s, u"+49171"_s));
    const ContactEntryPtr sms = list.entryAt(0);
    EXPECT_EQ(sms->fileAs(), u"Müller"_s);
    EXPECT_EQ(sms->fullName(), u"Müller"_s);
    EXPECT_EQ(sms->mobile(), u"+49171"_s);
    EXPECT_TRUE(sms->businessFax().isEmpty());
    EXPECT_FALSE(list.isRecipient(*sms));
    EXPECT_EQ(sms->entryId, 0);
    EXPECT_EQ(sms->gender, Gender::Male);
    EXPECT_FALSE(sms->isFolder);
    EXPECT_TRUE(marked.isEmpty());

    // The mode switch empties the list, so the fax entry lands at row 0 with the number in
    // businessFax.
    list.setComposeMode(ComposeMode::Fax);
    ASSERT_TRUE(list.addTypedNumber(u"Büro"_s, u"0301"_s));
    const ContactEntryPtr fax = list.entryAt(0);
    EXPECT_EQ(fax->businessFax(), u"0301"_s);
    EXPECT_TRUE(fax->mobile().isEmpty());
    EXPECT_EQ(column(1), QStringList {u"0301"_s});
}

TEST_F(RecipientListModelTest, removeFirstSelected_removesFirstSelectedAndContactCanBeTakenAgain)
{
    const ContactEntryPtr anna = contactEntry(1, u"Anna"_s, u"0171"_s);
    const ContactEntryPtr bert = contactEntry(2, u"Bert"_s, u"0172"_s);
    const ContactEntryPtr carl = contactEntry(3, u"Carl"_s, u"0173"_s);
    list.addContacts({anna, bert, carl});
    marked.clear();

    // Of rows 2, 1 and 7 the lowest valid row, 1, is removed; 7 lies outside the list and is
    // ignored.
    list.removeFirstSelected({2, 1, 7}); // the selection model gives rows in any order
    EXPECT_EQ(list.entries(), (QList<ContactEntryPtr> {anna, carl}));
    EXPECT_FALSE(list.isRecipient(*bert));
    EXPECT_EQ(marked, QList<ContactEntryPtr> {bert});

    const int before = changes;
    // Empty and out-of-range selections change nothing and send no listChanged.
    list.removeFirstSelected({});
    list.removeFirstSelected({-1, 5});
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(changes, before);

    // Removal cleared Bert's mark, so the tree may hand him in again.
    EXPECT_EQ(list.addContacts({bert}), 1);
    EXPECT_TRUE(list.isRecipient(*bert));
}

TEST_F(RecipientListModelTest, removeRows_removesAllSelected)
{
    const ContactEntryPtr anna = contactEntry(1, u"Anna"_s, u"0171"_s);
    const ContactEntryPtr bert = contactEntry(2, u"Bert"_s, u"0172"_s);
    const ContactEntryPtr carl = contactEntry(3, u"Carl"_s, u"0173"_s);
    list.addContacts({anna, bert, carl});
    list.addTypedNumber(u"Dora"_s, u"0174"_s);
    const ContactEntryPtr dora = list.entryAt(3);
    marked.clear();

    // Rows may repeat and come in any order. Rows 0, 2 and 3 go and Bert alone stays.
    list.removeRows({3, 0, 2, 0});
    EXPECT_EQ(list.entries(), QList<ContactEntryPtr> {bert});
    EXPECT_FALSE(list.isRecipient(*anna));
    EXPECT_FALSE(list.isRecipient(*carl));
    EXPECT_TRUE(list.isRecipient(*bert));
    // A typed number stands in no tree, so it has no mark to repaint.
    EXPECT_EQ(marked, (QList<ContactEntryPtr> {anna, carl}));
    EXPECT_FALSE(list.isRecipient(*dora));
}

TEST_F(RecipientListModelTest, clearingMarksContactsFreeAndTellsTheWindow)
{
    const ContactEntryPtr anna = contactEntry(1, u"Anna"_s, u"0171"_s);
    const ContactEntryPtr bert = contactEntry(2, u"Bert"_s, u"0172"_s);
    list.addContacts({anna, bert});
    list.addTypedNumber(u"typed"_s, u"0173"_s);
    // A weak pointer: the model is the only owner of a typed entry, so it shows whether clear
    // releases it.
    const std::weak_ptr<ContactEntry> typed = list.entryAt(2);

    list.clear();
    EXPECT_TRUE(list.isEmpty());
    EXPECT_FALSE(list.isRecipient(*anna));
    EXPECT_FALSE(list.isRecipient(*bert));
    // One cleared signal per clear call, and the tree contacts lose their marks.
    EXPECT_EQ(clears, 1);
    marked.clear();
    EXPECT_TRUE(typed.expired()); // the list's own entries go with it

    // The user's clearing runs on an empty list too, so the caption resets.
    list.clear();
    EXPECT_EQ(clears, 2);
}

TEST_F(RecipientListModelTest, clearForReload_marksContactsUnmarkedWithoutClearedSignal)
{
    const ContactEntryPtr anna = contactEntry(1, u"Anna"_s, u"0171"_s);
    list.addContacts({anna});
    marked.clear();

    // Unmarks and sends a mark signal for each tree contact, but no cleared signal, so the caption
    // is not reset by a reload.
    list.clearForReload();
    EXPECT_TRUE(list.isEmpty());
    EXPECT_FALSE(list.isRecipient(*anna));
    EXPECT_EQ(marked, QList<ContactEntryPtr> {anna});
    EXPECT_EQ(clears, 0);
    // -1 may be taken again.
    EXPECT_EQ(list.addContacts({anna}), 1);
}

TEST_F(RecipientListModelTest, addContactById_takesFoundContactOnly)
{
    const ContactEntryPtr anna = contactEntry(7, u"Anna"_s, {}); // no number: visibility is not checked
    const ContactEntryPtr folder = contactEntry(8, u"Ordner"_s, {}, {});
    folder->isFolder = true;
    int asked = 0;
    // Counts the queries. Id 7 answers nothing once Anna is a recipient, 8 gives a folder, 9 gives
    // a contact other than the one asked for, and 42 gives nothing.
    const RecipientListModel::Finder finder = [&](int id) -> ContactEntryPtr {
        ++asked;
        if (id == 7)
            return list.isRecipient(*anna) ? nullptr : anna;
        if (id == 8)
            return folder;
        if (id == 9)
            return anna; // a finder that answers with the wrong contact
        return nullptr;
    };

    // Six calls yet five queries: with a null finder the model asks nothing. Of all the answers,
    // only Anna's first is taken, even though she has no number.
    list.addContactById(7, finder);
    list.addContactById(7, finder);
    list.addContactById(8, finder);
    list.addContactById(9, finder);
    list.addContactById(42, finder);
    list.addContactById(7, nullptr);

    EXPECT_EQ(asked, 5);
    EXPECT_EQ(list.entries(), QList<ContactEntryPtr> {anna});
    EXPECT_TRUE(list.isRecipient(*anna));
}

TEST_F(RecipientListModelTest, relinkOwnContacts_movesMarksToTheEntriesReadAgain)
{
    // Builds an own contact whose ownContactId is the key that relinkOwnContacts passes to its
    // finder.
    const auto own = [](qint32 entryId, qint32 row, const QString& name, const QString& mobile) {
        ContactEntryPtr e = contactEntry(entryId, name, mobile);
        e->ownContactId = row;
        return e;
    };
    const ContactEntryPtr anna = own(1, 10, u"Anna"_s, u"0171"_s);
    const ContactEntryPtr bert = own(2, 11, u"Bert"_s, u"0172"_s);
    const ContactEntryPtr carl = own(3, 12, u"Carl"_s, u"0173"_s);
    const ContactEntryPtr dora = contactEntry(4, u"Dora"_s, u"0174"_s, {}, ContactSource::Outlook);
    list.addContacts({anna, bert, carl, dora});
    // Read again: Anna with another number, Bert without one, Carl gone.
    const ContactEntryPtr annaNow = own(5, 10, u"Anna"_s, u"0179"_s);
    const ContactEntryPtr bertNow = own(6, 11, u"Bert"_s, {});
    // Key 12 is missing, so QHash::value returns a null pointer for Carl, as if the row were gone.
    const QHash<qint32, ContactEntryPtr> reread {{10, annaNow}, {11, bertNow}};
    marked.clear();

    // Anna's entry is swapped for the re-read one with the new number. Bert, now without a number,
    // and Carl, not found, leave the list, while the Outlook entry is untouched. The call returns
    // 2 here.
    EXPECT_EQ(list.relinkOwnContacts([&](qint32 row) { return reread.value(row); }), 2);
    EXPECT_EQ(list.entries(), (QList<ContactEntryPtr> {annaNow, dora}));
    EXPECT_EQ(column(1), (QStringList {u"0179"_s, u"0174"_s}));
    EXPECT_TRUE(list.isRecipient(*annaNow));
    EXPECT_TRUE(list.isRecipient(*dora)) << "other sources are left alone";
    for (const ContactEntryPtr& old : {anna, bert, carl, bertNow})
        EXPECT_FALSE(list.isRecipient(*old)) << old->fileAs().toString().toStdString();
    // The new mark first, then the recipients that left.
    EXPECT_EQ(marked, (QList<ContactEntryPtr> {annaNow, bert, carl}));

    // Once linked, reading the same entries again changes nothing.
    marked.clear();
    // The entries are already the re-read ones, so the second pass returns 0 and sends no mark
    // signals.
    EXPECT_EQ(list.relinkOwnContacts([&](qint32 row) { return reread.value(row); }), 0);
    EXPECT_EQ(list.entries(), (QList<ContactEntryPtr> {annaNow, dora}));
    EXPECT_TRUE(marked.isEmpty());
}

TEST_F(RecipientListModelTest, appendEntry_addsWithoutChecks)
{
    list.addTypedNumber(u"A"_s, u"0171"_s);
    auto loaded = std::make_shared<ContactEntry>();
    loaded->setFileAs(u"B"_s);
    loaded->setMobile(u"0171"_s);
    // appendEntry does no duplicate check and sets no mark. The null pointer adds no row, which
    // leaves two rows.
    list.appendEntry(loaded);
    list.appendEntry(nullptr);
    EXPECT_EQ(column(1), (QStringList {u"0171"_s, u"0171"_s}));
    EXPECT_FALSE(list.isRecipient(*loaded)) << "a loaded entry carries no mark";
    EXPECT_TRUE(marked.isEmpty());
}

TEST_F(RecipientListModelTest, headerClick_sortsGermanCaseInsensitiveBothWays)
{
    const QStringList names {u"bernd"_s, u"Ärger"_s, u"Zora"_s, u"anton"_s, u"Otto"_s, u"öl"_s};
    for (int i = 0; i < names.size(); ++i)
        list.addTypedNumber(names.at(i), QString::number(900 - i));
    // A persistent index on Zora, to check that sorting moves it with its row rather than keeping
    // row 2.
    const QPersistentModelIndex zora = list.index(2, 0);

    // -1 means the list has not been sorted yet.
    EXPECT_EQ(list.sortColumn(), -1);
    list.sortByColumnHeader(RecipientListModel::NameColumn);
    // Case-insensitive with umlauts next to their base letter: Ärger between anton and bernd, öl
    // before Otto.
    EXPECT_EQ(column(0), (QStringList {u"anton"_s, u"Ärger"_s, u"bernd"_s, u"öl"_s, u"Otto"_s, u"Zora"_s}));
    EXPECT_EQ(list.sortOrder(), Qt::AscendingOrder);
    EXPECT_EQ(zora.row(), 5); // a selection follows its recipient
    EXPECT_EQ(zora.data().toString(), u"Zora"_s);

    // A second click on the same header flips the order to descending.
    list.sortByColumnHeader(RecipientListModel::NameColumn);
    EXPECT_EQ(column(0), (QStringList {u"Zora"_s, u"Otto"_s, u"öl"_s, u"bernd"_s, u"Ärger"_s, u"anton"_s}));
    EXPECT_EQ(list.sortOrder(), Qt::DescendingOrder);

    // Another column starts ascending again.
    list.sortByColumnHeader(RecipientListModel::NumberColumn);
    // Typed numbers 900 down to 895, in the order the names were added, now sorted ascending as
    // text.
    EXPECT_EQ(column(1), (QStringList {u"895"_s, u"896"_s, u"897"_s, u"898"_s, u"899"_s, u"900"_s}));
    list.sortByColumnHeader(RecipientListModel::NumberColumn);
    EXPECT_EQ(column(1), (QStringList {u"900"_s, u"899"_s, u"898"_s, u"897"_s, u"896"_s, u"895"_s}));

    // Added later: at the end, until the next sort.
    list.addTypedNumber(u"Aaron"_s, u"999"_s);
    // New entries are appended rather than sorted in, until the next header click.
    EXPECT_EQ(column(0).last(), u"Aaron"_s);
}

TEST_F(RecipientListModelTest, numberColumnSortsByFaxNumbersInFaxMode)
{
    list.setComposeMode(ComposeMode::Fax);
    // Mobile numbers 3, 1, 2 and fax numbers 20, 30, 10: sorting by fax gives C, A, B, while
    // mobiles would have given B, C, A.
    list.addContacts({contactEntry(1, u"A"_s, u"3"_s, u"20"_s), contactEntry(2, u"B"_s, u"1"_s, u"30"_s),
                      contactEntry(3, u"C"_s, u"2"_s, u"10"_s)});
    list.sortByColumnHeader(RecipientListModel::NumberColumn);
    EXPECT_EQ(column(0), (QStringList {u"C"_s, u"A"_s, u"B"_s}));
    EXPECT_EQ(column(1), (QStringList {u"10"_s, u"20"_s, u"30"_s}));
}

TEST_F(RecipientListModelTest, modeDecidesNumberColumnAndSwitchEmptiesList)
{
    EXPECT_EQ(list.headerData(0, Qt::Horizontal).toString(), u"Name"_s);
    EXPECT_EQ(list.headerData(1, Qt::Horizontal).toString(), u"Kontaktnummer"_s);
    EXPECT_EQ(list.columnCount(), 2);

    const ContactEntryPtr anna = contactEntry(1, u"Anna"_s, u"0171"_s, u"0301"_s);
    list.addContacts({anna});
    EXPECT_EQ(column(1), QStringList {u"0171"_s});

    // Changing the mode empties the list, clears Anna's mark and sends cleared, since the numbers
    // shown depend on the mode.
    list.setComposeMode(ComposeMode::Fax);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_FALSE(list.isRecipient(*anna));
    EXPECT_EQ(clears, 1);

    list.addContacts({anna});
    EXPECT_EQ(column(1), QStringList {u"0301"_s});
    // Setting the mode already in use keeps the list.
    list.setComposeMode(ComposeMode::Fax); // no change, no clearing
    EXPECT_EQ(list.count(), 1);
}

TEST_F(RecipientListModelTest, aNumberAlreadyInTheListIsMarkedWithAHint)
{
    // A saved list loaded, then the folder that holds the same people.
    list.appendEntries(
        {contactEntry(0, u"Adler, Anna"_s, u"0171 1"_s), contactEntry(0, u"Bauer, Bernd"_s, u"0171 2"_s)});
    list.addContacts(
        {contactEntry(7, u"Adler, Anna"_s, u"+49 171 1"_s), contactEntry(8, u"Zander, Zoe"_s, u"0171 9"_s)});
    list.addTypedNumber(u"Bernd mobil"_s, u"0049 (0)171 2"_s);

    // Reads RepeatedNumberRole for each row and checks that the tooltip appears exactly when that
    // role is set.
    const auto repeats = [this] {
        QList<bool> flags;
        for (int row = 0; row < list.rowCount(); ++row) {
            const QModelIndex number = list.index(row, RecipientListModel::NumberColumn);
            flags << number.data(RecipientListModel::RepeatedNumberRole).toBool();
            EXPECT_EQ(number.data(Qt::ToolTipRole).toString(),
                      flags.last() ? u"Nummer bereits in der Liste"_s : QString());
        }
        return flags;
    };
    // Spellings with "+49" and with "0049 (0)" match the national numbers above, so rows 2 and 4
    // are repeats. Zander's number is unique.
    EXPECT_EQ(repeats(), (QList<bool> {false, false, true, false, true}));

    list.removeRows({0});
    // With the first Adler gone, the "+49" Adler is the first of its number and loses the hint.
    EXPECT_EQ(repeats(), (QList<bool> {false, false, false, true})) << "the first one left: the next is no repeat";

    list.sortByColumnHeader(RecipientListModel::NameColumn);
    list.sortByColumnHeader(RecipientListModel::NameColumn); // descending: Zander, Bernd mobil, Bauer, Adler
    EXPECT_EQ(column(RecipientListModel::NameColumn),
              (QStringList {u"Zander, Zoe"_s, u"Bernd mobil"_s, u"Bauer, Bernd"_s, u"Adler, Anna"_s}));
    // After the descending sort, "Bernd mobil" is shown before "Bauer, Bernd", so the hint moves
    // to Bauer: the repeat is decided in display order.
    EXPECT_EQ(repeats(), (QList<bool> {false, false, true, false})) << "earlier in the order shown";

    // Keeps only rows 1 and 3, removing the others, which leaves two different numbers and no
    // hints.
    list.keepRows({1, 3});
    EXPECT_EQ(column(RecipientListModel::NameColumn), (QStringList {u"Bernd mobil"_s, u"Adler, Anna"_s}));
    EXPECT_EQ(repeats(), (QList<bool> {false, false}));
}

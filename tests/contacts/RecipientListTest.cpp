/*
 * Checks RecipientList, a two-column item model of recipients (name, then the number of the
 * current mode) built from contact-tree entries and typed numbers. The fixture counts the model's
 * listChanged and cleared signals and records each entry passed by entryMarkChanged, so tests can
 * check both the rows and the side effects on shared tree entries. Adding from the tree sets an
 * entry's imageindex to imgContactTaken. Removing or clearing sets it back to imgContact, or to
 * imgNone for Verteiler_delete. Switching the mode empties the list.
 */
#include "contacts/RecipientList.h"

#include "common/ContactFixtures.h"

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

class RecipientListTest : public ::testing::Test
{
protected:
    RecipientListTest()
    {
        // The list is the context object, so these lambdas disconnect when the list is destroyed
        // and never touch a dead fixture.
        QObject::connect(&list, &RecipientList::entryMarkChanged, &list,
                         [this](const ContactEntry& entry) { marked << entry; });
        QObject::connect(&list, &RecipientList::listChanged, &list, [this] { ++changes; });
        QObject::connect(&list, &RecipientList::cleared, &list, [this] { ++clears; });
    }

    // Reads the display text of every row in one column, in the model's current row order.
    QStringList column(int col) const
    {
        QStringList texts;
        for (int row = 0; row < list.rowCount(); ++row)
            texts << list.index(row, col).data().toString();
        return texts;
    }

    RecipientList list;
    // Declared after the list, so it is built on a constructed model and destroyed before it.
    // Fatal mode aborts the test on any broken model rule, for example bad row insertion or layout
    // signals.
    QAbstractItemModelTester tester{&list, QAbstractItemModelTester::FailureReportingMode::Fatal};
    QList<ContactEntry> marked;
    int changes = 0;
    int clears = 0;
};

} // namespace

// Of six inputs only two are taken. The entry already marked imgContactTaken, the folder, the null
// pointer and the second copy of fresh are all passed over.
TEST_F(RecipientListTest, addFromTree_takesOnlyContactsNotYetRecipientsAndMarksThem)
{
    const ContactEntry fresh = contactEntry(1, u"Anna"_s, u"0171"_s);
    const ContactEntry unmarked = contactEntry(2, u"Bert"_s, u"0172"_s, {}, dsMDB, imgNone);
    const ContactEntry taken = contactEntry(3, u"Carl"_s, u"0173"_s, {}, dsMDB, imgContactTaken);
    const ContactEntry folder = contactEntry(4, {}, {}, {}, dsMDB, imgContact);
    folder->isfolder = true;

    // Carl is skipped only because of his image, so the taken mark alone decides what the tree may
    // give again.
    const int added = list.addFromTree({fresh, unmarked, taken, folder, nullptr, fresh});

    EXPECT_EQ(added, 2);
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.entryAt(0), fresh); // the tree's own entry, not a copy
    EXPECT_EQ(list.entryAt(1), unmarked);
    EXPECT_EQ(fresh->imageindex, imgContactTaken);
    EXPECT_EQ(unmarked->imageindex, imgContactTaken);
    EXPECT_EQ(folder->imageindex, imgContact);
    EXPECT_EQ(marked, (QList<ContactEntry>{fresh, unmarked}));
    // One listChanged for the whole batch, while entryMarkChanged fires once per added entry.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(column(0), (QStringList{u"Anna"_s, u"Bert"_s}));
    EXPECT_EQ(column(1), (QStringList{u"0171"_s, u"0172"_s}));
}

// Duplicates are found by entry identity, not by number, so Bert with Anna's number still gets in.
TEST_F(RecipientListTest, sameContactDirectlyAndThroughFolder_isInListOnce)
{
    const ContactEntry anna = contactEntry(1, u"Anna"_s, u"0171"_s);
    const ContactEntry bert = contactEntry(2, u"Bert"_s, u"0171"_s); // same number, other contact
    list.addFromTree({anna});
    list.addFromTree({anna, bert});

    EXPECT_EQ(list.entries(), (QList<ContactEntry>{anna, bert}));
}

// Each case starts from a fresh list holding a tree contact and one typed entry. A typed number is
// refused only if it equals, character for character, the current mode's number of an entry
// already there. Blanks are not trimmed and the other mode's numbers are ignored.
TEST_F(RecipientListTest, man_import_refusesExactDuplicatesOfTheNumberOfTheMode)
{
    struct Case
    {
        ShowType mode;
        QString typed;
        bool added;
    };
    // The list holds a tree contact (mobile 01711, fax 0301) and a typed "0171 2".
    const Case cases[] = {
        {stSMS, u"01711"_s, false},
        {stSMS, u"0171 1"_s, true},  // blanks count
        {stSMS, u"01712"_s, true},   // the typed one kept its blank
        {stSMS, u"0171 2"_s, false},
        {stSMS, u"0301"_s, true},    // fax numbers do not count in SMS mode
        {stSMS, u"01711 "_s, true},
        {stFAX, u"0301"_s, false},
        {stFAX, u"01711"_s, true},   // mobile numbers do not count in fax mode
        {stFAX, u"0171 2"_s, false},
    };
    for (const Case& c : cases) {
        RecipientList fresh;
        fresh.setShowType(c.mode);
        fresh.addFromTree({contactEntry(1, u"Anna"_s, u"01711"_s, u"0301"_s)});
        // Must succeed so that the typed "0171 2" is in the list before the case's own number is
        // tried.
        ASSERT_TRUE(fresh.man_import(u"erster"_s, u"0171 2"_s));
        EXPECT_EQ(fresh.man_import(u"manuelle Eingabe"_s, c.typed), c.added)
            << (c.mode == stFAX ? "fax " : "sms ") << c.typed.toStdString();
        // Two rows before the case: Anna from the tree and the first typed entry.
        EXPECT_EQ(fresh.count(), c.added ? 3 : 2);
    }
}

// man_import builds a new entry owned by the list. Its ID is 0 and its image is imgNone. The name
// goes to both fileas and fullname, and the number goes to tel_mobile or fax_business depending on
// the mode. No entryMarkChanged is sent, since no tree entry is marked.
TEST_F(RecipientListTest, man_import_createsOwnEntryWithTheNumberOfTheMode)
{
    ASSERT_TRUE(list.man_import(u"Müller"_s, u"+49171"_s));
    const ContactEntry sms = list.entryAt(0);
    EXPECT_EQ(sms->fileas, u"Müller"_s);
    EXPECT_EQ(sms->fullname, u"Müller"_s);
    EXPECT_EQ(sms->tel_mobile, u"+49171"_s);
    EXPECT_TRUE(sms->fax_business.isEmpty());
    EXPECT_EQ(sms->imageindex, imgNone);
    EXPECT_EQ(sms->ID, 0);
    EXPECT_EQ(sms->gender, geMALE);
    EXPECT_FALSE(sms->isfolder);
    EXPECT_TRUE(marked.isEmpty());

    // Switching to fax empties the list, so the fax entry lands at row 0.
    list.setShowType(stFAX);
    ASSERT_TRUE(list.man_import(u"Büro"_s, u"0301"_s));
    const ContactEntry fax = list.entryAt(0);
    EXPECT_EQ(fax->fax_business, u"0301"_s);
    EXPECT_TRUE(fax->tel_mobile.isEmpty());
    EXPECT_EQ(column(1), QStringList{u"0301"_s});
}

TEST_F(RecipientListTest, btnvertClick_removesFirstSelectedAndContactCanBeTakenAgain)
{
    const ContactEntry anna = contactEntry(1, u"Anna"_s, u"0171"_s);
    const ContactEntry bert = contactEntry(2, u"Bert"_s, u"0172"_s);
    const ContactEntry carl = contactEntry(3, u"Carl"_s, u"0173"_s);
    list.addFromTree({anna, bert, carl});
    marked.clear();

    // Only one row goes: row 1 (Bert), the lowest given, although 2 comes first. The out-of-range
    // 7 is ignored.
    list.btnvertClick({2, 1, 7}); // the selection model gives rows in any order
    EXPECT_EQ(list.entries(), (QList<ContactEntry>{anna, carl}));
    EXPECT_EQ(bert->imageindex, imgContact);
    EXPECT_EQ(marked, QList<ContactEntry>{bert});

    // Empty or only out-of-range selections remove nothing and send no listChanged.
    const int before = changes;
    list.btnvertClick({});
    list.btnvertClick({-1, 5});
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(changes, before);

    // Removal put Bert back to imgContact, so the tree may give him again.
    EXPECT_EQ(list.addFromTree({bert}), 1);
    EXPECT_EQ(bert->imageindex, imgContactTaken);
}

TEST_F(RecipientListTest, VT_verteilerDblClick_removesAllSelected)
{
    const ContactEntry anna = contactEntry(1, u"Anna"_s, u"0171"_s);
    const ContactEntry bert = contactEntry(2, u"Bert"_s, u"0172"_s);
    const ContactEntry carl = contactEntry(3, u"Carl"_s, u"0173"_s);
    list.addFromTree({anna, bert, carl});
    list.man_import(u"Dora"_s, u"0174"_s);
    const ContactEntry dora = list.entryAt(3);
    marked.clear();

    // Rows 3, 0 and 2 go, and the repeated 0 does no harm. Dora, a typed entry, is also reported
    // through entryMarkChanged on removal, though her adding was not.
    list.VT_verteilerDblClick({3, 0, 2, 0});
    EXPECT_EQ(list.entries(), QList<ContactEntry>{bert});
    EXPECT_EQ(anna->imageindex, imgContact);
    EXPECT_EQ(carl->imageindex, imgContact);
    EXPECT_EQ(bert->imageindex, imgContactTaken);
    EXPECT_EQ(marked.size(), 3);
    EXPECT_TRUE(marked.contains(dora));
}

TEST_F(RecipientListTest, clearingMarksContactsFreeAndTellsTheWindow)
{
    const ContactEntry anna = contactEntry(1, u"Anna"_s, u"0171"_s);
    const ContactEntry bert = contactEntry(2, u"Bert"_s, u"0172"_s);
    list.addFromTree({anna, bert});
    list.man_import(u"typed"_s, u"0173"_s);
    const std::weak_ptr<TTreeDataClass> typed = list.entryAt(2);

    // Every tree entry goes back to imgContact and cleared is sent once.
    list.MI_Verteilerlistedelete2Click();
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(anna->imageindex, imgContact);
    EXPECT_EQ(bert->imageindex, imgContact);
    EXPECT_EQ(clears, 1);
    // marked may hold the typed entry from the clearing's mark signals; dropping it first lets the
    // weak pointer show whether the list released its own entry.
    marked.clear();
    EXPECT_TRUE(typed.expired()); // the list's own entries go with it

    // The user's clearing runs on an empty list too, so the caption resets.
    list.MI_Verteilerlistedelete2Click();
    EXPECT_EQ(clears, 2);
}

TEST_F(RecipientListTest, Verteiler_delete_marksContactsUnmarkedWithoutClearedSignal)
{
    const ContactEntry anna = contactEntry(1, u"Anna"_s, u"0171"_s);
    list.addFromTree({anna});
    marked.clear();

    // Unlike clearing, this sets entries to imgNone and sends no cleared signal.
    list.Verteiler_delete();
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(anna->imageindex, imgNone);
    EXPECT_EQ(marked, QList<ContactEntry>{anna});
    EXPECT_EQ(clears, 0);
    // -1 may be taken again.
    EXPECT_EQ(list.addFromTree({anna}), 1);
}

TEST_F(RecipientListTest, search_import_takesFoundContactOnly)
{
    // Anna has no number, so any visibility check on the number would refuse her; her being taken
    // shows none is made here.
    const ContactEntry anna = contactEntry(7, u"Anna"_s, {}); // no number: visibility is not checked
    const ContactEntry folder = contactEntry(8, u"Ordner"_s, {}, {}, dsMDB, imgNone);
    folder->isfolder = true;
    int asked = 0;
    // Answers nothing for Anna once she is taken, like a tree search that skips marked contacts.
    const RecipientList::Finder finder = [&](int id) -> ContactEntry {
        ++asked;
        if (id == 7)
            return anna->imageindex == imgContactTaken ? nullptr : anna;
        if (id == 8)
            return folder;
        if (id == 9)
            return anna; // a finder that answers with the wrong contact
        return nullptr;
    };

    // Traced: the first 7 adds Anna. The second 7 gets nullptr. 8 gives a folder, which is
    // refused. 9 gives Anna again, not added. 42 gives nullptr. The null finder is never called,
    // so asked ends at 5.
    list.search_import(7, finder);
    list.search_import(7, finder);
    list.search_import(8, finder);
    list.search_import(9, finder);
    list.search_import(42, finder);
    list.search_import(7, nullptr);

    EXPECT_EQ(asked, 5);
    EXPECT_EQ(list.entries(), QList<ContactEntry>{anna});
    EXPECT_EQ(anna->imageindex, imgContactTaken);
}

TEST_F(RecipientListTest, appendEntry_addsWithoutChecks)
{
    list.man_import(u"A"_s, u"0171"_s);
    auto loaded = std::make_shared<TTreeDataClass>();
    loaded->fileas = u"B"_s;
    loaded->tel_mobile = u"0171"_s;
    loaded->imageindex = imgNone;
    // appendEntry skips the duplicate-number check that man_import makes; the null pointer adds no
    // row, so two rows remain.
    list.appendEntry(loaded);
    list.appendEntry(nullptr);
    EXPECT_EQ(column(1), (QStringList{u"0171"_s, u"0171"_s}));
}

TEST_F(RecipientListTest, headerClick_sortsGermanCaseInsensitiveBothWays)
{
    const QStringList names{u"bernd"_s, u"Ärger"_s, u"Zora"_s, u"anton"_s, u"Otto"_s, u"öl"_s};
    for (int i = 0; i < names.size(); ++i)
        list.man_import(names.at(i), QString::number(900 - i));
    // Zora starts at row 2. The persistent index must move with her when the rows are reordered.
    const QPersistentModelIndex zora = list.index(2, 0);

    // -1 means no sort yet; rows keep their insertion order.
    EXPECT_EQ(list.sortColumn(), -1);
    list.VT_verteilerHeaderClick(RecipientList::NameColumn);
    // Case is ignored and umlauts sort with their base letter, so Ärger falls between anton and
    // bernd and öl comes before Otto.
    EXPECT_EQ(column(0), (QStringList{u"anton"_s, u"Ärger"_s, u"bernd"_s, u"öl"_s, u"Otto"_s, u"Zora"_s}));
    EXPECT_EQ(list.sortOrder(), Qt::AscendingOrder);
    EXPECT_EQ(zora.row(), 5); // a selection follows its recipient
    EXPECT_EQ(zora.data().toString(), u"Zora"_s);

    // Clicking the same column again flips the order.
    list.VT_verteilerHeaderClick(RecipientList::NameColumn);
    EXPECT_EQ(column(0), (QStringList{u"Zora"_s, u"Otto"_s, u"öl"_s, u"bernd"_s, u"Ärger"_s, u"anton"_s}));
    EXPECT_EQ(list.sortOrder(), Qt::DescendingOrder);

    // Another column starts ascending again.
    list.VT_verteilerHeaderClick(RecipientList::NumberColumn);
    // A new column always starts ascending, here by the numbers 895 to 900.
    EXPECT_EQ(column(1), (QStringList{u"895"_s, u"896"_s, u"897"_s, u"898"_s, u"899"_s, u"900"_s}));
    list.VT_verteilerHeaderClick(RecipientList::NumberColumn);
    EXPECT_EQ(column(1), (QStringList{u"900"_s, u"899"_s, u"898"_s, u"897"_s, u"896"_s, u"895"_s}));

    // Added later: at the end, until the next sort.
    list.man_import(u"Aaron"_s, u"999"_s);
    // Aaron would sort first by name, but new rows are appended until the next header click.
    EXPECT_EQ(column(0).last(), u"Aaron"_s);
}

TEST_F(RecipientListTest, numberColumnSortsByFaxNumbersInFaxMode)
{
    list.setShowType(stFAX);
    // In fax mode the second number given is the one shown. By mobile the order would be B, C, A;
    // by fax it is C, A, B.
    list.addFromTree({contactEntry(1, u"A"_s, u"3"_s, u"20"_s), contactEntry(2, u"B"_s, u"1"_s, u"30"_s),
                      contactEntry(3, u"C"_s, u"2"_s, u"10"_s)});
    list.VT_verteilerHeaderClick(RecipientList::NumberColumn);
    EXPECT_EQ(column(0), (QStringList{u"C"_s, u"A"_s, u"B"_s}));
    EXPECT_EQ(column(1), (QStringList{u"10"_s, u"20"_s, u"30"_s}));
}

TEST_F(RecipientListTest, modeDecidesNumberColumnAndSwitchEmptiesList)
{
    // Header labels are fixed at two columns, whatever the mode.
    EXPECT_EQ(list.headerData(0, Qt::Horizontal).toString(), u"Name"_s);
    EXPECT_EQ(list.headerData(1, Qt::Horizontal).toString(), u"Kontaktnummer"_s);
    EXPECT_EQ(list.columnCount(), 2);

    const ContactEntry anna = contactEntry(1, u"Anna"_s, u"0171"_s, u"0301"_s);
    list.addFromTree({anna});
    EXPECT_EQ(column(1), QStringList{u"0171"_s});

    // A real mode change clears the list like the user's clearing: Anna goes back to imgContact
    // and cleared is sent.
    list.setShowType(stFAX);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(anna->imageindex, imgContact);
    EXPECT_EQ(clears, 1);

    list.addFromTree({anna});
    EXPECT_EQ(column(1), QStringList{u"0301"_s});
    // Setting the current mode again leaves the rows alone.
    list.setShowType(stFAX); // no change, no clearing
    EXPECT_EQ(list.count(), 1);
}

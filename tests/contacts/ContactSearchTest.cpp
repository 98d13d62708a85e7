/*
 * Tests ContactSearch in two parts. search walks a ContactTreeModel for contacts whose file-as
 * name or mobile number contains the typed text. passes decides whether one entry meets marketing
 * criteria on gender, birth month and age, measured against a day the caller gives. The search
 * cases share one tree: an own-contacts root with five contacts, one of which the recipient check
 * marks as taken.
 */
#include "contacts/ContactSearch.h"

#include "common/ContactFixtures.h"
#include "common/QtPrinters.h"
#include "contacts/ContactTreeModel.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(ContactSearch, theNeedleRules)
{
    // One search case: a label for failure output, the raw typed text and the file-as names
    // expected, in the order search returns them.
    struct Case
    {
        const char* what;
        QString typed;
        QStringList found;
    };
    // Blanks, tabs and newlines at the ends are dropped before the length test, so " \tma\n"
    // counts as the two characters "ma". A blank inside stays, so "r, m" matches only entry 3.
    // "0611" occurs only in fax numbers and so finds nothing.
    const QList<Case> cases = {
        {"one character finds nothing", u"m"_s, {}},
        {"two characters in any case", u"mA"_s, {u"Maier, Max"_s, u"Mann, Toni"_s}},
        {"blanks and control characters around it are dropped", u" \tma\n"_s, {u"Maier, Max"_s, u"Mann, Toni"_s}},
        {"a blank inside counts", u"r, m"_s, {u"Maier, Max"_s}},
        {"digits find the mobile number", u"0172"_s, {u"Maier, Max"_s}},
        {"the mobile number as written", u"71 1"_s, {u"Adler, Anna"_s}},
        {"the fax number is not searched", u"0611"_s, {}},
        {"umlauts in any case", u"ÖZ"_s, {u"Özdemir, Ayşe"_s}},
        {"recipients are skipped", u"bauer"_s, {}},
    };
    ContactTreeModel tree;
    ContactNode* root = tree.addSourceRoot(folderEntry(u"eigene Kontaktdaten"_s, ContactSource::OwnContacts));
    // Entries 1 and 4 carry fax numbers beginning 0611, which the fax case needs; entry 4 has no
    // mobile number and is found only by name.
    const QList<ContactEntryPtr> contacts = {contactEntry(1, u"Adler, Anna"_s, u"0171 1"_s, u"0611 1"_s),
                                             contactEntry(2, u"Bauer, Bernd"_s, u"0171 2"_s),
                                             contactEntry(3, u"Maier, Max"_s, u"0172 3"_s),
                                             contactEntry(4, u"Mann, Toni"_s, {}, u"0611 4"_s),
                                             contactEntry(5, u"Özdemir, Ayşe"_s, u"0173 5"_s)};
    tree.addContacts(root, contacts);
    // Entry 2 counts as a recipient already, so "bauer" finds nothing even though the name
    // matches.
    tree.setRecipientCheck([](const ContactEntry& entry) { return entry.entryId == 2; });
    for (const Case& c : cases) {
        QStringList found;
        // Results are compared by file-as name alone, which is enough to tell the five contacts
        // apart.
        for (const ContactEntry& result : ContactSearch::search(tree, c.typed))
            found << result.fileAs().toString();
        EXPECT_EQ(found, c.found) << c.what;
    }
    // A default-constructed tree has nothing to walk and must give an empty list.
    EXPECT_TRUE(ContactSearch::search(ContactTreeModel(), u"ma"_s).isEmpty()) << "an empty tree";
}

TEST(ContactSearch, theMarketingCriteriaInTheirOrder)
{
    // A fixed day, so the age cases give the same answer whenever the test runs.
    const QDate today(2026, 12, 16);
    // Builds an entry that carries only the two fields the criteria read.
    const auto contact = [](Gender gender, ContactDate birthday) {
        ContactEntry entry;
        entry.gender = gender;
        entry.birthday = birthday;
        return entry;
    };
    using Criteria = ContactSearch::Criteria;
    Criteria male;
    // The first tick is male, as the male and female cases show. The other two ticks together
    // cover female and unknown, in an order these cases do not fix.
    male.genders = Criteria::Genders {true, false, false};
    Criteria unknownOrFemale;
    unknownOrFemale.genders = Criteria::Genders {false, true, true};
    Criteria december;
    december.birthMonth = 12;
    Criteria thirtyOrOlder;
    // Ages is an inclusive range in years: 30 to 99 takes someone on their thirtieth birthday.
    thirtyOrOlder.ages = Criteria::Ages {30, 99};
    Criteria upTo29;
    upTo29.ages = Criteria::Ages {0, 29};
    Criteria maleInDecember = male;
    maleInDecember.birthMonth = 12;

    struct Case
    {
        const char* what;
        ContactEntry contact;
        Criteria criteria;
        bool taken;
    };
    // thirtyToday turns thirty on the test day. thirtyTomorrow is one day younger and so still 29,
    // the boundary the age cases probe from both sides.
    const ContactDate thirtyToday(QDate(1996, 12, 16));
    const ContactDate thirtyTomorrow(QDate(1996, 12, 17));
    // A default Criteria takes any contact, and every criterion that is set must pass. A missing
    // birthday fails both the month and the age test. A birthday without a year passes the month
    // test but has no age.
    const QList<Case> cases = {
        {"no criterion takes a contact without anything", contact(Gender::Unknown, {}), {}, true},
        {"gender: male", contact(Gender::Male, {}), male, true},
        {"gender: female is not male", contact(Gender::Female, {}), male, false},
        {"gender: unknown ticked", contact(Gender::Unknown, {}), unknownOrFemale, true},
        {"month: no birthday never passes", contact(Gender::Male, {}), december, false},
        {"month: matches", contact(Gender::Male, thirtyToday), december, true},
        {"month: another", contact(Gender::Male, ContactDate(QDate(1990, 11, 30))), december, false},
        {"month: a birthday without a year passes", contact(Gender::Male, ContactDate::withoutYear(12, 24)), december,
         true},
        {"age: on the 30th birthday 30", contact(Gender::Male, thirtyToday), thirtyOrOlder, true},
        {"age: the day before it 29", contact(Gender::Male, thirtyTomorrow), thirtyOrOlder, false},
        {"age: the day before it 29, in 0 to 29", contact(Gender::Male, thirtyTomorrow), upTo29, true},
        {"age: a birthday without a year has none", contact(Gender::Male, ContactDate::withoutYear(1, 1)), upTo29,
         false},
        {"age: no birthday has none", contact(Gender::Male, {}), upTo29, false},
        {"all criteria together", contact(Gender::Male, thirtyToday), maleInDecember, true},
        {"one criterion failing is enough", contact(Gender::Female, thirtyToday), maleInDecember, false},
    };
    // passes gets today as a parameter, so age is measured against the fixed day rather than the
    // clock.
    for (const Case& c : cases)
        EXPECT_EQ(ContactSearch::passes(c.contact, c.criteria, today), c.taken) << c.what;
}

} // namespace

/*
 * Checks the Reminders functions. daysAway gives how far a yearly date lies from today, only
 * within -1 to 30 days, wrapping across the turn of the year. categoryOf sorts such a distance
 * into a category. dueToday and upcoming walk a ContactTreeModel and collect each contact's
 * birthday and anniversary.
 */
#include "contacts/Reminders.h"

#include "common/ContactFixtures.h"
#include "common/QtPrinters.h"
#include "contacts/ContactTreeModel.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace Reminders;

namespace {

// The listed window runs from yesterday (-1) to 30 days ahead. Anything outside it, or a missing
// date, gives no value.
TEST(Reminders, theDistanceDecidesTheCategoryAcrossTheTurnOfTheYear)
{
    struct Case
    {
        const char* what;
        QDate today;
        ContactDate date;
        std::optional<int> days;
    };
    // Only month and day count; 1970 is never used as the year.
    const ContactDate march14(QDate(1970, 3, 14));
    const QList<Case> cases = {
        {"yesterday", QDate(2026, 3, 15), march14, -1},
        {"today", QDate(2026, 3, 14), march14, 0},
        {"tomorrow, whatever the year", QDate(2031, 3, 13), march14, 1},
        {"7 days", QDate(2026, 3, 7), march14, 7},
        {"8 days", QDate(2026, 3, 6), march14, 8},
        {"30 days", QDate(2026, 2, 12), march14, 30},
        {"31 days: not listed", QDate(2026, 2, 11), march14, std::nullopt},
        {"two days back: not listed", QDate(2026, 3, 16), march14, std::nullopt},
        {"on 31 December, 1 January is tomorrow", QDate(2026, 12, 31), ContactDate(QDate(1980, 1, 1)), 1},
        {"in late December, 20 January is near", QDate(2026, 12, 25), ContactDate(QDate(1980, 1, 20)), 26},
        {"on 1 January, 31 December was yesterday", QDate(2027, 1, 1), ContactDate(QDate(1980, 12, 31)), -1},
        {"a date without a year", QDate(2026, 4, 10), ContactDate::withoutYear(4, 12), 2},
        {"29 February in a common year: on the 28th", QDate(2027, 2, 28), ContactDate(QDate(1996, 2, 29)), 0},
        {"29 February in a leap year: on the 29th", QDate(2028, 2, 28), ContactDate(QDate(1996, 2, 29)), 1},
        {"no date", QDate(2026, 3, 14), ContactDate(), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(daysAway(c.date, c.today), c.days) << c.what;

    // Boundaries: 2 to 7 days is NextWeek and 8 to 30 days is Next30Days.
    const std::pair<int, Category> categories[] = {
        {-1, Category::Yesterday}, {0, Category::Today},      {1, Category::Tomorrow},    {2, Category::NextWeek},
        {7, Category::NextWeek},   {8, Category::Next30Days}, {30, Category::Next30Days},
    };
    for (const auto& [days, category] : categories)
        EXPECT_EQ(categoryOf(days), category) << days;
    QStringList names;
    // kCategories lists the categories from Yesterday to Next30Days, the order their names are
    // expected in.
    for (const Category category : kCategories)
        names << categoryName(category);
    EXPECT_EQ(names,
              (QStringList {u"Gestern"_s, u"Heute"_s, u"Morgen"_s, u"die nächste Woche"_s, u"die nächsten 30 Tage"_s}));
}

TEST(Reminders, theTreeIsWalkedInOrderBirthdayBeforeAnniversary)
{
    const QDate today(2026, 3, 13);
    ContactTreeModel tree;
    ContactNode* root = tree.addSourceRoot(folderEntry(u"eigene Kontaktdaten"_s, ContactSource::OwnContacts));
    ContactNode* folder = tree.addFolder(root, folderEntry(u"Kunden"_s, ContactSource::OwnContacts));
    const ContactEntryPtr both = contactEntry(1, u"Adler, Anna"_s, u"0171 1"_s);
    both->birthday = ContactDate(QDate(1970, 3, 13));
    both->anniversary = ContactDate::withoutYear(3, 13);
    const ContactEntryPtr tomorrow = contactEntry(2, u"Bauer, Bernd"_s, {}, u"0611 2"_s); // hidden in SMS mode
    tomorrow->birthday = ContactDate(QDate(1970, 3, 14));
    const ContactEntryPtr none = contactEntry(3, u"Cäsar, Carl"_s, u"0171 3"_s);
    tree.addContacts(folder, {both, tomorrow, none});

    // Anna appears twice because her birthday and anniversary both fall today; each due date gives
    // one name.
    EXPECT_EQ(dueToday(tree, today), (QStringList {u"Adler, Anna"_s, u"Adler, Anna"_s}));
    EXPECT_TRUE(dueToday(tree, today.addDays(2)).isEmpty());

    // Results follow the tree's order, and within a contact the birthday comes before the
    // anniversary.
    const QList<Reminder> reminders = upcoming(tree, today);
    ASSERT_EQ(reminders.size(), 3);
    EXPECT_EQ(reminders[0].category, Category::Today);
    EXPECT_EQ(dateLine(reminders[0]), u"Geburtstag: 13.03.1970"_s);
    // A date without a year is shown without one.
    EXPECT_EQ(dateLine(reminders[1]), u"Jahrestag: 13.03."_s);
    EXPECT_EQ(reminders[2].category, Category::Tomorrow);
    EXPECT_EQ(reminders[2].contact.fileAs(), u"Bauer, Bernd"_s) << "hidden contacts count as well";
    EXPECT_EQ(reminders[2].contact.entryId, 2);

    ContactTreeModel folders;
    folders.addSourceRoot(folderEntry(u"Outlook"_s, ContactSource::Outlook));
    // A tree holding only a source root without contacts gives no reminders.
    EXPECT_TRUE(upcoming(folders, today).isEmpty());
}

} // namespace

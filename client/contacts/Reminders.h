#pragma once

#include "contacts/ContactEntry.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class ContactTreeModel;

// Birthdays and anniversaries of the contacts in the tree, of every source
// and whether shown or not: who is due today, and what lies between
// yesterday and 30 days ahead. Only day and month count (a date without a
// year counts as well); a 29 February is remembered on 28 February in a
// year without that day. Distances are counted across the turn of the year,
// so that on 31 December a birthday on 1 January is tomorrow's.
namespace Reminders {

enum class Kind { Birthday, Anniversary };
enum class Category { Yesterday, Today, Tomorrow, NextWeek, Next30Days };
inline constexpr Category kCategories[] = {Category::Yesterday, Category::Today, Category::Tomorrow, Category::NextWeek,
                                           Category::Next30Days};

// The day a date comes round in `year`; invalid for none.
QDate occurrenceIn(const ContactDate& date, int year);
// Days from `today` to the date's nearest coming round, when that lies from
// yesterday (-1) to 30 days ahead; none otherwise.
std::optional<int> daysAway(const ContactDate& date, const QDate& today);

// The category of a distance of -1 to 30 days.
Category categoryOf(int days);
// "Gestern", "Heute", "Morgen", "die nächste Woche", "die nächsten 30 Tage".
QString categoryName(Category category);

// The display names of the contacts whose birthday and then anniversary is
// today, in tree order; a contact with both today is named twice.
QStringList dueToday(const ContactTreeModel& tree, const QDate& today);

struct Reminder
{
    Category category;
    Kind kind;
    ContactEntry contact; // a copy, found again by its entry number
    ContactDate date;     // as stored, with its year when known
};
// Every birthday and anniversary from yesterday to 30 days ahead, in tree
// order, each contact's birthday before its anniversary.
QList<Reminder> upcoming(const ContactTreeModel& tree, const QDate& today);
// "Geburtstag: 14.03.1970", "Jahrestag: 12.04." for a date without a year.
QString dateLine(const Reminder& reminder);

} // namespace Reminders

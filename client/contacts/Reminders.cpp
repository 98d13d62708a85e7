/*
 * Finds the birthdays and anniversaries in the contact tree that fall between yesterday and thirty
 * days ahead, groups them into display categories and builds their text lines. daysAway places a
 * date in that window, and categoryOf maps the day count to a category. upcoming and dueToday walk
 * every non-folder entry, birthday before anniversary.
 */
#include "contacts/Reminders.h"

#include "contacts/ContactTreeModel.h"

using namespace Qt::StringLiterals;

namespace Reminders {

namespace {

// The window is inclusive: -1 is yesterday, 30 is thirty days ahead.
constexpr int kFirstDay = -1;
constexpr int kLastDay = 30;

// The dates of a contact that are set, birthday first.
template <typename Visit>
void forEachDate(const ContactEntry& contact, Visit visit)
{
    if (contact.birthday.isValid())
        visit(Kind::Birthday, contact.birthday);
    if (contact.anniversary.isValid())
        visit(Kind::Anniversary, contact.anniversary);
}

} // namespace

QDate occurrenceIn(const ContactDate& date, int year)
{
    if (!date.isValid())
        return {};
    // A leap-day date falls back to the 28th of February in other years, so it is still reminded
    // every year.
    if (date.month() == 2 && date.day() == 29 && !QDate::isLeapYear(year))
        return QDate(year, 2, 28);
    return QDate(year, date.month(), date.day());
}

std::optional<int> daysAway(const ContactDate& date, const QDate& today)
{
    if (!date.isValid() || !today.isValid())
        return std::nullopt;
    // Last year's, this year's and next year's: at most one of them lies in
    // the window.
    for (int year = today.year() - 1; year <= today.year() + 1; ++year) {
        // Example: today is the first day of a year and the date falls on the year's last day;
        // last year's occurrence is -1 day away and is returned.
        const qint64 days = today.daysTo(occurrenceIn(date, year));
        if (days >= kFirstDay && days <= kLastDay)
            return int(days);
    }
    return std::nullopt;
}

Category categoryOf(int days)
{
    if (days < 0)
        return Category::Yesterday;
    if (days == 0)
        return Category::Today;
    if (days == 1)
        return Category::Tomorrow;
    // Days 2 to 7 count as the next week, and 8 to 30 as the next 30 days.
    if (days <= 7)
        return Category::NextWeek;
    return Category::Next30Days;
}

QString categoryName(Category category)
{
    switch (category) {
    case Category::Yesterday:
        return u"Gestern"_s;
    case Category::Today:
        return u"Heute"_s;
    case Category::Tomorrow:
        return u"Morgen"_s;
    case Category::NextWeek:
        return u"die nächste Woche"_s;
    case Category::Next30Days:
        break;
    }
    return u"die nächsten 30 Tage"_s;
}

QStringList dueToday(const ContactTreeModel& tree, const QDate& today)
{
    QStringList names;
    tree.forEachEntry([&](const ContactEntry& entry) {
        if (entry.isFolder)
            return;
        forEachDate(entry, [&](Kind, const ContactDate& date) {
            // Only this year's occurrence is compared. A contact whose birthday and anniversary
            // both fall today is listed twice.
            if (occurrenceIn(date, today.year()) == today)
                names << entry.fileAs().toString();
        });
    });
    return names;
}

QList<Reminder> upcoming(const ContactTreeModel& tree, const QDate& today)
{
    QList<Reminder> reminders;
    tree.forEachEntry([&](const ContactEntry& entry) {
        if (entry.isFolder)
            return;
        forEachDate(entry, [&](Kind kind, const ContactDate& date) {
            // Reminders come in tree order, not sorted by day count.
            if (const std::optional<int> days = daysAway(date, today))
                reminders.append({categoryOf(*days), kind, entry, date});
        });
    });
    return reminders;
}

QString dateLine(const Reminder& reminder)
{
    return (reminder.kind == Kind::Birthday ? u"Geburtstag: "_s : u"Jahrestag: "_s) + reminder.date.toText();
}

} // namespace Reminders

#pragma once

#include <QDate>
#include <QString>

// A birthday or anniversary: day and month, and the year when it is known.
// An address book may hold one without a year ("--0412" on a card); such a
// date is shown as "TT.MM.", is remembered every year and has no age.
class ContactDate
{
public:
    // The year a date without one is stored with, where only full dates
    // fit (the own contacts' date column): a leap year, so that 29 February
    // fits, and one no living contact was born in.
    static constexpr int kStoredUnknownYear = 1604;

    ContactDate() = default; // none
    // A full date; an invalid one is none, and one in kStoredUnknownYear
    // (as stored) has no year.
    explicit ContactDate(const QDate& date)
        : m_date(date)
    {
    }
    // Day and month alone; none when no year has that day (29 February
    // counts as a day).
    static ContactDate withoutYear(int month, int day);

    bool isValid() const { return m_date.isValid(); }
    bool hasYear() const { return m_date.isValid() && m_date.year() != kStoredUnknownYear; }
    int month() const { return m_date.month(); }
    int day() const { return m_date.day(); }
    // The full date when the year is known; invalid otherwise.
    QDate date() const { return hasYear() ? m_date : QDate(); }
    // For storing where only full dates fit: the unknown year as
    // kStoredUnknownYear; invalid when none.
    QDate storedDate() const { return m_date; }

    // "TT.MM.JJJJ", "TT.MM." without a year, empty when none.
    QString toText() const;

    friend bool operator==(const ContactDate&, const ContactDate&) = default;

private:
    QDate m_date; // the year is kStoredUnknownYear when unknown
};

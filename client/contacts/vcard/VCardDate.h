#pragma once

#include <QDate>
#include <QStringView>

// A birthday or anniversary as a card gives it: day and month, and the year
// when the card knows it ("--0412" has none).
struct VCardDate
{
    int year = 0; // 0: unknown
    int month = 0;
    int day = 0;

    bool isValid() const;
    bool hasYear() const { return year != 0; }

    // The date when the year is known; an invalid date otherwise.
    QDate toDate() const;

    // Reads a date value in basic ("19850412") or extended ("1985-04-12")
    // form, with or without a time after "T", or without a year ("--0412",
    // "--04-12"). `omittedYear` is the year a program writes in place of an
    // unknown one (Apple's X-APPLE-OMIT-YEAR); 0 for none. Anything else,
    // including a date that does not exist, gives an invalid value.
    static VCardDate parse(QStringView text, int omittedYear = 0);

    friend bool operator==(const VCardDate&, const VCardDate&) = default;
};

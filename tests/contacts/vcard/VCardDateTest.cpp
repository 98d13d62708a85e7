#include "contacts/vcard/VCardDate.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(VCardDate, parseReadsTheFormsProgramsWrite)
{
    const struct
    {
        QString text;
        int omittedYear;
        VCardDate expected; // all zero: invalid
    } cases[] = {
        {u"19850412"_s, 0, {1985, 4, 12}},
        {u"1985-04-12"_s, 0, {1985, 4, 12}},
        {u"1985-04-12T10:00:00Z"_s, 0, {1985, 4, 12}},
        {u"1985-04-12T10:00:00+02:00"_s, 0, {1985, 4, 12}},
        {u"19850412T100000-0500"_s, 0, {1985, 4, 12}},
        {u"1985-04-12t10:00"_s, 0, {1985, 4, 12}},
        {u" 1985-04-12 "_s, 0, {1985, 4, 12}},
        {u"--0412"_s, 0, {0, 4, 12}},
        {u"--04-12"_s, 0, {0, 4, 12}},
        {u"--0229"_s, 0, {0, 2, 29}},        // a day without a year may be a leap day
        {u"0000-04-12"_s, 0, {0, 4, 12}},    // year zero: unknown
        {u"1604-07-23"_s, 1604, {0, 7, 23}}, // Apple's stand-in for no year
        {u"1985-07-23"_s, 1604, {1985, 7, 23}},
        {u"2000-02-29"_s, 0, {2000, 2, 29}},
        // Invalid: not a date, a date that does not exist, half a date,
        // mixed forms, or more than a time after it.
        {u""_s, 0, {}},
        {u"1985"_s, 0, {}},
        {u"1985-04"_s, 0, {}},
        {u"---12"_s, 0, {}},
        {u"1985-13-01"_s, 0, {}},
        {u"1985-04-31"_s, 0, {}},
        {u"1985-02-29"_s, 0, {}},
        {u"--1301"_s, 0, {}},
        {u"--0230"_s, 0, {}},
        {u"1985-0412"_s, 0, {}},
        {u"198504-12"_s, 0, {}},
        {u"12.04.1985"_s, 0, {}},
        {u"1985-04-12 Geburtstag"_s, 0, {}},
        {u"1985-04-12T1O:00"_s, 0, {}},
        {u"1985-04-1"_s, 0, {}},
        {u"circa 1800"_s, 0, {}},
        {u"１９８５-04-12"_s, 0, {}}, // full-width digits are no date digits
    };
    for (const auto& c : cases) {
        const VCardDate date = VCardDate::parse(c.text, c.omittedYear);
        EXPECT_EQ(date, c.expected) << c.text.toStdString();
        EXPECT_EQ(date.isValid(), c.expected.month != 0) << c.text.toStdString();
    }
}

TEST(VCardDate, aDateWithoutYearIsValidButHasNoDate)
{
    const VCardDate full = VCardDate::parse(u"1985-04-12");
    EXPECT_TRUE(full.hasYear());
    EXPECT_EQ(full.toDate(), QDate(1985, 4, 12));

    const VCardDate yearless = VCardDate::parse(u"--0412");
    EXPECT_TRUE(yearless.isValid());
    EXPECT_FALSE(yearless.hasYear());
    EXPECT_FALSE(yearless.toDate().isValid());

    EXPECT_FALSE(VCardDate().isValid());
    EXPECT_FALSE((VCardDate {0, 2, 30}).isValid());
}

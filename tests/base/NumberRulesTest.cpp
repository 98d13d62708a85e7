/*
 * Table-driven checks of the rules for telephone numbers and contact data. They cover whether a
 * text is a number, removing caller-id codes, reading a gender from a salutation, age from a birth
 * date and trimming. They also cover PhoneNumber's two normalised forms, one for comparing and one
 * for sending. Each table pairs an input with the exact expected output and prints the input on
 * failure.
 */
#include "base/NumberRules.h"

#include "base/PhoneNumber.h"
#include "common/QtPrinters.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(NumberRules, isPhoneNumber_acceptsDigitsAndPlusWithTrailingBlanksOnly)
{
    struct Case
    {
        QString text;
        bool expected;
    };
    // Only ASCII digits and + pass. Trailing blanks and control characters are allowed; leading
    // ones, inner separators and an empty or blank text are not.
    const Case cases[] = {
        {u"+491701234567"_s, true},
        {u"01701234567"_s, true},
        {u"01701234567 "_s, true},
        {u"01701234567\t\r\n"_s, true},
        {u"0170 1234567"_s, false},
        {u"0170-1234567"_s, false},
        {u"0170/1234567"_s, false},
        {u" 01701234567"_s, false},
        {u"\t01701234567"_s, false},
        {u"0170abc"_s, false},
        {u"０１７０"_s, false}, // full-width digits are not "0" to "9"
        {u""_s, false},
        {u"   "_s, false},
        {u"\x01\x1f"_s, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isPhoneNumber(c.text), c.expected) << c.text.toStdString();
}

TEST(NumberRules, stripCallerIdCodes_removesBothCodesAnywhere)
{
    struct Case
    {
        QString text;
        QString expected;
    };
    // Both *31# and #31# are removed wherever and however often they occur: 0170*31#123#31#4567
    // gives 01701234567. Other codes, an incomplete #31 and separators stay.
    const Case cases[] = {
        {u"*31#01701234567"_s, u"01701234567"_s},
        {u"01701234567*31#"_s, u"01701234567"_s},
        {u"#31#*31#01701234567"_s, u"01701234567"_s},
        {u"0170*31#123#31#4567"_s, u"01701234567"_s},
        {u"*31#*31#0170"_s, u"0170"_s},
        {u"+49 170 / 123-45"_s, u"+49 170 / 123-45"_s},
        {u"*32#0170#31"_s, u"*32#0170#31"_s},
        {u""_s, u""_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stripCallerIdCodes(c.text), c.expected) << c.text.toStdString();
}

TEST(NumberRules, genderFromSalutation_checksMaleBeforeFemale)
{
    struct Case
    {
        QString text;
        Gender expected;
    };
    // Matching ignores case, umlauts included. Frhr. begins with the female abbreviation Fr, so it
    // comes out male only because the male forms are tried first.
    const Case cases[] = {
        {u"HERR"_s, Gender::Male},          {u"Herrn"_s, Gender::Male},      {u"Hr."_s, Gender::Male},
        {u"Frhr. von Xyz"_s, Gender::Male}, {u"Frau"_s, Gender::Female},     {u"Frau Dr."_s, Gender::Female},
        {u"Fr."_s, Gender::Female},         {u"FRÄULEIN"_s, Gender::Female}, {u"Firma"_s, Gender::Unknown},
        {u"Dr."_s, Gender::Unknown},        {u""_s, Gender::Unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(genderFromSalutation(c.text), c.expected) << c.text.toStdString();
}

TEST(NumberRules, ageInYears_newAgeCountsOnTheBirthday)
{
    struct Case
    {
        QDate today;
        int expected;
    };
    // Born 15 March 1980.
    const Case cases[] = {
        {QDate(2024, 3, 14), 43}, {QDate(2024, 3, 15), 44},  {QDate(2024, 3, 20), 44}, {QDate(2024, 2, 20), 43},
        {QDate(2024, 4, 1), 44},  {QDate(2023, 12, 31), 43}, {QDate(1980, 3, 15), 0},
    };
    // A new year of age starts on the birthday itself: 14 March 2024 gives 43, 15 March gives 44,
    // and the day of birth gives 0.
    for (const Case& c : cases)
        EXPECT_EQ(ageInYears(15, 3, 1980, c.today), c.expected) << c.today.toString().toStdString();
}

TEST(NumberRules, ageInYears_leapDayBirthdayCountsFromFirstOfMarch)
{
    // Outside leap years a 29 February birthday is reached on 1 March: 28 February 2023 gives 22,
    // and 1 March 2023 gives 23.
    EXPECT_EQ(ageInYears(29, 2, 2000, QDate(2023, 2, 28)), 22);
    EXPECT_EQ(ageInYears(29, 2, 2000, QDate(2023, 3, 1)), 23);
    EXPECT_EQ(ageInYears(29, 2, 2000, QDate(2024, 2, 29)), 24);
}

TEST(NumberRules, trimBlanksAndControls_removesCodesUpTo32AtBothEndsOnly)
{
    EXPECT_EQ(trimBlanksAndControls(u"\x01 \t a b \r\n\x1f"_s), u"a b"_s);
    // DEL, code 127, lies above 32 and stays.
    EXPECT_EQ(trimBlanksAndControls(u" \x7f "_s), u"\x7f"_s);
    // A text of only a blank and a NUL trims to an empty string.
    EXPECT_EQ(trimBlanksAndControls(u"\x20\x00"_s), QString());
}

} // namespace

// For comparing, a German prefix +49 or 0049, with or without (0), becomes a leading 0, and
// foreign prefixes are written with +. A (0) inside a national number keeps its zero, and a text
// without digits gives an empty string.
TEST(PhoneNumber, comparable_readsTheWaysOneNumberIsWrittenAsOne)
{
    const struct
    {
        const char* written;
        const char* comparable;
    } cases[] = {
        {"0171 1234567", "01711234567"},
        {"0171/123 45-67", "01711234567"},
        {"+49 171 1234567", "01711234567"},
        {"0049 171 1234567", "01711234567"},
        {"+49 (0)171 1234567", "01711234567"},
        {"0049 (0) 171-1234567", "01711234567"},
        {" +491711234567 ", "01711234567"},
        {"+43 (0)664 123", "+43664123"}, // abroad stays abroad
        {"0043 664 123", "+43664123"},
        {"0171 (0)12", "0171012"}, // a national number keeps its digits
        {"+", ""},
        {"", ""},
        {"keine", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PhoneNumber::comparable(QString::fromUtf8(c.written)), QString::fromUtf8(c.comparable)) << c.written;
}

// For sending, every kind of separator goes, including Unicode spaces and dashes. Caller-id codes
// and a (0) right after the country code go too. Unlike comparable, 0049 keeps its form.
TEST(PhoneNumber, forSending_removesSeparatorsCodesAndTheTrunkZeroAfterTheCountryCode)
{
    const struct
    {
        const char* stored;
        const char* sent;
    } cases[] = {
        {"+49 (0)171 123-45 67", "+491711234567"},
        {"+49(0)171/1234567", "+491711234567"},
        {"+49 - (0) - 171 1234567", "+491711234567"},
        {"0049 (0)171 1234567", "00491711234567"},
        {"+43 (0)664 123", "+43664123"},
        {"0171 (0)12", "0171012"}, // no country code: only the brackets go
        {"(0221) 123 45-6", "0221123456"},
        {"0221/123.456", "0221123456"},
        {"[0221] 12", "022112"},
        {"*31#0171 1234567", "01711234567"},
        {"#31#+49 (0)171 1", "+491711"}, // the code goes first, then the "(0)"
        {"0171\xc2\xa0"
         "123\xe2\x80\xaf"
         "45",
         "017112345"}, // no-break and narrow no-break spaces
        {"0171\xe2\x80\x91"
         "123\xe2\x80\x93"
         "4\t5",
         "017112345"}, // non-breaking hyphen, en dash, tab
        {" +49 171 1 ", "+491711"},
        {"0171 123 Durchwahl 5", "0171123Durchwahl5"}, // letters stay, so the number is seen to be wrong
        {"", ""},
    };
    // The cases are UTF-8 byte strings, hence fromUtf8.
    for (const auto& c : cases)
        EXPECT_EQ(PhoneNumber::forSending(QString::fromUtf8(c.stored)), QString::fromUtf8(c.sent)) << c.stored;
}

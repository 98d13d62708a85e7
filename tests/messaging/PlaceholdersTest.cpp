/*
 * Tests the placeholder functions for message texts. hasPlaceholders finds the bracketed markers
 * exactly and case-sensitively. fillPlaceholders replaces every occurrence with the recipient's
 * first name, last name, salutation or gender ending. blankPlaceholders lists the markers a text
 * uses that the recipient would fill with nothing or only whitespace. A recipient left at its
 * defaults stands for a typed number: empty names and male gender.
 */
#include "messaging/Placeholders.h"

#include "common/QtPrinters.h"
#include "messaging/MessageRecipient.h"

#include <gtest/gtest.h>

namespace {

MessageRecipient person(const QString& salutation, Gender gender, const QString& firstName, const QString& lastName)
{
    MessageRecipient recipient;
    recipient.salutation = salutation;
    recipient.gender = gender;
    recipient.firstName = firstName;
    recipient.lastName = lastName;
    return recipient;
}

} // namespace

TEST(Placeholders, areFoundExactlyAndCaseSensitively)
{
    struct Case
    {
        const char* text;
        bool expected;
    };
    const Case cases[] = {
        {"Hallo [VORNAME]", true},
        {"[NACHNAME]", true},
        {"Guten Tag [ANREDE]", true},
        {"geehrte[EXTM]", true},
        {"Hallo [vorname]", false},
        {"Hallo [VORNAME", false},
        {"Hallo", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hasPlaceholders(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(Placeholders, areFilledFromTheContact)
{
    const MessageRecipient anna = person(QStringLiteral("Frau"), Gender::Female, QStringLiteral("Anna"), QString());
    const MessageRecipient herrMaier =
        person(QStringLiteral("Herr"), Gender::Male, QStringLiteral("Hans"), QStringLiteral("Maier"));
    const MessageRecipient frauMaier =
        person(QStringLiteral("Frau"), Gender::Female, QStringLiteral("Eva"), QStringLiteral("Maier"));
    const MessageRecipient typed; // a number typed by hand: no names, counted as a man

    // [EXTM] adds an r for a man and nothing for a woman, so geehrte becomes geehrter or stays as
    // it is.
    const QString formal = QStringLiteral("Sehr geehrte[EXTM] [ANREDE] [NACHNAME]");
    struct Case
    {
        QString text;
        const MessageRecipient& entry;
        QString expected;
    };
    // Every occurrence is replaced, not just the first. For the typed recipient, the empty
    // salutation and last name leave two trailing spaces. Lowercase markers are left as they are.
    const Case cases[] = {
        {QStringLiteral("Hallo [VORNAME]"), anna, QStringLiteral("Hallo Anna")},
        {formal, herrMaier, QStringLiteral("Sehr geehrter Herr Maier")},
        {formal, frauMaier, QStringLiteral("Sehr geehrte Frau Maier")},
        {QStringLiteral("[ANREDE]!"), frauMaier, QStringLiteral("Frau!")},
        {QStringLiteral("[VORNAME] und [VORNAME]"), herrMaier, QStringLiteral("Hans und Hans")},
        {formal, typed, QStringLiteral("Sehr geehrter  ")},
        {QStringLiteral("[vorname]"), anna, QStringLiteral("[vorname]")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fillPlaceholders(c.text, c.entry), c.expected) << c.text.toStdString();
}

TEST(Placeholders, blankOnesAreThoseTheTextUsesAndTheRecipientLacks)
{
    const MessageRecipient full =
        person(QStringLiteral("Herr"), Gender::Male, QStringLiteral("Hans"), QStringLiteral("Maier"));
    const MessageRecipient blanks = person(QStringLiteral(" "), Gender::Male, QStringLiteral("\t"), QString());
    const MessageRecipient woman = person(QStringLiteral("Frau"), Gender::Female, QStringLiteral("Eva"), QString());
    const MessageRecipient typed;
    // The blank list follows a fixed marker order, not the text's: [NACHNAME] [VORNAME] [ANREDE]
    // yields VORNAME, NACHNAME, ANREDE. Whitespace-only values count as blank, and [EXTM] is never
    // listed.
    const struct
    {
        const char* text;
        const MessageRecipient& entry;
        QStringList blank;
    } cases[] = {
        {"Hallo [VORNAME]", full, {}},
        {"[ANREDE] [NACHNAME], Ihr Termin", typed, {QStringLiteral("[NACHNAME]"), QStringLiteral("[ANREDE]")}},
        {"[NACHNAME] [VORNAME] [ANREDE]",
         blanks,
         {QStringLiteral("[VORNAME]"), QStringLiteral("[NACHNAME]"), QStringLiteral("[ANREDE]")}},
        {"Sehr geehrte[EXTM] [ANREDE]", woman, {}}, // "[EXTM]" is empty for a woman by design
        {"Sehr geehrte[EXTM] Kundin", typed, {}},
        {"Liebe [VORNAME] [NACHNAME]", woman, {QStringLiteral("[NACHNAME]")}},
        {"Hallo [vorname]", typed, {}}, // no placeholder at all
    };
    for (const auto& c : cases)
        EXPECT_EQ(blankPlaceholders(QString::fromUtf8(c.text), c.entry), c.blank) << c.text;
}

/*
 * Tests ColumnLengths. Its of function gives a column's text length by table and column name,
 * ignoring case, and 0 for a non-text column or an unknown name. Its cut function shortens a
 * string to a length without splitting a character.
 */
#include "database/ColumnLengths.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(ColumnLengths, comeFromTheCreateAndAlterStatements)
{
    const struct
    {
        const char* table;
        const char* column;
        int length;
    } cases[] = {
        {"kontakte", "fileas", 60},
        {"kontakte", "companyname", 60},
        {"kontakte", "telefax", 60}, // added later
        {"KONTAKTE", "Phone", 60},
        {"gruppen", "groupname", 60},
        {"textbaustein", "bezeichnung", 40},
        {"kontakte", "birthday", 0},
        {"verteilerlistedaten", "phone", 60},
        {"kontakte", "nothing", 0},
        {"tabellenversion", "TABLENAME", 60},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColumnLengths::of(QString::fromLatin1(c.table), QString::fromLatin1(c.column)), c.length)
            << c.table << "." << c.column;
}

TEST(ColumnLengths, cutNeverSplitsACharacter)
{
    EXPECT_EQ(ColumnLengths::cut(u"abcdef"_s, 4), u"abcd"_s);
    EXPECT_EQ(ColumnLengths::cut(u"abc"_s, 4), u"abc"_s);
    // The length counts UTF-16 units and the emoji takes two. In "abc😀x" it would straddle unit 4
    // and is dropped; in "ab😀x" it fills units 3 and 4 and stays. A length of 0 leaves the text
    // whole.
    EXPECT_EQ(ColumnLengths::cut(u"abc😀x"_s, 4), u"abc"_s);
    EXPECT_EQ(ColumnLengths::cut(u"ab😀x"_s, 4), u"ab😀"_s);
    EXPECT_EQ(ColumnLengths::cut(u"abc"_s, 0), u"abc"_s);
}

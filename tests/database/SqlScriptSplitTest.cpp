/*
 * Checks splitSqlScript, which cuts a script at each [EXEC] marker into the statements the schema
 * updater runs, using a table of named cases.
 */
#include "database/SqlScriptSplit.h"

#include "DatabaseTestKit.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(SqlScriptSplit, splitsAtMarkersTrimsTheEndsAndDropsTextAfterTheLastMarker)
{
    struct Case
    {
        const char* name;
        QString script;
        QStringList statements;
    };
    // Only the two ends of the whole script are trimmed, so a blank right after a marker stays at
    // the start of the next statement. Control characters at the ends are trimmed like blanks,
    // while text with no marker at all stays one statement.
    const Case cases[] = {
        {"markers keep the blank a statement starts with",
         u" CREATE TABLE a (x);[EXEC] CREATE INDEX i ON [a](x);[EXEC]"_s,
         {u"CREATE TABLE a (x);"_s, u" CREATE INDEX i ON [a](x);"_s}},
        {"no marker: the whole trimmed text is one statement",
         u"\t CREATE TABLE t ( a VARCHAR (60) );\r\n"_s,
         {u"CREATE TABLE t ( a VARCHAR (60) );"_s}},
        {"text after the last marker is dropped",
         u"INSERT INTO a VALUES (1);[EXEC] INSERT INTO a VALUES (2);"_s,
         {u"INSERT INTO a VALUES (1);"_s}},
        {"empty script", QString(), {}},
        {"only blanks and control characters", u" \t\r\n\x01 "_s, {}},
        {"only a marker gives one empty statement", u"[EXEC]"_s, {QString()}},
        {"trimming stops at the first printable character inside", u"\x1f a ;[EXEC] b \x02"_s, {u"a ;"_s}},
        {"a marker cut in half is ordinary text", u"a [EXE C]"_s, {u"a [EXE C]"_s}},
        {"umlauts and emoji pass through", u"SELECT \"Grüße 😀\";[EXEC]"_s, {u"SELECT \"Grüße 😀\";"_s}},
    };
    // The case name is printed on failure to show which row broke.
    for (const Case& c : cases)
        EXPECT_EQ(splitSqlScript(c.script), c.statements) << c.name;
}

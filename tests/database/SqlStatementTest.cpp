/*
 * Checks SqlStatement against a database that each test starts and opens afresh. It covers named
 * parameters bound by name without regard to case, rows read back as SqlRow values, and errors
 * reported through lastError(). Values written through one statement are read back through a
 * second statement or counted through a FileProbe on the database file, so the checks see what was
 * stored rather than what the statement holds. The fixture's SetUp must succeed before any test
 * body runs. TextBlockStore is used only where a test needs fresh auto numbers.
 */
#include "database/SqlStatement.h"

#include "DatabaseTestKit.h"
#include "database/TextBlockStore.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Adds a started and opened database to DatabaseFixture, along with the dialog's multi-line insert
// text that several tests reuse with parameters left unbound.
class SqlStatementTest : public DatabaseFixture
{
protected:
    // The base setup runs first, then start() and open() in that order; a failing ASSERT here ends
    // the test before its body runs.
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        ASSERT_TRUE(start().initialize(QString()));
        ASSERT_TRUE(m_database->open());
    }

    DatabaseConnection& connection() { return m_database->connection(); }

    // The new-contact statement of the address dialog, lines as written.
    const QStringList kInsertContact {
        u"INSERT INTO kontakte"_s,
        u"([group],title,firstname,lastname,companyname,birthday,phone,telefon,telefax,fileas)"_s,
        u"VALUES ("_s,
        u":group,"_s,
        u":title,"_s,
        u":firstname,"_s,
        u":lastname,"_s,
        u":companyname,"_s,
        u":birthday,"_s,
        u":phone,"_s,
        u":telefon,"_s,
        u":telefax,"_s,
        u":fileas"_s,
        u")"_s,
    };
};

} // namespace

// Binds nine texts that hold quoting, SQL syntax, semicolons, emoji of several code units, a colon
// name with a question mark, a newline with a backslash, and the empty string. Each must come back
// exactly as written.
TEST_F(SqlStatementTest, namedParameters_carryUserTextUnchangedWhateverItHolds)
{
    const QString texts[] = {
        u"O'Brien"_s,
        u"\"Zitat\" und 'Apostroph'"_s,
        u"x'); DROP TABLE kontakte; --"_s,
        u"a; b; c"_s,
        u"Müller-Lüdenscheidt, Straße"_s,
        u"😀👍🏽 Grüße"_s,
        u":firstname [EXEC] ?"_s,
        u"Zeile 1\nZeile 2\\"_s,
        u""_s,
    };
    for (const QString& text : texts) {
        // A fresh statement for each text keeps bindings from the previous round out; columns left
        // unbound go in as NULL.
        SqlStatement insert(connection(), kInsertContact);
        // Names are matched without regard to case.
        ASSERT_TRUE(insert.bind(u"FIRSTNAME"_s, text));
        // The suffix shows that fileas received its own value and not a copy of firstname's.
        ASSERT_TRUE(insert.bind(u"fileAs"_s, text + u" (Kopie)"_s));
        ASSERT_TRUE(insert.bind(u"phone"_s, u"+49 170 1234567"_s));
        ASSERT_TRUE(insert.exec()) << insert.lastError().toStdString();
        // The new row's ID is bound below under the lower-case name id against the upper-case :ID,
        // which tests the case rule a second time.
        const QVariant id = insert.lastInsertId();

        SqlStatement read(connection(), QStringList {u"SELECT * FROM kontakte"_s, u"WHERE ID=:ID"_s});
        ASSERT_TRUE(read.bind(u"id"_s, id));
        const std::optional<QList<SqlRow>> rows = read.select();
        ASSERT_TRUE(rows) << read.lastError().toStdString();
        ASSERT_EQ(rows->size(), 1);
        EXPECT_EQ(rows->at(0).text(u"firstname"), text);
        EXPECT_EQ(rows->at(0).text(u"FileAs"), text + u" (Kopie)"_s);
        // The empty string is among the texts, so this also requires an empty bound text to be
        // stored as text rather than as NULL.
        EXPECT_FALSE(rows->at(0).isNull(u"firstname")) << "typed text is never NULL";
    }
    FileProbe probe(m_database->filePath());
    // std::size(texts) is 9, so one row per text; a text that split the statement or ran its DROP
    // would leave a different count.
    EXPECT_EQ(probe.rows(u"SELECT Count(*) FROM kontakte"_s), QStringList {QString::number(std::size(texts))});
}

// :Id and :id count as one parameter, listed in its first spelling. :keine inside the
// double-quoted literal and a:b inside the brackets are not parameters. Binding a name the text
// lacks fails with an error that names it.
TEST_F(SqlStatementTest, parameters_areFoundOnceEachOutsideLiteralsAndLeftOnesAreNull)
{
    SqlStatement query(connection(),
                       QStringList {u"SELECT * FROM kontakte"_s,
                                    u"WHERE (ID=:Id OR ID=:id) AND fileas <> \":keine\" AND [a:b] IS NULL"_s});
    EXPECT_EQ(query.parameterNames(), QStringList {u"Id"_s});
    EXPECT_FALSE(query.bind(u"keine"_s, 1));
    EXPECT_TRUE(query.lastError().contains(u"keine"_s)) << query.lastError().toStdString();

    SqlStatement insert(connection(), kInsertContact);
    // Only fileas gets a value, so every other column of the new contact goes in as NULL.
    ASSERT_TRUE(insert.bind(u"fileas"_s, u"Ohne Ordner"_s));
    ASSERT_TRUE(insert.exec()) << insert.lastError().toStdString();

    SqlStatement read(connection(), u"SELECT * FROM kontakte WHERE fileas=\"Ohne Ordner\""_s);
    const std::optional<QList<SqlRow>> rows = read.select();
    ASSERT_TRUE(rows) << read.lastError().toStdString();
    ASSERT_EQ(rows->size(), 1);
    const SqlRow& row = rows->at(0);
    // A NULL column is still present in the row; its integer read gives 0 and its text read gives
    // a null QString.
    EXPECT_TRUE(row.contains(u"group"));
    EXPECT_TRUE(row.isNull(u"group"));
    EXPECT_EQ(row.integer(u"group"), 0);
    EXPECT_EQ(row.text(u"group"), QString());
    // An unset birthday reads as 30.12.1899 at midnight, the day zero of the day counts tested
    // below, rather than as an invalid QDateTime.
    EXPECT_EQ(row.dateTime(u"birthday"), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    // contains() is false for a column the result does not have.
    EXPECT_FALSE(row.contains(u"gibtesnicht"));
}

// IDs are not reused. After the highest ID, 3, is deleted, the next insert gets 4. After a restart
// and an emptied table, the next insert gets 5.
TEST_F(SqlStatementTest, autoNumber_neverGivesADeletedNumberAgain)
{
    TextBlockStore blocks(connection());
    EXPECT_EQ(blocks.insert(u"eins"_s, u"Text"_s), 1);
    EXPECT_EQ(blocks.insert(u"zwei"_s, u"Text"_s), 2);
    EXPECT_EQ(blocks.insert(u"drei"_s, u"Text"_s), 3);

    SqlStatement remove(connection(), QStringList {u"DELETE FROM textbaustein"_s, u"WHERE ID=:ID"_s});
    ASSERT_TRUE(remove.bind(u"ID"_s, 3));
    ASSERT_TRUE(remove.exec());
    // rowsAffected() reports the single row the DELETE matched.
    EXPECT_EQ(remove.rowsAffected(), 1);

    EXPECT_EQ(blocks.insert(u"vier"_s, u"Text"_s), 4);
    // Also after the program has been closed and started again.
    stop();
    ASSERT_TRUE(start().initialize(QString()));
    ASSERT_TRUE(m_database->open());
    // Removes every row, including number 4, so a new ID of 5 can only come from a counter kept
    // apart from the rows themselves.
    ASSERT_TRUE(SqlStatement(connection(), u"DELETE FROM textbaustein"_s).exec());
    EXPECT_EQ(TextBlockStore(connection()).insert(u"fünf"_s, u"Text"_s), 5);
}

// bezeichnung holds at most 40 characters. Forty 'ä' take 80 bytes in UTF-8 and are accepted,
// while 41 ASCII letters fail a CHECK constraint, so the limit counts characters and not bytes.
TEST_F(SqlStatementTest, varcharLimit_rejectsA41CharacterListName)
{
    const QStringList insert {u"INSERT INTO verteilerliste"_s, u"(bezeichnung)"_s, u"VALUES (:bezeichnung)"_s};

    SqlStatement fits(connection(), insert);
    ASSERT_TRUE(fits.bind(u"bezeichnung"_s, QString(40, u'ä')));
    EXPECT_TRUE(fits.exec()) << "40 characters fit, umlauts count as one: " << fits.lastError().toStdString();

    SqlStatement tooLong(connection(), insert);
    ASSERT_TRUE(tooLong.bind(u"bezeichnung"_s, QString(41, u'x')));
    EXPECT_FALSE(tooLong.exec());
    EXPECT_TRUE(tooLong.lastError().contains(u"CHECK constraint failed"_s)) << tooLong.lastError().toStdString();

    FileProbe probe(m_database->filePath());
    // Only the accepted row is in the file; the rejected insert left nothing behind.
    EXPECT_EQ(probe.rows(u"SELECT bezeichnung FROM verteilerliste"_s), QStringList {QString(40, u'ä')});
}

TEST_F(SqlStatementTest, dates_readBackAsWrittenAndJetDayCountsAreUnderstood)
{
    // Pairs a value bound to birthday with the QDateTime it must read back as.
    struct Case
    {
        QVariant written;
        QDateTime read;
    };
    // Whole dates read back at midnight and milliseconds survive. Both a null QVariant and an
    // invalid QDateTime read as the zero date. The doubles count days from 30.12.1899: 2.5 is two
    // days on, 1.1.1900, plus half a day, 12:00; for 45000.75, 0.75 of 24 hours gives 18:00.
    const Case cases[] = {
        {QDate(1980, 2, 29), QDateTime(QDate(1980, 2, 29), QTime(0, 0))},
        {QDateTime(QDate(2024, 3, 31), QTime(2, 30, 15, 250)), QDateTime(QDate(2024, 3, 31), QTime(2, 30, 15, 250))},
        {QDate(1900, 1, 1), QDateTime(QDate(1900, 1, 1), QTime(0, 0))},
        {QVariant(), QDateTime(QDate(1899, 12, 30), QTime(0, 0))},
        {QDateTime(), QDateTime(QDate(1899, 12, 30), QTime(0, 0))},
        // The older files' form: days since 30.12.1899, the fraction the time of day.
        {2.5, QDateTime(QDate(1900, 1, 1), QTime(12, 0))},
        {45000.75, QDateTime(QDate(2023, 3, 15), QTime(18, 0))},
    };
    for (const Case& c : cases) {
        SqlStatement insert(connection(), QStringList {u"INSERT INTO kontakte (fileas, birthday)"_s,
                                                       u"VALUES (:fileas, :birthday)"_s});
        insert.bind(u"fileas"_s, u"Datum"_s);
        insert.bind(u"birthday"_s, c.written);
        ASSERT_TRUE(insert.exec()) << insert.lastError().toStdString();

        // The read is a single-string statement whose :ID is still found as a parameter.
        SqlStatement read(connection(), u"SELECT birthday FROM kontakte WHERE ID=:ID"_s);
        read.bind(u"ID"_s, insert.lastInsertId());
        const std::optional<QList<SqlRow>> rows = read.select();
        ASSERT_TRUE(rows && rows->size() == 1);
        EXPECT_EQ(rows->at(0).dateTime(u"birthday"), c.read) << c.written.toString().toStdString();
        // date() must give the same day as dateTime(), so the two reads of one column cannot
        // disagree.
        EXPECT_EQ(rows->at(0).date(u"birthday"), c.read.date()) << c.written.toString().toStdString();
    }

    // Text stored by other tools: the date alone always agrees with the full read.
    // The stored form is read digit by digit, everything else by Qt's ISO
    // readers; near misses of the stored form must give what those give.
    const char* const texts[] = {"2020-05-01",
                                 " 2020-05-01T10:00:00.000 ",
                                 "2020-05-01T25:00:00.000",
                                 "2020-05-01T24:00:00.000",
                                 "2020-05-01T10:60:00.000",
                                 "2020-05-01T10:00:60.000",
                                 "2020-02-30T10:00:00.000",
                                 "0000-05-01T10:00:00.000",
                                 "2020-05-01T10:00:00,000",
                                 "2020-05-01 10:00:00.000",
                                 "2020/05/01",
                                 "2020-5-01T10:00:00.000",
                                 "2020-05-01T10:00:00.5",
                                 "2020-05-01T10:00:00+02:00",
                                 "01.05.2020",
                                 "",
                                 "nie"};
    // These texts include out-of-range hours, minutes and seconds, an impossible day, year zero,
    // other separators, a time-zone offset, a German date, the empty string and a plain word. Only
    // the agreement between date() and the date part of dateTime() is asserted, whatever each text
    // parses to.
    for (const char* text : texts) {
        SqlStatement insert(connection(), QStringList {u"INSERT INTO kontakte (fileas, birthday)"_s,
                                                       u"VALUES (:fileas, :birthday)"_s});
        insert.bind(u"fileas"_s, u"Text"_s);
        insert.bind(u"birthday"_s, QString::fromUtf8(text));
        // birthday takes any text on insert; the checks apply only when reading.
        ASSERT_TRUE(insert.exec()) << insert.lastError().toStdString();
        SqlStatement read(connection(), u"SELECT birthday FROM kontakte WHERE ID=:ID"_s);
        read.bind(u"ID"_s, insert.lastInsertId());
        const std::optional<QList<SqlRow>> rows = read.select();
        ASSERT_TRUE(rows && rows->size() == 1);
        EXPECT_EQ(rows->at(0).date(u"birthday"), rows->at(0).dateTime(u"birthday").date()) << text;
    }
}

// Each failure gives false or an empty optional and leaves a message in lastError(). The last part
// shows that a statement that failed on a closed connection works once the connection is open
// again.
TEST_F(SqlStatementTest, failures_comeBackAsErrorsAndTheStatementStaysUsable)
{
    SqlStatement typo(connection(), u"SELEKT * FROM gruppen"_s);
    EXPECT_FALSE(typo.select());
    EXPECT_FALSE(typo.lastError().isEmpty());

    SqlStatement missing(connection(), u"SELECT * FROM gibtesnicht"_s);
    EXPECT_FALSE(missing.exec());
    // The error for a missing table names the table.
    EXPECT_TRUE(missing.lastError().contains(u"gibtesnicht"_s)) << missing.lastError().toStdString();

    // A statement with no text cannot select.
    EXPECT_FALSE(SqlStatement(connection(), QString()).select());

    connection().close();
    SqlStatement folders(connection(), u"SELECT * FROM gruppen"_s);
    EXPECT_FALSE(folders.select());
    // With the connection closed, the select gives the fixed message for a closed connection.
    EXPECT_EQ(folders.lastError(), u"Die Verbindung zur Datenbank ist nicht geöffnet"_s);

    ASSERT_TRUE(m_database->open());
    // The same object is reused after reopening; a new database holds exactly one folder, named
    // Kontakte.
    const std::optional<QList<SqlRow>> rows = folders.select();
    ASSERT_TRUE(rows) << folders.lastError().toStdString();
    ASSERT_EQ(rows->size(), 1);
    EXPECT_EQ(rows->at(0).text(u"groupname"), u"Kontakte"_s);
}

// A selected list of SqlRow holds its values itself. Reopening through m_database between reads
// leaves every row readable, in the order given by ORDER BY.
TEST_F(SqlStatementTest, rows_stayReadableWhileTheConnectionIsReopened)
{
    TextBlockStore blocks(connection());
    for (const QString& name : {u"b"_s, u"a"_s, u"c"_s})
        ASSERT_TRUE(blocks.insert(name, u"Text"_s));
    SqlStatement query(connection(), u"SELECT * FROM textbaustein ORDER BY bezeichnung"_s);
    const std::optional<QList<SqlRow>> rows = query.select();
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 3);

    QStringList names;
    for (const SqlRow& row : *rows) {
        ASSERT_TRUE(m_database->open()); // as the readers of the other parts do
        names << row.text(u"bezeichnung");
    }
    EXPECT_EQ(names, (QStringList {u"a"_s, u"b"_s, u"c"_s}));
    // A default-constructed SqlRow has no columns, and its text read gives an empty string, just
    // as a NULL would.
    EXPECT_TRUE(SqlRow().text(u"bezeichnung").isEmpty()) << "an empty row reads like NULL";
}

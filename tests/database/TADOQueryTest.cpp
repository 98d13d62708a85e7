/*
 * Runs the SqlStatement scenarios again through TADOQuery, the query objects owned by the TDM1
 * data module. A single named query such as ADOkontakte serves one step after another. setSQL()
 * replaces the text and forgets earlier values, setParameter() binds, ExecSQL() writes, and Open()
 * starts a cursor read through Eof(), Next(), RecordCount() and FieldByName(). Because the same
 * object both writes and reads, each step sets its text before binding.
 */
#include "database/TADOQuery.h"

#include "DatabaseTestKit.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class TADOQueryTest : public DatabaseFixture
{
protected:
    // InitDatabase() runs, then ADOopen(); a failing ASSERT here ends the test before its body
    // runs.
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        ASSERT_TRUE(start().InitDatabase(QString()));
        ASSERT_TRUE(m_database->ADOopen());
    }

    // Shorthand for the fixture's data module, whose query members the tests share.
    TDM1& dm() { return *m_dm; }

    // The new-contact statement of the address dialog, lines as written.
    const QStringList kInsertContact{
        u"INSERT INTO kontakte"_s,
        u"([group],title,firstname,lastname,companyname,birthday,phone,telefon,telefax,fileas)"_s,
        u"VALUES ("_s, u":group,"_s, u":title,"_s, u":firstname,"_s, u":lastname,"_s,
        u":companyname,"_s, u":birthday,"_s, u":phone,"_s, u":telefon,"_s, u":telefax,"_s,
        u":fileas"_s, u")"_s,
    };

    // Inserts a text block through the shared ADOtextbaustein and returns its new ID. It uses
    // EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
    // void; after a failure the ID is read anyway.
    qint32 insertTextBlock(const QString& name)
    {
        TADOQuery& q = dm().ADOtextbaustein;
        q.setSQL(QStringList{u"INSERT INTO textbaustein"_s, u"(bezeichnung,nachricht)"_s,
                             u"VALUES (:bezeichnung,:nachricht)"_s});
        EXPECT_TRUE(q.setParameter(u"bezeichnung"_s, name));
        EXPECT_TRUE(q.setParameter(u"nachricht"_s, u"Text"_s));
        EXPECT_TRUE(q.ExecSQL()) << q.lastError().toStdString();
        return q.lastInsertId().toInt();
    }
};

} // namespace

TEST_F(TADOQueryTest, namedParameters_carryUserTextUnchangedWhateverItHolds)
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
        // insert and read below are the same ADOkontakte object. setSQL() before each use drops
        // the previous text and its values.
        TADOQuery& insert = dm().ADOkontakte;
        insert.setSQL(kInsertContact);
        // Names are matched without regard to case, as with ADO.
        ASSERT_TRUE(insert.setParameter(u"FIRSTNAME"_s, text));
        ASSERT_TRUE(insert.setParameter(u"fileAs"_s, text + u" (Kopie)"_s));
        ASSERT_TRUE(insert.setParameter(u"phone"_s, u"+49 170 1234567"_s));
        ASSERT_TRUE(insert.ExecSQL()) << insert.lastError().toStdString();
        const QVariant id = insert.lastInsertId();

        TADOQuery& read = dm().ADOkontakte;
        read.setSQL(QStringList{u"SELECT * FROM kontakte"_s, u"WHERE ID=:ID"_s});
        ASSERT_TRUE(read.setParameter(u"id"_s, id));
        ASSERT_TRUE(read.Open()) << read.lastError().toStdString();
        ASSERT_EQ(read.RecordCount(), 1);
        EXPECT_EQ(read.FieldByName(u"firstname"_s).AsString(), text);
        EXPECT_EQ(read.FieldByName(u"FileAs"_s).AsString(), text + u" (Kopie)"_s);
        EXPECT_FALSE(read.FieldByName(u"firstname"_s).IsNull()) << "typed text is never NULL";
        // Close() ends the cursor before the next round sets the insert text on the same object.
        read.Close();
    }
    // One row per text, nine in all, counted in the file itself.
    FileProbe probe(m_database->mdbfile());
    EXPECT_EQ(probe.rows(u"SELECT Count(*) FROM kontakte"_s), QStringList{QString::number(std::size(texts))});
}

TEST_F(TADOQueryTest, parameters_areFoundOnceEachOutsideLiteralsAndLeftOnesAreNull)
{
    TADOQuery& q = dm().ADOkontakte;
    q.setSQL(QStringList{u"SELECT * FROM kontakte"_s,
                         u"WHERE (ID=:Id OR ID=:id) AND fileas <> \":keine\" AND [a:b] IS NULL"_s});
    // Id is listed once, in its first spelling. The quoted :keine and the bracketed a:b are not
    // parameters.
    EXPECT_EQ(q.ParameterNames(), QStringList{u"Id"_s});
    EXPECT_FALSE(q.setParameter(u"keine"_s, 1));
    EXPECT_TRUE(q.lastError().contains(u"keine"_s)) << q.lastError().toStdString();

    // Setting the text forgets the values of the statement before.
    q.setSQL(kInsertContact);
    // After setSQL(), only fileas has a value; every other column goes in as NULL.
    ASSERT_TRUE(q.setParameter(u"fileas"_s, u"Ohne Ordner"_s));
    ASSERT_TRUE(q.ExecSQL()) << q.lastError().toStdString();

    q.setSQL(u"SELECT * FROM kontakte WHERE fileas=\"Ohne Ordner\""_s);
    ASSERT_TRUE(q.Open()) << q.lastError().toStdString();
    ASSERT_EQ(q.RecordCount(), 1);
    // The TADOField of a NULL column exists, reads as 0 for an integer and as a null QString for
    // text.
    const TADOField group = q.FieldByName(u"group"_s);
    EXPECT_TRUE(group.exists());
    EXPECT_TRUE(group.IsNull());
    EXPECT_EQ(group.AsInteger(), 0);
    EXPECT_EQ(group.AsString(), QString());
    // An unset birthday reads as the zero date, 30.12.1899 at 00:00.
    EXPECT_EQ(q.FieldByName(u"birthday"_s).AsDateTime(), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    // exists() is false for a column the result does not have.
    EXPECT_FALSE(q.FieldByName(u"gibtesnicht"_s).exists());
}

TEST_F(TADOQueryTest, autoNumber_neverGivesADeletedNumberAgain)
{
    // On a fresh file, IDs start at 1.
    EXPECT_EQ(insertTextBlock(u"eins"_s), 1);
    EXPECT_EQ(insertTextBlock(u"zwei"_s), 2);
    EXPECT_EQ(insertTextBlock(u"drei"_s), 3);

    TADOQuery& q = dm().ADOtextbaustein;
    q.setSQL(QStringList{u"DELETE FROM textbaustein"_s, u"WHERE ID=:ID"_s});
    ASSERT_TRUE(q.setParameter(u"ID"_s, 3));
    ASSERT_TRUE(q.ExecSQL());
    // RowsAffected() counts the one deleted row.
    EXPECT_EQ(q.RowsAffected(), 1);

    EXPECT_EQ(insertTextBlock(u"vier"_s), 4);
    // Also after the program has been closed and started again.
    stop();
    ASSERT_TRUE(start().InitDatabase(QString()));
    ASSERT_TRUE(m_database->ADOopen());
    // Empties the table, so a new ID of 5 can only come from a counter kept apart from the rows.
    m_dm->ADOtextbaustein.setSQL(u"DELETE FROM textbaustein"_s);
    ASSERT_TRUE(m_dm->ADOtextbaustein.ExecSQL());
    EXPECT_EQ(insertTextBlock(u"fünf"_s), 5);
}

// Forty 'ä' fit and 41 'x' do not, so the limit counts characters and not UTF-8 bytes.
TEST_F(TADOQueryTest, varcharLimit_rejectsA41CharacterListName)
{
    TADOQuery& q = dm().ADOverteilerliste;
    const QStringList insert{u"INSERT INTO verteilerliste"_s, u"(bezeichnung)"_s, u"VALUES (:bezeichnung)"_s};

    q.setSQL(insert);
    ASSERT_TRUE(q.setParameter(u"bezeichnung"_s, QString(40, u'ä')));
    EXPECT_TRUE(q.ExecSQL()) << "40 characters fit, umlauts count as one: " << q.lastError().toStdString();

    q.setSQL(insert);
    ASSERT_TRUE(q.setParameter(u"bezeichnung"_s, QString(41, u'x')));
    EXPECT_FALSE(q.ExecSQL());
    EXPECT_TRUE(q.lastError().contains(u"CHECK constraint failed"_s)) << q.lastError().toStdString();

    FileProbe probe(m_database->mdbfile());
    EXPECT_EQ(probe.rows(u"SELECT bezeichnung FROM verteilerliste"_s), QStringList{QString(40, u'ä')});
}

TEST_F(TADOQueryTest, dates_readBackAsWrittenAndJetDayCountsAreUnderstood)
{
    struct Case
    {
        QVariant written;
        QDateTime read;
    };
    // The same cases as for SqlStatement. For example, 2.5 is 1.1.1900 at 12:00: two days after
    // 30.12.1899, plus half of 24 hours.
    const Case cases[] = {
        {QDate(1980, 2, 29), QDateTime(QDate(1980, 2, 29), QTime(0, 0))},
        {QDateTime(QDate(2024, 3, 31), QTime(2, 30, 15, 250)), QDateTime(QDate(2024, 3, 31), QTime(2, 30, 15, 250))},
        {QDate(1900, 1, 1), QDateTime(QDate(1900, 1, 1), QTime(0, 0))},
        {QVariant(), QDateTime(QDate(1899, 12, 30), QTime(0, 0))},
        {QDateTime(), QDateTime(QDate(1899, 12, 30), QTime(0, 0))},
        // Jet's form: days since 30.12.1899, the fraction the time of day.
        {2.5, QDateTime(QDate(1900, 1, 1), QTime(12, 0))},
        {45000.75, QDateTime(QDate(2023, 3, 15), QTime(18, 0))},
    };
    TADOQuery& q = dm().ADOkontakte;
    for (const Case& c : cases) {
        q.setSQL(QStringList{u"INSERT INTO kontakte (fileas, birthday)"_s, u"VALUES (:fileas, :birthday)"_s});
        q.setParameter(u"fileas"_s, u"Datum"_s);
        q.setParameter(u"birthday"_s, c.written);
        ASSERT_TRUE(q.ExecSQL()) << q.lastError().toStdString();
        // The ID is kept as an int before setSQL() replaces the insert text with the read.
        const int id = q.lastInsertId().toInt();

        q.setSQL(u"SELECT birthday FROM kontakte WHERE ID=:ID"_s);
        q.setParameter(u"ID"_s, id);
        ASSERT_TRUE(q.Open());
        EXPECT_EQ(q.FieldByName(u"birthday"_s).AsDateTime(), c.read) << c.written.toString().toStdString();
    }
}

TEST_F(TADOQueryTest, failures_comeBackAsErrorsAndTheQueryStaysUsable)
{
    TADOQuery& q = dm().ADOgruppen;

    // A failed Open() leaves no cursor, so Eof() is true and RecordCount() is 0.
    q.setSQL(u"SELEKT * FROM gruppen"_s);
    EXPECT_FALSE(q.Open());
    EXPECT_FALSE(q.lastError().isEmpty());
    EXPECT_TRUE(q.Eof());
    EXPECT_EQ(q.RecordCount(), 0);

    q.setSQL(u"SELECT * FROM gibtesnicht"_s);
    // ExecSQL() on a missing table fails with an error that names the table.
    EXPECT_FALSE(q.ExecSQL());
    EXPECT_TRUE(q.lastError().contains(u"gibtesnicht"_s)) << q.lastError().toStdString();

    // With the text cleared, Open() has nothing to run.
    q.clearSQL();
    EXPECT_FALSE(q.Open());

    // Closing the shared connection makes Open() report the fixed message for a closed connection.
    dm().ADOConn01.Close();
    q.setSQL(u"SELECT * FROM gruppen"_s);
    EXPECT_FALSE(q.Open());
    EXPECT_EQ(q.lastError(), u"Die Verbindung zur Datenbank ist nicht geöffnet"_s);

    ASSERT_TRUE(m_database->ADOopen());
    // The text set before the failure is still there and runs once ADOopen() succeeds.
    ASSERT_TRUE(q.Open()) << q.lastError().toStdString();
    EXPECT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName(u"groupname"_s).AsString(), u"Kontakte"_s);
}

// Reopening the connection while the cursor is open keeps its rows, which come in the order given
// by ORDER BY.
TEST_F(TADOQueryTest, openRows_stayReadableWhileTheConnectionIsReopened)
{
    for (const QString& name : {u"b"_s, u"a"_s, u"c"_s})
        insertTextBlock(name);
    TADOQuery& q = dm().ADOtextbaustein;
    q.setSQL(u"SELECT * FROM textbaustein ORDER BY bezeichnung"_s);
    ASSERT_TRUE(q.Open());
    ASSERT_EQ(q.RecordCount(), 3);

    QStringList names;
    for (; !q.Eof(); q.Next()) {
        ASSERT_TRUE(m_database->ADOopen()); // as the readers of the other parts do
        names << q.FieldByName(u"bezeichnung"_s).AsString();
    }
    EXPECT_EQ(names, (QStringList{u"a"_s, u"b"_s, u"c"_s}));
    // After Next() has stepped past the last row, FieldByName() reads an empty string.
    EXPECT_TRUE(q.FieldByName(u"bezeichnung"_s).AsString().isEmpty()) << "no row behind the last";
}

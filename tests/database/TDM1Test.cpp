/*
 * Tests TDM1 as the owner of a connection and its transactions. The cases are two data modules on
 * one file, Transaction() keeping all of its rows or none, and a transaction that runs out of file
 * space. insertList() and listNames() work through the ADOverteilerliste query of whichever module
 * is passed, so the same helpers act for either program.
 */
#include "database/TDM1.h"

#include "DatabaseTestKit.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class TDM1Test : public DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        ASSERT_TRUE(start().InitDatabase(QString()));
        ASSERT_TRUE(m_database->ADOopen());
    }

    // Returns ExecSQL()'s result, so a rejected name, such as one of 41 characters, makes a lambda
    // passed to Transaction() return false.
    static bool insertList(TDM1& dm, const QString& name)
    {
        TADOQuery& q = dm.ADOverteilerliste;
        q.setSQL(QStringList{u"INSERT INTO verteilerliste"_s, u"(bezeichnung)"_s, u"VALUES (:bezeichnung)"_s});
        q.setParameter(u"bezeichnung"_s, name);
        return q.ExecSQL();
    }

    // Returns the names in ID order. A failed Open() gives a single entry of '!' followed by the
    // error, so a failed comparison shows the reason.
    static QStringList listNames(TDM1& dm)
    {
        TADOQuery& q = dm.ADOverteilerliste;
        q.setSQL(u"SELECT bezeichnung FROM verteilerliste ORDER BY ID"_s);
        QStringList names;
        if (!q.Open())
            return {u"!"_s + q.lastError()};
        for (; !q.Eof(); q.Next())
            names << q.FieldByName(u"bezeichnung"_s).AsString();
        q.Close();
        return names;
    }
};

} // namespace

TEST_F(TDM1Test, twoProgramsOnOneFile_seeEachOthersWritesAndReadDuringAWrite)
{
    // The command-line program: a data module of its own on the same file.
    TDM1 other;
    // A second TavrinDatabase over its own TDM1, opened on m_database's file.
    TavrinDatabase otherDatabase(other, paths(), m_log.sink(), m_prompts);
    ASSERT_TRUE(otherDatabase.InitDatabase(m_database->mdbfile()));
    ASSERT_TRUE(otherDatabase.ADOopen());

    ASSERT_TRUE(insertList(*m_dm, u"vom Programm"_s));
    EXPECT_EQ(listNames(other), QStringList{u"vom Programm"_s});

    // other opens a transaction and writes, while m_dm reads during it.
    ASSERT_TRUE(other.ADOConn01.BeginTrans());
    ASSERT_TRUE(insertList(other, u"von der Kommandozeile"_s));
    // The reader neither waits nor fails while the other one writes, and
    // sees only what has been committed.
    EXPECT_EQ(listNames(*m_dm), QStringList{u"vom Programm"_s});
    ASSERT_TRUE(other.ADOConn01.CommitTrans());
    EXPECT_EQ(listNames(*m_dm), (QStringList{u"vom Programm"_s, u"von der Kommandozeile"_s}));
    // Neither program raised an error prompt.
    EXPECT_TRUE(m_prompts.errors.isEmpty());
}

TEST_F(TDM1Test, transaction_landsAllRowsOrNone)
{
    QString error;
    // Both names fit, so Transaction() commits and returns true.
    EXPECT_TRUE(m_dm->Transaction([&] {
        return insertList(*m_dm, u"eins"_s) && insertList(*m_dm, u"zwei"_s);
    }, &error)) << error.toStdString();

    // The 41-character name fails, so the lambda returns false and drei is rolled back with it.
    EXPECT_FALSE(m_dm->Transaction([&] {
        return insertList(*m_dm, u"drei"_s) && insertList(*m_dm, QString(41, u'x'));
    }, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(listNames(*m_dm), (QStringList{u"eins"_s, u"zwei"_s}));
    // No transaction is left open after the rollback.
    EXPECT_FALSE(m_dm->ADOConn01.InTransaction());
}

TEST_F(TDM1Test, transactionOnAFullDisk_failsWithAnErrorAndLeavesTheFileIntact)
{
    ASSERT_TRUE(insertList(*m_dm, u"vorher"_s));
    // Closing every connection folds the write-ahead log into the file, so
    // the big write below starts from an empty log.
    stop();
    ASSERT_TRUE(start().InitDatabase(QString()));
    ASSERT_TRUE(m_database->ADOopen());

    const QString message(1000, u'ß');
    QString error;
    bool written = true;
    {
        // The limit is 256 * 1024 = 262144 bytes. 500 rows of 1000 'ß', two UTF-8 bytes each, need
        // about 1,000,000 bytes, so the transaction cannot fit. The block scope lifts the limit
        // before the checks.
        FileSizeLimit limit(256 * 1024);
        ASSERT_TRUE(limit.active());
        written = m_dm->Transaction([&] {
            TADOQuery& q = m_dm->ADOtextbaustein;
            for (int i = 0; i < 500; ++i) {
                q.setSQL(u"INSERT INTO textbaustein (bezeichnung, nachricht) VALUES (:b, :n)"_s);
                q.setParameter(u"b"_s, QString::number(i));
                q.setParameter(u"n"_s, message);
                if (!q.ExecSQL())
                    return false;
            }
            return true;
        }, &error);
    }
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.isEmpty());

    FileProbe probe(m_database->mdbfile());
    // None of the 500 rows reached the file, and the earlier row survives.
    EXPECT_EQ(probe.rows(u"SELECT Count(*) FROM textbaustein"_s), QStringList{u"0"_s});
    EXPECT_EQ(listNames(*m_dm), QStringList{u"vorher"_s});
    // The database still accepts writes afterwards, and SQLite's integrity check reports ok.
    ASSERT_TRUE(insertList(*m_dm, u"nachher"_s));
    QVariant integrity;
    ASSERT_TRUE(probe.connection().execNative(u"PRAGMA integrity_check"_s, &integrity));
    EXPECT_EQ(integrity.toString(), u"ok"_s);
}

/*
 * Tests DatabaseConnection on the embedded file. It covers two Database objects sharing one file,
 * the all-or-nothing transaction call, and a transaction that runs into a file size limit. The
 * fixture initializes and opens a fresh file for each test. insertList writes list names through
 * DistributionListStore, and listNames reads them back with a plain SELECT.
 */
#include "database/DatabaseConnection.h"

#include "DatabaseTestKit.h"
#include "database/DistributionListStore.h"
#include "database/TextBlockStore.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class DatabaseConnectionTest : public DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        ASSERT_TRUE(start().initialize(QString()));
        ASSERT_TRUE(m_database->open());
    }

    static bool insertList(DatabaseConnection& connection, const QString& name)
    {
        // True when the store returned an ID for the new row.
        return DistributionListStore(connection).insert(name).has_value();
    }

    // Gives the names in ID order, which is insert order. A failed query gives one entry, "!"
    // followed by the error, so a mismatch shows the reason.
    static QStringList listNames(DatabaseConnection& connection)
    {
        SqlStatement query(connection, u"SELECT bezeichnung FROM verteilerliste ORDER BY ID"_s);
        const std::optional<QList<SqlRow>> rows = query.select();
        if (!rows)
            return {u"!"_s + query.lastError()};
        QStringList names;
        for (const SqlRow& row : *rows)
            names << row.text(u"bezeichnung");
        return names;
    }

    DatabaseConnection& connection() { return m_database->connection(); }
};

} // namespace

TEST_F(DatabaseConnectionTest, twoProgramsOnOneFile_seeEachOthersWritesAndReadDuringAWrite)
{
    // The command-line program: a database object of its own on the same file.
    Database other(paths(), m_log.sink(), m_prompts);
    // Initialized with the first object's file path rather than an empty path, so both objects
    // work on one file.
    ASSERT_TRUE(other.initialize(m_database->filePath()));
    ASSERT_TRUE(other.open());

    ASSERT_TRUE(insertList(connection(), u"vom Programm"_s));
    EXPECT_EQ(listNames(other.connection()), QStringList {u"vom Programm"_s});

    bool readDuringWrite = false;
    // Inside the other object's open transaction, the first connection reads. It must see only the
    // committed row, without waiting and without failing.
    ASSERT_TRUE(other.connection().transaction([&] {
        if (!insertList(other.connection(), u"von der Kommandozeile"_s))
            return false;
        // The reader neither waits nor fails while the other one writes,
        // and sees only what has been committed.
        readDuringWrite = listNames(connection()) == QStringList {u"vom Programm"_s};
        return true;
    }));
    EXPECT_TRUE(readDuringWrite);
    // After the commit both rows show, in the order they were inserted.
    EXPECT_EQ(listNames(connection()), (QStringList {u"vom Programm"_s, u"von der Kommandozeile"_s}));
    // Neither side raised an error prompt.
    EXPECT_TRUE(m_prompts.errors.isEmpty());
}

TEST_F(DatabaseConnectionTest, transaction_landsAllRowsOrNone)
{
    QString error;
    EXPECT_TRUE(connection().transaction(
        [&] { return insertList(connection(), u"eins"_s) && insertList(connection(), u"zwei"_s); }, &error))
        << error.toStdString();

    EXPECT_FALSE(connection().transaction(
        [&] { return insertList(connection(), u"drei"_s) && insertList(connection(), QString(41, u'x')); }, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(listNames(connection()), (QStringList {u"eins"_s, u"zwei"_s}));
    // A failed transaction leaves no transaction open.
    EXPECT_FALSE(connection().inTransaction());
}

TEST_F(DatabaseConnectionTest, transactionOnAFullDisk_failsWithAnErrorAndLeavesTheFileIntact)
{
    ASSERT_TRUE(insertList(connection(), u"vorher"_s));
    // Closing every connection folds the write-ahead log into the file, so
    // the big write below starts from an empty log.
    stop();
    ASSERT_TRUE(start().initialize(QString()));
    ASSERT_TRUE(m_database->open());

    // 1000 'ß' per text is about 2000 bytes in UTF-8; 500 such rows come to about a megabyte, well
    // past the 256 KiB limit.
    const QString message(1000, u'ß');
    QString error;
    bool written = true;
    {
        // The limit exists only inside this block, so it is gone before the file is read and
        // written again below.
        FileSizeLimit limit(256 * 1024);
        ASSERT_TRUE(limit.active());
        TextBlockStore blocks(connection());
        written = connection().transaction(
            [&] {
                for (int i = 0; i < 500; ++i) {
                    if (!blocks.insert(QString::number(i), message))
                        return false;
                }
                return true;
            },
            &error);
    }
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.isEmpty());

    // A separate connection on the file checks four things: none of the 500 rows landed, the old
    // list remains, a new write works, and SQLite's integrity check reports ok.
    FileProbe probe(m_database->filePath());
    EXPECT_EQ(probe.rows(u"SELECT Count(*) FROM textbaustein"_s), QStringList {u"0"_s});
    EXPECT_EQ(listNames(connection()), QStringList {u"vorher"_s});
    ASSERT_TRUE(insertList(connection(), u"nachher"_s));
    QVariant integrity;
    ASSERT_TRUE(probe.connection().execNative(u"PRAGMA integrity_check"_s, &integrity));
    EXPECT_EQ(integrity.toString(), u"ok"_s);
}

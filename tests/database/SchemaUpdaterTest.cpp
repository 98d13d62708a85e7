/*
 * Checks how SchemaUpdater brings a database file to the current schema. The cases are a new file,
 * a file from a release before the version table, a file that is already current, and files with a
 * lost version row or a dropped table. Each test starts the database through the fixture's
 * start().initialize and then reopens the file with a FileProbe to read its tables, version rows
 * and data directly. The fixture records error prompts and log lines, which show which statements
 * failed. Two tests build a SchemaUpdater by hand on a second connection to exercise runScript's
 * splitting and reporting and tableExists.
 */
#include "database/SchemaUpdater.h"

#include "DatabaseTestKit.h"
#include "database/JetSql.h"
#include "database/SqlScripts.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Listed alphabetically and compared whole with probe.tables(), so both the order and the count
// matter.
const QStringList kAllTables {u"gruppen"_s,      u"kontakte"_s,       u"tabellenversion"_s,
                              u"textbaustein"_s, u"verteilerliste"_s, u"verteilerlistedaten"_s};

// The ORDER BY fixes the row order so the result can be compared with kCurrentVersions as a list.
const QString kVersions = u"SELECT TABLENAME, VERSION FROM tabellenversion ORDER BY TABLENAME"_s;

// One "TABLENAME|VERSION" row per table, in the order kVersions sorts them. gruppen and kontakte
// reach version 2 and the others stay at 1. The version table itself has no row.
const QStringList kCurrentVersions {u"gruppen|2"_s, u"kontakte|2"_s, u"textbaustein|1"_s, u"verteilerliste|1"_s,
                                    u"verteilerlistedaten|1"_s};

// The separator the updater puts between the parts of a prompt or log line: a line feed followed
// by a carriage return.
const QString kBreak = u"\n\r"_s;

// Adds a writer for files in the old layout, and a way to get the exact error text the database
// gives for a statement.
class SchemaUpdaterTest : public DatabaseFixture
{
protected:
    // A file as a release before the version table left it: the tables of
    // step 1, no marks, no versions.
    void writeOldReleaseFile(const QString& path)
    {
        // The folder may not exist yet in a fresh test directory, and opening in Create mode only
        // makes the file.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        {
            // Scoped so the creating connection is closed before FileProbe opens the same file.
            DatabaseConnection create(u"old"_s);
            ASSERT_TRUE(create.open(path, DatabaseConnection::OpenMode::Create));
        }
        // Only step1 of each versioned table runs, so every later step is left for the updater to
        // apply.
        FileProbe old(path);
        for (const VersionedTable& table : SqlScripts::tables())
            old.runScript(table.step1);
        // One contact and one text block let the tests check that the upgrade keeps existing rows.
        // An empty string from exec means the statement succeeded.
        ASSERT_EQ(old.exec(u"INSERT INTO kontakte (lastname, phone) VALUES (\"Alt\", \"0171\")"_s), QString());
        ASSERT_EQ(old.exec(u"INSERT INTO textbaustein (bezeichnung, nachricht) VALUES (\"Gruß\", \"Hallo\")"_s),
                  QString());
    }

    // Runs a statement that is expected to fail on the test's file and returns its error text.
    // Expected prompts can then quote the driver's exact wording instead of a hard-coded copy.
    QString errorOf(const QString& failingStatement)
    {
        FileProbe probe(defaultFile());
        return probe.exec(failingStatement);
    }
};

} // namespace

TEST_F(SchemaUpdaterTest, newFile_getsEveryTableTheExactVersionRowsAndTheDefaultFolder)
{
    // With an empty path the database ends up in defaultFile(), which the probe opens below.
    ASSERT_TRUE(start().initialize(QString()));

    FileProbe probe(defaultFile());
    EXPECT_EQ(probe.tables(), kAllTables);
    EXPECT_EQ(probe.rows(kVersions), kCurrentVersions);
    // The default folder is the row with ID 1 named Kontakte.
    EXPECT_EQ(probe.rows(u"SELECT ID, groupname FROM gruppen"_s), QStringList {u"1|Kontakte"_s});

    // A row is needed because the column names are read from a returned SqlRow.
    ASSERT_EQ(probe.exec(u"INSERT INTO kontakte (fileas) VALUES (\"Spalten\")"_s), QString());
    SqlStatement columns(probe.connection(), u"SELECT * FROM kontakte"_s);
    const std::optional<QList<SqlRow>> rows = columns.select();
    ASSERT_TRUE(rows && rows->size() == 1);
    // group, telefon and telefax are the columns the older-release test expects the upgrade to add
    // to existing rows.
    EXPECT_EQ(rows->at(0).columns(),
              (QStringList {u"ID"_s, u"title"_s, u"firstname"_s, u"lastname"_s, u"fullname"_s, u"companyname"_s,
                            u"birthday"_s, u"fileas"_s, u"phone"_s, u"group"_s, u"telefon"_s, u"telefax"_s}));
    // A clean creation shows no prompt and writes no log line.
    EXPECT_TRUE(m_prompts.errors.isEmpty()) << m_prompts.errors.join(u'\n').toStdString();
    EXPECT_TRUE(logLines().isEmpty()) << logLines().join(u'\n').toStdString();
}

TEST_F(SchemaUpdaterTest, fileOfAnOlderRelease_keepsItsDataGainsVersionsColumnsAndFolders)
{
    writeOldReleaseFile(defaultFile());

    ASSERT_TRUE(start().initialize(QString())) << m_database->lastError().toStdString();

    FileProbe probe(defaultFile());
    EXPECT_EQ(probe.tables(), kAllTables);
    EXPECT_EQ(probe.rows(kVersions), kCurrentVersions);
    // The added columns come back empty for the old row, so the joined row ends in three
    // separators.
    EXPECT_EQ(probe.rows(u"SELECT lastname, phone, [group], telefon, telefax FROM kontakte"_s),
              QStringList {u"Alt|0171|||"_s});
    EXPECT_EQ(probe.rows(u"SELECT bezeichnung, nachricht FROM textbaustein"_s), QStringList {u"Gruß|Hallo"_s});
    EXPECT_EQ(probe.rows(u"SELECT ID, groupname FROM gruppen"_s), QStringList {u"1|Kontakte"_s});
    EXPECT_TRUE(m_prompts.errors.isEmpty()) << m_prompts.errors.join(u'\n').toStdString();
    // From now on the file carries our mark.
    EXPECT_EQ(readFile(defaultFile()).mid(68, 4), QByteArray("TSMS"));
}

TEST_F(SchemaUpdaterTest, newAndOlderFiles_getTheFolderIndexAndKeepTheirVersions)
{
    const QString kIndexes = u"SELECT name FROM sqlite_master WHERE type='index' AND tbl_name='kontakte'"_s;
    // Runs once with a new file and once with an old one, so both paths must create the index.
    for (const bool older : {false, true}) {
        // Removing the file makes each round start from nothing, or from the old layout only.
        QFile::remove(defaultFile());
        if (older)
            writeOldReleaseFile(defaultFile());
        ASSERT_TRUE(start().initialize(QString()));
        // stop() closes the database, so the probe reads the file as the updater left it.
        stop();

        FileProbe probe(defaultFile());
        EXPECT_EQ(probe.rows(kIndexes), QStringList {u"IX_KO_GROUP"_s}) << "older: " << older;
        EXPECT_EQ(probe.rows(kVersions), kCurrentVersions) << "older: " << older;
        // One folder's rows (a folder's deletion) are found through the index.
        QStringList steps;
        QSqlQuery query(probe.connection().database());
        ASSERT_TRUE(
            query.exec(u"EXPLAIN QUERY PLAN "_s + JetSql::toSqlite(u"SELECT * FROM kontakte WHERE [group]=7"_s)));
        while (query.next())
            steps << query.value(u"detail"_s).toString();
        // A plan that scanned the whole table instead of using the index fails here.
        EXPECT_TRUE(steps.join(u' ').contains(u"USING INDEX IX_KO_GROUP"_s)) << steps.join(u' ').toStdString();
    }
}

TEST_F(SchemaUpdaterTest, currentFile_runsNoStatementAndReportsNothing)
{
    ASSERT_TRUE(start().initialize(QString()));
    stop();

    // The second start finds a file that is already at the current versions.
    ASSERT_TRUE(start().initialize(QString()));
    ASSERT_NE(m_database->schema(), nullptr);
    // statementsRun counts the statements the updater sent. Zero means the version rows alone were
    // enough to skip every step.
    EXPECT_EQ(m_database->schema()->statementsRun(), 0);
    EXPECT_TRUE(m_prompts.errors.isEmpty());
    EXPECT_TRUE(logLines().isEmpty());
    FileProbe probe(defaultFile());
    EXPECT_EQ(probe.rows(kVersions), kCurrentVersions);
}

TEST_F(SchemaUpdaterTest, lostGruppenRow_reportsTableAndDefaultFolderThenRestoresTheRow)
{
    ASSERT_TRUE(start().initialize(QString()));
    stop();
    {
        FileProbe probe(defaultFile());
        // A second folder gets ID 2, so the test can check afterwards that rerunning the steps
        // keeps existing rows.
        ASSERT_EQ(probe.exec(u"INSERT INTO gruppen (groupname) VALUES (\"Kunden\")"_s), QString());
        // Without its version row, gruppen looks new. The updater reruns the table's creation and
        // its default-folder insert against a table that already exists, and both fail.
        ASSERT_EQ(probe.exec(u"DELETE FROM tabellenversion WHERE TABLENAME=\"gruppen\""_s), QString());
    }
    // Statements that fail the same way as the updater's give the exact texts the prompts must
    // quote.
    const QString tableError = errorOf(u"CREATE TABLE gruppen ( ID integer )"_s);
    const QString folderError = errorOf(u"INSERT INTO gruppen ([ID],[groupname]) VALUES (1, \"Kontakte\")"_s);
    ASSERT_FALSE(tableError.isEmpty());
    ASSERT_FALSE(folderError.isEmpty());

    ASSERT_TRUE(start().initialize(QString()));

    const QString hotline = kBreak + u"Bitte verständigen Sie die Hotline"_s;
    // Each failure gives one prompt that carries the hotline sentence and one log line without it,
    // in the order the statements ran.
    EXPECT_EQ(m_prompts.errors,
              (QStringList {u"Folgender Fehler ist aufgetreten:"_s + kBreak + tableError + hotline,
                            u"Folgender Fehler ist aufgetreten:"_s + kBreak + folderError + hotline}));
    EXPECT_EQ(logLines(), (QStringList {u"Fehler beim Erzeugen von SQL"_s + kBreak + tableError,
                                        u"Fehler beim Erzeugen von SQL"_s + kBreak + folderError}));
    FileProbe probe(defaultFile());
    // The version row for gruppen is written again, and both folders remain.
    EXPECT_EQ(probe.rows(kVersions), kCurrentVersions);
    EXPECT_EQ(probe.rows(u"SELECT ID, groupname FROM gruppen ORDER BY ID"_s),
              (QStringList {u"1|Kontakte"_s, u"2|Kunden"_s}));
}

TEST_F(SchemaUpdaterTest, versionRowOfADeletedTable_doesNotBringTheTableBack)
{
    ASSERT_TRUE(start().initialize(QString()));
    stop();
    {
        FileProbe probe(defaultFile());
        // Drops textbaustein but leaves its version row in place.
        ASSERT_EQ(probe.exec(u"DROP TABLE textbaustein"_s), QString());
    }
    ASSERT_TRUE(start().initialize(QString()));
    FileProbe probe(defaultFile());
    EXPECT_FALSE(probe.tables().contains(u"textbaustein"_s));
    // The version row is enough to skip that table's steps, so nothing runs and the table stays
    // missing.
    EXPECT_EQ(m_database->schema()->statementsRun(), 0);
}

TEST_F(SchemaUpdaterTest, failingStatementInAScript_isReportedAndTheNextOnesStillRun)
{
    ASSERT_TRUE(start().initialize(QString()));
    // A second connection to the same file. The updater gets it together with the database's own
    // connection and a callback that always returns true.
    DatabaseConnection connection(u"script"_s);
    ASSERT_TRUE(connection.open(defaultFile()));
    SchemaUpdater schema(
        connection, m_database->connection(), [] { return true; }, m_log.sink(), m_prompts);

    // Trace: five pieces. The second CREATE fails because a exists. The quoted ":Wert; [EXEC" has
    // no closing bracket and so is not a marker. b is created, and the fifth piece after the last
    // marker is never sent.
    schema.runScript(u" CREATE TABLE a ( x text );[EXEC] CREATE TABLE a ( x integer );[EXEC]"
                     u" INSERT INTO a (x) VALUES (\":Wert; [EXEC\");[EXEC] CREATE TABLE b ( y integer );[EXEC]"
                     u" CREATE TABLE c ( z integer );"_s);
    // Four are counted: the failed second CREATE counts too, and the fifth piece is not among
    // them.
    EXPECT_EQ(schema.statementsRun(), 4);
    ASSERT_EQ(m_prompts.errors.size(), 1) << m_prompts.errors.join(u'\n').toStdString();
    EXPECT_EQ(m_prompts.errors.first(), u"Folgender Fehler ist aufgetreten:\n\rtable a already exists\n\r"
                                        u"Bitte verständigen Sie die Hotline"_s);
    // The log line has the error without the hotline sentence.
    EXPECT_EQ(logLines(), QStringList {u"Fehler beim Erzeugen von SQL\n\rtable a already exists"_s});

    FileProbe probe(defaultFile());
    EXPECT_TRUE(schema.tableExists(u"b"_s));
    EXPECT_FALSE(schema.tableExists(u"c"_s)) << "the text behind the last marker is dropped";
    // The literal with a semicolon and an unclosed marker arrives whole, so splitting needs the
    // complete marker.
    EXPECT_EQ(probe.rows(u"SELECT x FROM a"_s), QStringList {u":Wert; [EXEC"_s});

    // Neither this script nor the blank one below sends a statement or raises a prompt, so the
    // count stays at 4 and there is still one error.
    schema.runScript(SqlScripts::tables().first().step2);
    schema.runScript(u" \r\n"_s);
    EXPECT_EQ(schema.statementsRun(), 4);
    EXPECT_EQ(m_prompts.errors.size(), 1);
}

TEST_F(SchemaUpdaterTest, tableExists_comparesTheWholeNameWithCase)
{
    ASSERT_TRUE(start().initialize(QString()));
    DatabaseConnection connection(u"script"_s);
    ASSERT_TRUE(connection.open(defaultFile()));
    SchemaUpdater schema(
        connection, m_database->connection(), [] { return true; }, m_log.sink(), m_prompts);

    // Only the exact, case-sensitive name matches. Other case, a prefix, a trailing blank or an
    // empty name do not.
    const std::pair<QString, bool> cases[] = {
        {u"kontakte"_s, true},   {u"Kontakte"_s, false}, {u"KONTAKTE"_s, false},       {u"kontakt"_s, false},
        {u"kontakte "_s, false}, {u"gruppen"_s, true},   {u"tabellenversion"_s, true}, {QString(), false},
    };
    for (const auto& [name, exists] : cases)
        EXPECT_EQ(schema.tableExists(name), exists) << name.toStdString();

    // Once the connection is closed the table list cannot be read. tableExists answers false, and
    // update() stops with a text in lastError.
    connection.close();
    EXPECT_FALSE(schema.tableExists(u"kontakte"_s));
    EXPECT_FALSE(schema.update()) << "an unreadable table list ends the check";
    EXPECT_FALSE(schema.lastError().isEmpty());
}

/*
 * Drives TavrinDatabase through its start-up choices against real files in a temporary folder. It
 * covers creating a fresh marked SQLite file, taking over a file left in the program folder,
 * refusing files that are not its own, using an override path as given, and failing on read-only
 * files or folders. Each test brackets one database object with the fixture's start() and stop().
 * Results are checked from outside, through separate reads of the files and through the log lines
 * written. The helpers build the input files: databases written by the code under test itself, or
 * SQLite files of another program with a chosen application id.
 */
#include "database/TavrinDatabase.h"

#include "database/SqlScripts.h"
#include "DatabaseTestKit.h"

#include <QDirIterator>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Adds helpers that build and read database files; paths, start(), stop(), logLines(), m_dm,
// m_database and m_prompts come from DatabaseFixture.
class TavrinDatabaseTest : public DatabaseFixture
{
protected:
    // A database of ours holding one text block with the given name.
    void writeOwnFile(const QString& path, const QString& marker)
    {
        // InitDatabase does not create a missing parent folder for an explicit path (the override
        // test expects the "fehlt" folder to stay absent and the call to fail), so the folder is
        // made first.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        // A separate data module, prompt recorder and TavrinDatabase, so building the file leaves
        // the fixture's m_database and its recorded prompts untouched.
        TDM1 dm;
        RecordingPrompts prompts;
        TavrinDatabase database(dm, paths(), {}, prompts);
        ASSERT_TRUE(database.InitDatabase(path));
        // The row goes in through a second connection, after InitDatabase has created the schema
        // and the table exists.
        FileProbe probe(path);
        TADOQuery q(probe.connection(), u"q"_s);
        q.setSQL(u"INSERT INTO textbaustein (bezeichnung, nachricht) VALUES (:b, :n)"_s);
        q.setParameter(u"b"_s, marker);
        // A 20000-character message makes each row large; the failed-copy test duplicates this row
        // to push the file past 1 MiB.
        q.setParameter(u"n"_s, QString(20000, u'x'));
        ASSERT_TRUE(q.ExecSQL()) << q.lastError().toStdString();
    }

    // The text block names of a database file, read by a second program.
    static QStringList textBlocks(const QString& path)
    {
        FileProbe probe(path);
        // Ordering by ID returns the blocks in insertion order, which the QStringList comparisons
        // depend on.
        return probe.rows(u"SELECT bezeichnung FROM textbaustein ORDER BY ID"_s);
    }

    static QStringList filesIn(const QString& folder)
    {
        // Lists plain files, hidden ones included, sorted by name, so any copy or side file left
        // next to the database shows up in the comparison.
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    // Builds a SQLite file with the given application_id in its header and, unless table is empty,
    // one table of that name. The inner scope closes the connection before the bytes are read, and
    // the QTemporaryDir deletes the file when the function returns, so only the returned bytes
    // remain.
    static QByteArray sqliteFile(quint32 applicationId, const QString& table)
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"foreign.db"_s);
        {
            TADOConnection connection(u"foreign"_s);
            EXPECT_TRUE(connection.Open(path, TADOConnection::OpenMode::Create));
            EXPECT_TRUE(connection.execNative(u"PRAGMA application_id = %1"_s.arg(applicationId)));
            if (!table.isEmpty()) {
                EXPECT_TRUE(connection.execNative(u"CREATE TABLE %1 (id integer)"_s.arg(table)));
            }
        }
        return fileBytes(path);
    }
};

} // namespace

TEST_F(TavrinDatabaseTest, firstStart_createsBothFoldersAndAMarkedDatabaseFile)
{
    // On first start the data folder does not exist yet; an empty path makes InitDatabase pick the
    // default file under the app data folder.
    ASSERT_FALSE(QFileInfo::exists(dataDir()));
    TavrinDatabase& database = start();

    ASSERT_TRUE(database.InitDatabase(QString()));
    EXPECT_EQ(database.AppDataDir(), appDataDir());
    EXPECT_EQ(database.mdbfile(), defaultFile());
    const QByteArray header = fileBytes(defaultFile()).left(100);
    EXPECT_TRUE(header.startsWith("SQLite format 3")) << header.left(16).toStdString();
    // Bytes 68 to 71 of a SQLite header hold the application_id, so this checks the mark written
    // into the new file.
    EXPECT_EQ(header.mid(68, 4), QByteArray("TSMS"));
    FileProbe probe(defaultFile());
    QVariant mode;
    // Read from a second connection: WAL mode is stored in the file itself, so this shows the
    // database was switched to write-ahead logging.
    ASSERT_TRUE(probe.connection().execNative(u"PRAGMA journal_mode"_s, &mode));
    EXPECT_EQ(mode.toString(), u"wal"_s);
}

TEST_F(TavrinDatabaseTest, fileInTheProgramFolder_replacesTheDataFolderFileAndIsDeleted)
{
    writeOwnFile(programFile(), u"aus dem Programmordner"_s);
    writeOwnFile(defaultFile(), u"aus dem Datenordner"_s);

    // A program folder file wins over the data folder file even when both are ours: its content
    // replaces the data folder file, the source is deleted, and nothing is logged.
    ASSERT_TRUE(start().InitDatabase(QString()));

    EXPECT_FALSE(QFileInfo::exists(programFile()));
    EXPECT_EQ(textBlocks(defaultFile()), QStringList{u"aus dem Programmordner"_s});
    EXPECT_TRUE(logLines().isEmpty()) << logLines().join(u'\n').toStdString();
    stop();
    // Counted after stop(), once the database is closed, so only files that outlast the session
    // are compared.
    EXPECT_EQ(filesIn(appDataDir()), QStringList{u"tavrinsms.mdb"_s}) << "no copy left behind";
}

TEST_F(TavrinDatabaseTest, failedCopy_leavesTheSourceAndTheProgramStartsOnANewFile)
{
    writeOwnFile(programFile(), u"aus dem Programmordner"_s);
    // Each pass appends one copy of row 1, so 60 passes leave 61 rows of about 20000 bytes each,
    // roughly 1.2 MB, above the 1 MiB checked below.
    for (int i = 0; i < 60; ++i) {
        FileProbe probe(programFile());
        ASSERT_EQ(probe.exec(u"INSERT INTO textbaustein (bezeichnung, nachricht) SELECT bezeichnung, nachricht"
                             u" FROM textbaustein WHERE ID=1"_s),
                  QString());
    }
    const QByteArray source = fileBytes(programFile());
    ASSERT_GT(source.size(), 1024 * 1024);

    bool started = false;
    {
        // With a 512 KiB size limit on written files, copying the larger source must fail part
        // way; the limit ends with the scope, before any check runs.
        FileSizeLimit limit(512 * 1024);
        ASSERT_TRUE(limit.active());
        // The result is kept outside the scope so it is checked only after the limit is lifted.
        started = start().InitDatabase(QString());
    }
    EXPECT_TRUE(started) << m_database->lastError().toStdString();
    // The source stays byte for byte, and the program starts on a new empty database instead of
    // the partial copy.
    EXPECT_EQ(fileBytes(programFile()), source);
    EXPECT_EQ(textBlocks(defaultFile()), QStringList());
    ASSERT_EQ(logLines().size(), 1);
    EXPECT_TRUE(logLines().first().startsWith(u"Datenbank "_s + programFile() + u" konnte nicht nach "_s
                                              + defaultFile() + u" kopiert werden: "_s))
        << logLines().first().toStdString();
    stop();
    // No half-written copy may stay beside the new database after the failed copy.
    EXPECT_EQ(filesIn(appDataDir()), QStringList{u"tavrinsms.mdb"_s}) << "no half copy left behind";
}

TEST_F(TavrinDatabaseTest, sourceThatCannotBeDeleted_neverOverwritesTheUsersNewerFile)
{
    writeOwnFile(programFile(), u"aus dem Programmordner"_s);
    const QByteArray source = fileBytes(programFile());
    // Taking write permission off the folder stops deletion of the file inside it while the file
    // stays readable.
    ASSERT_TRUE(QFile::setPermissions(programDir(), QFile::ReadOwner | QFile::ExeOwner));
    {
        PermissionsApply permissions;
        if (!permissions.active())
            GTEST_SKIP() << "file permissions cannot be made to apply here";

        ASSERT_TRUE(start().InitDatabase(QString()));
        EXPECT_EQ(textBlocks(defaultFile()), QStringList{u"aus dem Programmordner"_s});
        EXPECT_EQ(fileBytes(programFile()), source);
        // This row, added between the two starts, is what a second copy would wipe out.
        FileProbe(defaultFile()).exec(u"INSERT INTO textbaustein (bezeichnung) VALUES (\"neu\")"_s);
        stop();

        ASSERT_TRUE(start().InitDatabase(QString()));
        EXPECT_EQ(textBlocks(defaultFile()), (QStringList{u"aus dem Programmordner"_s, u"neu"_s}));
        EXPECT_EQ(fileBytes(programFile()), source);
        stop();
    }
    // Write permission is given back before the log checks, so an assertion that ends the test
    // does not leave the folder read-only.
    QFile::setPermissions(programDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QStringList lines = logLines();
    // One line per start: the first reports a copy that could not be deleted, the second reports
    // declining to replace the data folder file.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.at(0).endsWith(u"kopiert, kann aber nicht gelöscht werden"_s)) << lines.at(0).toStdString();
    EXPECT_TRUE(lines.at(1).endsWith(u"kann nicht gelöscht werden und ersetzt die Datenbank "_s + defaultFile()
                                     + u" nicht"_s))
        << lines.at(1).toStdString();
}

TEST_F(TavrinDatabaseTest, overridePath_isUsedAsGivenAndLeavesTheProgramFolderFileAlone)
{
    writeOwnFile(programFile(), u"aus dem Programmordner"_s);
    const QByteArray source = fileBytes(programFile());
    const QString other = m_dir.filePath(u"anderswo"_s);
    ASSERT_TRUE(QDir().mkpath(other));
    writeOwnFile(other + u"/bestehend.mdb"_s, u"bestehend"_s);

    struct Case
    {
        QString path;
        bool succeeds;
        QStringList blocks;
    };
    // Three overrides: an existing database of ours, a new file whose name holds spaces, an umlaut
    // and URL-special characters, and a file in a folder that does not exist.
    const Case cases[] = {
        {other + u"/bestehend.mdb"_s, true, {u"bestehend"_s}},
        {other + u"/neu mit Ümlaut & #?.mdb"_s, true, {}},
        {other + u"/fehlt/neu.mdb"_s, false, {}},
    };
    for (const Case& c : cases) {
        TavrinDatabase& database = start();
        EXPECT_EQ(database.InitDatabase(c.path), c.succeeds) << c.path.toStdString();
        // mdbfile reports the given path even when that file could not be created.
        EXPECT_EQ(database.mdbfile(), c.path);
        EXPECT_EQ(database.AppDataDir(), appDataDir());
        if (c.succeeds) {
            EXPECT_EQ(textBlocks(c.path), c.blocks) << c.path.toStdString();
        }
        stop();
        EXPECT_EQ(fileBytes(programFile()), source) << c.path.toStdString();
        // An override never creates the data folder's subfolder checked here.
        EXPECT_FALSE(QFileInfo::exists(dataDir() + u"/Tavrincom GmbH"_s)) << "no folder is made for an override";
    }
    // The missing parent folder is not created, and this third case is the only one that writes a
    // log line.
    EXPECT_FALSE(QFileInfo::exists(other + u"/fehlt"_s));
    ASSERT_EQ(logLines().size(), 1);
    EXPECT_TRUE(logLines().first().startsWith(u"Datenbank "_s + other + u"/fehlt/neu.mdb konnte nicht angelegt werden"_s))
        << logLines().first().toStdString();
}

TEST_F(TavrinDatabaseTest, ADOopen_onARemovedFile_logsAndDoesNotCreateIt)
{
    TavrinDatabase& database = start();
    ASSERT_TRUE(database.InitDatabase(QString()));
    ASSERT_TRUE(database.ADOopen());
    // The file is removed after a successful open, so the next ADOopen finds it missing.
    ASSERT_TRUE(QFile::remove(defaultFile()));

    // ADOopen must fail and log instead of letting SQLite create a new empty file; no error prompt
    // is shown to the user.
    EXPECT_FALSE(database.ADOopen());
    EXPECT_FALSE(m_dm->ADOConn01.Connected());
    EXPECT_FALSE(QFileInfo::exists(defaultFile()));
    EXPECT_EQ(logLines(), QStringList{u"Datei "_s + defaultFile() + u" nicht vorhanden!"_s});
    EXPECT_TRUE(m_prompts.errors.isEmpty());

    // A query on the data module after that failure reports an error through Open's return value.
    m_dm->ADOkontakte.setSQL(u"SELECT * FROM kontakte"_s);
    EXPECT_FALSE(m_dm->ADOkontakte.Open()) << "the next statement fails with an error, no crash";
}

TEST_F(TavrinDatabaseTest, foreignFile_isLeftByteForByteAndNothingOpensIt)
{
    // A Jet header: four bytes, the Jet text and zero padding, 2052 bytes in all.
    QByteArray jet = QByteArray("\x00\x01\x00\x00", 4) + "Standard Jet DB" + QByteArray(2033, '\0');
    QByteArray garbage;
    // Generated bytes with no recognisable file header.
    for (int i = 0; i < 5000; ++i)
        garbage += char((i * 37 + 11) % 256);
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    // Seven kinds of file that are not ours: Jet files, garbage, short text, unmarked or
    // foreign-marked SQLite files, and a SQLite header with no content.
    const Case cases[] = {
        {"Access file", jet},
        {"file starting with the Jet text", QByteArray("Standard Jet DB") + QByteArray(500, '\1')},
        {"garbage", garbage},
        {"short text file", "Hallo"},
        {"SQLite file of another program", sqliteFile(0, u"kunden"_s)},
        {"SQLite file marked by another program", sqliteFile(0x12345678, QString())},
        {"SQLite header and nothing else", QByteArray("SQLite format 3\0", 16) + QByteArray(200, '\0')},
    };
    ASSERT_TRUE(QDir().mkpath(appDataDir()));
    for (const Case& c : cases) {
        ASSERT_TRUE(writeBytes(defaultFile(), c.bytes));
        m_prompts.errors.clear();
        // The log file is deleted before each case, so the two refusal lines expected below belong
        // to this case alone.
        QFile::remove(m_dir.filePath(u"log/2024-03-07.log"_s));

        TavrinDatabase& database = start();
        EXPECT_FALSE(database.InitDatabase(QString())) << c.name;
        EXPECT_FALSE(database.ADOopen()) << c.name;
        stop();

        // Both InitDatabase and ADOopen refuse, each logging the same line, and the file stays
        // exactly as it was with no side files beside it.
        EXPECT_EQ(fileBytes(defaultFile()), c.bytes) << c.name;
        EXPECT_EQ(filesIn(appDataDir()), QStringList{u"tavrinsms.mdb"_s}) << c.name;
        const QString refused = u"Datenbank "_s + defaultFile() + u" ist keine Sendora-Datenbank und wird nicht verändert"_s;
        EXPECT_EQ(logLines(), (QStringList{refused, refused})) << c.name;
        EXPECT_TRUE(m_prompts.errors.isEmpty()) << c.name;
    }
}

TEST_F(TavrinDatabaseTest, foreignFileInTheProgramFolder_isNotTakenOver)
{
    const QByteArray jet = QByteArray("\x00\x01\x00\x00", 4) + "Standard Jet DB" + QByteArray(2033, '\0');
    ASSERT_TRUE(writeBytes(programFile(), jet));
    writeOwnFile(defaultFile(), u"eigene"_s);

    // A foreign file in the program folder is neither copied nor deleted, and the data folder file
    // stays in use.
    ASSERT_TRUE(start().InitDatabase(QString()));
    EXPECT_EQ(fileBytes(programFile()), jet);
    EXPECT_EQ(textBlocks(defaultFile()), QStringList{u"eigene"_s});
    ASSERT_EQ(logLines().size(), 1);
    EXPECT_TRUE(logLines().first().startsWith(u"Datenbank "_s + programFile()
                                              + u" ist keine Sendora-Datenbank und wird nicht übernommen"_s))
        << logLines().first().toStdString();
}

TEST_F(TavrinDatabaseTest, emptyFileAtThePath_isTakenAsOursAndFilled)
{
    ASSERT_TRUE(QDir().mkpath(appDataDir()));
    // A zero-byte file counts as a new database of ours and is not refused like the foreign files.
    ASSERT_TRUE(writeBytes(defaultFile(), QByteArray()));

    ASSERT_TRUE(start().InitDatabase(QString()));
    FileProbe probe(defaultFile());
    // The empty file is filled with the full schema of six tables and given the header mark.
    EXPECT_EQ(probe.tables().size(), 6);
    EXPECT_EQ(fileBytes(defaultFile()).mid(68, 4), QByteArray("TSMS"));
}

TEST_F(TavrinDatabaseTest, readOnlyFileOrFolder_failsWithALogLineAndChangesNothing)
{
    ASSERT_TRUE(start().InitDatabase(QString()));
    stop();
    const QByteArray before = fileBytes(defaultFile());
    // Owner read and execute without write; execute lets the folder still be entered in the folder
    // case.
    const QFile::Permissions readable = QFile::ReadOwner | QFile::ExeOwner;
    const QFile::Permissions writable = readable | QFile::WriteOwner;

    struct Case
    {
        const char* name;
        QString path;
        QFile::Permissions permissions;
        QFile::Permissions restore;
    };
    // The file case drops execute as well, which a plain file does not need; each case restores
    // write afterwards.
    const Case cases[] = {
        {"read-only file", defaultFile(), QFile::ReadOwner, QFile::ReadOwner | QFile::WriteOwner},
        {"read-only folder", appDataDir(), readable, writable},
    };
    for (const Case& c : cases) {
        QFile::remove(m_dir.filePath(u"log/2024-03-07.log"_s));
        ASSERT_TRUE(QFile::setPermissions(c.path, c.permissions));
        // Both flags start as success, so each failure expected below must actually have happened.
        bool initialised = true;
        bool written = true;
        QString writeError;
        {
            PermissionsApply permissions;
            if (!permissions.active())
                GTEST_SKIP() << "file permissions cannot be made to apply here";
            TavrinDatabase& database = start();
            initialised = database.InitDatabase(QString());
            // If ADOopen still succeeds, a write is tried through the data module; otherwise the
            // database's own last error takes the place of the write error.
            if (database.ADOopen()) {
                m_dm->ADOtextbaustein.setSQL(u"INSERT INTO textbaustein (bezeichnung) VALUES (:b)"_s);
                m_dm->ADOtextbaustein.setParameter(u"b"_s, u"geht nicht"_s);
                written = m_dm->ADOtextbaustein.ExecSQL();
                writeError = m_dm->ADOtextbaustein.lastError();
            } else {
                written = false;
                writeError = m_database->lastError();
            }
            stop();
        }
        // Permissions are restored before any expectation, so a failing check does not leave the
        // file or folder read-only.
        ASSERT_TRUE(QFile::setPermissions(c.path, c.restore));
        EXPECT_FALSE(initialised) << c.name;
        EXPECT_FALSE(written) << c.name;
        EXPECT_FALSE(writeError.isEmpty()) << c.name;
        // Whatever failed, the file keeps its exact bytes from before.
        EXPECT_EQ(fileBytes(defaultFile()), before) << c.name;
        ASSERT_FALSE(logLines().isEmpty()) << c.name;
        EXPECT_TRUE(logLines().first().startsWith(u"Datenbank "_s + defaultFile() + u" konnte nicht geöffnet werden: "_s))
            << c.name << ": " << logLines().first().toStdString();
    }
}

TEST_F(TavrinDatabaseTest, datenbankMenu_opensTheFolderOfTheFileInUse)
{
    RecordingUrlOpener urls;
    TavrinDatabase& database = start();
    // Before InitDatabase no file has been chosen, so nothing is opened and the click reports
    // failure.
    EXPECT_FALSE(database.MI_DatenbankClick(urls)) << "no file before the start-up decided one";
    EXPECT_TRUE(urls.opened.isEmpty());

    const QString folder = m_dir.filePath(u"Ordner mit Leerzeichen & Ümlaut"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(database.InitDatabase(folder + u"/eigene.mdb"_s));
    EXPECT_TRUE(database.MI_DatenbankClick(urls));
    // The folder of the file, not the file itself, is handed to the opener as a local file URL,
    // spaces and umlaut included.
    EXPECT_EQ(urls.opened, QList<QUrl>{QUrl::fromLocalFile(folder)});

    // An opener that refuses makes the click report failure as well.
    urls.succeed = false;
    EXPECT_FALSE(database.MI_DatenbankClick(urls));
}

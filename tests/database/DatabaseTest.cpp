/*
 * Exercises the start-up logic of Database against real files in a temporary program folder and
 * user data folder. It covers which file gets chosen, how a file left in the program folder is
 * taken over, and how missing, foreign, empty, read-only, locked and damaged files are handled,
 * with exact log lines. Each test builds a fresh Database with start() and ends it with stop(), so
 * a second start() acts like a new program run with every connection closed. Results are checked
 * through FileProbe, which opens the same file on a connection of its own, through raw file bytes,
 * and through logLines().
 */
#include "database/Database.h"

#include "DatabaseTestKit.h"
#include "database/FolderStore.h"
#include "database/SqlScripts.h"

#include <QDirIterator>
#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Adds file helpers on top of the shared fixture: writing a file of our own, reading its text
// block names, listing a folder, and building foreign SQLite files.
class DatabaseTest : public DatabaseFixture
{
protected:
    // A database of ours holding one text block with the given name.
    void writeOwnFile(const QString& path, const QString& marker)
    {
        // The folder must exist first, because initialize() does not create a missing parent
        // folder for a given path.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        RecordingPrompts prompts;
        // Uses an empty log sink and its own prompts instead of m_log and m_prompts, so building
        // the file adds no log lines; the takeover test expects an empty log afterwards.
        Database database(paths(), {}, prompts);
        ASSERT_TRUE(database.initialize(path));
        FileProbe probe(path);
        SqlStatement insert(probe.connection(), u"INSERT INTO textbaustein (bezeichnung, nachricht) VALUES (:b, :n)"_s);
        insert.bind(u"b"_s, marker);
        // The 20000-character text makes each row large; the failed-copy test duplicates it 60
        // times, giving 61 × 20000 = 1,220,000 characters, more than the 1 MiB it asserts.
        insert.bind(u"n"_s, QString(20000, u'x'));
        // A fatal assertion here only leaves this helper; the calling test goes on.
        ASSERT_TRUE(insert.exec()) << insert.lastError().toStdString();
    }

    // The text block names of a database file, read by a second program.
    static QStringList textBlocks(const QString& path)
    {
        FileProbe probe(path);
        // Ordered by ID, so names come back in insertion order.
        return probe.rows(u"SELECT bezeichnung FROM textbaustein ORDER BY ID"_s);
    }

    static QStringList filesIn(const QString& folder)
    {
        // Hidden entries are listed too, so any side file next to the database makes the
        // comparison against a one-entry list fail.
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    // Returns only the bytes of a SQLite file made without Database, marked with the given
    // application id; the temporary folder is removed on return.
    static QByteArray sqliteFile(quint32 applicationId, const QStringList& statements)
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"foreign.db"_s);
        {
            DatabaseConnection connection(u"foreign"_s);
            EXPECT_TRUE(connection.open(path, DatabaseConnection::OpenMode::Create));
            EXPECT_TRUE(connection.execNative(u"PRAGMA application_id = %1"_s.arg(applicationId)));
            for (const QString& statement : statements)
                EXPECT_TRUE(connection.execNative(statement)) << connection.lastError().toStdString();
        }
        return readFile(path);
    }
};

} // namespace

TEST_F(DatabaseTest, firstStart_createsBothFoldersAndAMarkedDatabaseFile)
{
    // The data folder must not exist yet, so the test sees both the data folder and the program's
    // subfolder being created.
    ASSERT_FALSE(QFileInfo::exists(dataDir()));
    Database& database = start();

    // An empty path selects the default file in the user data folder.
    ASSERT_TRUE(database.initialize(QString()));
    EXPECT_EQ(database.dataDir(), appDataDir());
    EXPECT_EQ(database.filePath(), defaultFile());
    const QByteArray header = readFile(defaultFile()).left(100);
    EXPECT_TRUE(header.startsWith("SQLite format 3")) << header.left(16).toStdString();
    // The SQLite header is 100 bytes long, and bytes 68 to 71 hold the application id that marks
    // the file as ours.
    EXPECT_EQ(header.mid(68, 4), QByteArray("TSMS"));
    FileProbe probe(defaultFile());
    QVariant mode;
    ASSERT_TRUE(probe.connection().execNative(u"PRAGMA journal_mode"_s, &mode));
    // Rollback journal mode keeps no -wal or -shm files beside the database.
    EXPECT_EQ(mode.toString(), u"delete"_s);
}

TEST_F(DatabaseTest, missingFileRefused_isNotCreatedAndSaysSoWhileAnExistingOneIsUsed)
{
    // Runs once with the default file and once with an explicit path in the program folder.
    for (const QString& path : {QString(), programDir() + u"/andere.mdb"_s}) {
        SCOPED_TRACE(path.toStdString());
        Database& database = start();
        // With Refuse, a missing file is not created; initialize() fails, fileMissing() is set,
        // and filePath() still names the file it would have used.
        EXPECT_FALSE(database.initialize(path, Database::MissingFile::Refuse));
        EXPECT_TRUE(database.fileMissing());
        const QString file = path.isEmpty() ? defaultFile() : path;
        EXPECT_EQ(database.filePath(), file);
        EXPECT_FALSE(QFileInfo::exists(file));

        // Creates the file with the default mode on a fresh run, so the following Refuse start
        // finds it and succeeds.
        ASSERT_TRUE(start().initialize(path));
        Database& again = start();
        EXPECT_TRUE(again.initialize(path, Database::MissingFile::Refuse)) << again.lastError().toStdString();
        EXPECT_FALSE(again.fileMissing());
    }
}

TEST_F(DatabaseTest, committedChange_isInAPlainCopyOfTheFileWhileTheProgramRuns)
{
    Database& database = start();
    ASSERT_TRUE(database.initialize(QString()));
    ASSERT_TRUE(database.open());
    // Commits one folder; the copy must show the row the schema puts first and then this one.
    ASSERT_TRUE(FolderStore(database.connection()).insert(u"Kunden"_s));

    // The way a user backs up or moves the one file, the program still running.
    const QString copy = m_dir.filePath(u"kopie.mdb"_s);
    // Copied while the connection is still open, the way a user backs up the file during a run.
    ASSERT_TRUE(QFile::copy(defaultFile(), copy));
    EXPECT_EQ(FileProbe(copy).rows(u"SELECT groupname FROM gruppen ORDER BY ID"_s),
              (QStringList {u"Kontakte"_s, u"Kunden"_s}));
    EXPECT_EQ(filesIn(appDataDir()), QStringList {u"tavrinsms.mdb"_s}) << "no side file between writes";
}

TEST_F(DatabaseTest, fileOfAnEarlierBuildInWalMode_isSwitchedToTheRollbackJournal)
{
    ASSERT_TRUE(start().initialize(QString()));
    stop();
    {
        FileProbe probe(defaultFile());
        ASSERT_TRUE(probe.connection().execNative(u"PRAGMA journal_mode = WAL"_s));
        // This row is written while the file is in WAL mode, so it must still be there after the
        // switch back.
        ASSERT_EQ(probe.exec(u"INSERT INTO gruppen (groupname) VALUES (\"Kunden\")"_s), QString());
    }

    Database& database = start();
    ASSERT_TRUE(database.initialize(QString()));
    ASSERT_TRUE(database.open());
    QVariant mode;
    ASSERT_TRUE(database.connection().execNative(u"PRAGMA journal_mode"_s, &mode));
    EXPECT_EQ(mode.toString(), u"delete"_s);
    EXPECT_EQ(filesIn(appDataDir()), QStringList {u"tavrinsms.mdb"_s});
    // ID>1 skips the schema's first row.
    EXPECT_EQ(FileProbe(defaultFile()).rows(u"SELECT groupname FROM gruppen WHERE ID>1"_s), QStringList {u"Kunden"_s});
}

TEST_F(DatabaseTest, fileInTheProgramFolder_replacesTheDataFolderFileAndIsDeleted)
{
    // Both locations hold our own file, told apart by their text block names.
    writeOwnFile(programFile(), u"aus dem Programmordner"_s);
    writeOwnFile(defaultFile(), u"aus dem Datenordner"_s);

    // The program folder file wins: it replaces the data folder file and is then removed.
    ASSERT_TRUE(start().initialize(QString()));

    EXPECT_FALSE(QFileInfo::exists(programFile()));
    EXPECT_EQ(textBlocks(defaultFile()), QStringList {u"aus dem Programmordner"_s});
    EXPECT_TRUE(logLines().isEmpty()) << logLines().join(u'\n').toStdString();
    stop();
    // After stop() only the database file may remain; no temporary copy may be left.
    EXPECT_EQ(filesIn(appDataDir()), QStringList {u"tavrinsms.mdb"_s}) << "no copy left behind";
}

TEST_F(DatabaseTest, failedCopy_leavesTheSourceAndTheProgramStartsOnANewFile)
{
    writeOwnFile(programFile(), u"aus dem Programmordner"_s);
    // Each pass copies row 1 again; after 60 passes the file holds 61 large rows.
    for (int i = 0; i < 60; ++i) {
        FileProbe probe(programFile());
        ASSERT_EQ(probe.exec(u"INSERT INTO textbaustein (bezeichnung, nachricht) SELECT bezeichnung, nachricht"
                             u" FROM textbaustein WHERE ID=1"_s),
                  QString());
    }
    const QByteArray source = readFile(programFile());
    ASSERT_GT(source.size(), 1024 * 1024);

    bool started = false;
    {
        // Writes by this process beyond 512 KiB fail, so copying the file of more than 1 MiB
        // breaks off partway, as on a full disk.
        FileSizeLimit limit(512 * 1024);
        ASSERT_TRUE(limit.active());
        // Runs inside the block, so the size limit is lifted again before the checks read files.
        started = start().initialize(QString());
    }
    EXPECT_TRUE(started) << m_database->lastError().toStdString();
    // The source stays unchanged byte for byte, and the start goes on with a new, empty file in
    // the data folder.
    EXPECT_EQ(readFile(programFile()), source);
    EXPECT_EQ(textBlocks(defaultFile()), QStringList());
    // The failed copy gives exactly one log line.
    ASSERT_EQ(logLines().size(), 1);
    EXPECT_TRUE(logLines().first().startsWith(u"Datenbank "_s + programFile() + u" konnte nicht nach "_s + defaultFile()
                                              + u" kopiert werden: "_s))
        << logLines().first().toStdString();
    stop();
    EXPECT_EQ(filesIn(appDataDir()), QStringList {u"tavrinsms.mdb"_s}) << "no half copy left behind";
}

TEST_F(DatabaseTest, sourceThatCannotBeDeleted_neverOverwritesTheUsersNewerFile)
{
    writeOwnFile(programFile(), u"aus dem Programmordner"_s);
    const QByteArray source = readFile(programFile());
    // Without write permission on the program folder, the file there can be copied but not
    // deleted.
    ASSERT_TRUE(QFile::setPermissions(programDir(), QFile::ReadOwner | QFile::ExeOwner));
    {
        PermissionsApply permissions;
        // Skipped when running as root and the capabilities that override file permissions cannot
        // be dropped.
        if (!permissions.active())
            GTEST_SKIP() << "file permissions cannot be made to apply here";

        ASSERT_TRUE(start().initialize(QString()));
        EXPECT_EQ(textBlocks(defaultFile()), QStringList {u"aus dem Programmordner"_s});
        EXPECT_EQ(readFile(programFile()), source);
        // The user changes the data folder file; the next start must not copy the older program
        // folder file over it.
        FileProbe(defaultFile()).exec(u"INSERT INTO textbaustein (bezeichnung) VALUES (\"neu\")"_s);
        stop();

        // On the second run the source is still there, but the log shows that it does not replace
        // the newer file.
        ASSERT_TRUE(start().initialize(QString()));
        EXPECT_EQ(textBlocks(defaultFile()), (QStringList {u"aus dem Programmordner"_s, u"neu"_s}));
        EXPECT_EQ(readFile(programFile()), source);
        stop();
    }
    // Gives write permission back so the temporary folder can be cleaned up.
    QFile::setPermissions(programDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QStringList lines = logLines();
    // One line per run: the first says the file was copied but cannot be deleted, the second that
    // it cannot be deleted and does not replace the data folder file.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.at(0).endsWith(u"kopiert, kann aber nicht gelöscht werden"_s)) << lines.at(0).toStdString();
    EXPECT_TRUE(
        lines.at(1).endsWith(u"kann nicht gelöscht werden und ersetzt die Datenbank "_s + defaultFile() + u" nicht"_s))
        << lines.at(1).toStdString();
}

TEST_F(DatabaseTest, overridePath_isUsedAsGivenAndLeavesTheProgramFolderFileAlone)
{
    writeOwnFile(programFile(), u"aus dem Programmordner"_s);
    const QByteArray source = readFile(programFile());
    const QString other = m_dir.filePath(u"anderswo"_s);
    ASSERT_TRUE(QDir().mkpath(other));
    writeOwnFile(other + u"/bestehend.mdb"_s, u"bestehend"_s);

    struct Case
    {
        QString path;
        bool succeeds;
        QStringList blocks;
    };
    // An existing file is used as it is, a new name with spaces, an umlaut and URL characters is
    // created empty, and a path under a missing folder fails.
    const Case cases[] = {
        {other + u"/bestehend.mdb"_s, true, {u"bestehend"_s}},
        {other + u"/neu mit Ümlaut & #?.mdb"_s, true, {}},
        {other + u"/fehlt/neu.mdb"_s, false, {}},
    };
    for (const Case& c : cases) {
        Database& database = start();
        EXPECT_EQ(database.initialize(c.path), c.succeeds) << c.path.toStdString();
        // filePath() names the override even when initialize() fails, while dataDir() stays the
        // default data folder.
        EXPECT_EQ(database.filePath(), c.path);
        EXPECT_EQ(database.dataDir(), appDataDir());
        if (c.succeeds) {
            EXPECT_EQ(textBlocks(c.path), c.blocks) << c.path.toStdString();
        }
        stop();
        EXPECT_EQ(readFile(programFile()), source) << c.path.toStdString();
        // An override creates nothing below the user data folder.
        EXPECT_FALSE(QFileInfo::exists(dataDir() + u"/Tavrincom GmbH"_s)) << "no folder is made for an override";
    }
    EXPECT_FALSE(QFileInfo::exists(other + u"/fehlt"_s));
    // Only the path under the missing folder logs a line, and that folder is not created.
    ASSERT_EQ(logLines().size(), 1);
    EXPECT_TRUE(
        logLines().first().startsWith(u"Datenbank "_s + other + u"/fehlt/neu.mdb konnte nicht angelegt werden"_s))
        << logLines().first().toStdString();
}

TEST_F(DatabaseTest, open_onARemovedFile_logsAndDoesNotCreateIt)
{
    Database& database = start();
    ASSERT_TRUE(database.initialize(QString()));
    ASSERT_TRUE(database.open());
    // The file is removed while the connection is still open.
    ASSERT_TRUE(QFile::remove(defaultFile()));

    // Reopening fails instead of creating an empty file at that path.
    EXPECT_FALSE(database.open());
    EXPECT_FALSE(database.connection().isOpen());
    EXPECT_FALSE(QFileInfo::exists(defaultFile()));
    EXPECT_EQ(logLines(), QStringList {u"Datei "_s + defaultFile() + u" nicht vorhanden!"_s});
    // The failure only goes to the log; no prompt is shown.
    EXPECT_TRUE(m_prompts.errors.isEmpty());

    // The following statement reports an error on the closed connection.
    EXPECT_FALSE(SqlStatement(database.connection(), u"SELECT * FROM kontakte"_s).select())
        << "the next statement fails with an error, no crash";
}

TEST_F(DatabaseTest, foreignFile_isLeftByteForByteAndNothingOpensIt)
{
    // An Access-style start followed by zero padding.
    QByteArray jet = QByteArray("\x00\x01\x00\x00", 4) + "Standard Jet DB" + QByteArray(2033, '\0');
    QByteArray garbage;
    // A byte pattern that is the same on every run.
    for (int i = 0; i < 5000; ++i)
        garbage += char((i * 37 + 11) % 256);
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    // The cases are non-SQLite bytes, SQLite files of other programs, files whose table names or
    // columns only partly match ours, a version table naming other tables, and a bare SQLite
    // header.
    const Case cases[] = {
        {"Access file", jet},
        {"file starting with the Jet text", QByteArray("Standard Jet DB") + QByteArray(500, '\1')},
        {"garbage", garbage},
        {"short text file", "Hallo"},
        {"SQLite file of another program", sqliteFile(0, {u"CREATE TABLE kunden (id integer)"_s})},
        {"SQLite file marked by another program", sqliteFile(0x12345678, {})},
        {"another program's kontakte table",
         sqliteFile(0, {u"CREATE TABLE kontakte (id integer, name text, telefon text)"_s,
                        u"CREATE TABLE rechnungen (nr integer)"_s})},
        {"our tables and one with our name but other columns",
         sqliteFile(0, {u"CREATE TABLE textbaustein (ID integer, bezeichnung text, nachricht text)"_s,
                        u"CREATE TABLE gruppen (ID integer, groupname text, farbe text)"_s})},
        {"a version table naming other tables",
         sqliteFile(0, {u"CREATE TABLE tabellenversion (TABLENAME text, VERSION integer)"_s,
                        u"INSERT INTO tabellenversion VALUES ('kontakte', 2), ('rechnungen', 1)"_s})},
        {"SQLite header and nothing else", QByteArray("SQLite format 3\0", 16) + QByteArray(200, '\0')},
    };
    // The folder is created here because every case writes its bytes straight to the default path.
    ASSERT_TRUE(QDir().mkpath(appDataDir()));
    for (const Case& c : cases) {
        ASSERT_TRUE(writeFile(defaultFile(), c.bytes));
        m_prompts.errors.clear();
        // Prompts and the log are reset for each case, so the lines counted below belong to that
        // case alone.
        QFile::remove(m_dir.filePath(u"log/2024-03-07.log"_s));

        Database& database = start();
        // Both initialize() and open() refuse the file, and each logs the same line, so two
        // identical lines are expected.
        EXPECT_FALSE(database.initialize(QString())) << c.name;
        EXPECT_FALSE(database.open()) << c.name;
        stop();

        // The file stays byte for byte, and no journal or other side file appears next to it.
        EXPECT_EQ(readFile(defaultFile()), c.bytes) << c.name;
        EXPECT_EQ(filesIn(appDataDir()), QStringList {u"tavrinsms.mdb"_s}) << c.name;
        const QString refused =
            u"Datenbank "_s + defaultFile() + u" ist keine Sendora-Datenbank und wird nicht verändert"_s;
        EXPECT_EQ(logLines(), (QStringList {refused, refused})) << c.name;
        EXPECT_TRUE(m_prompts.errors.isEmpty()) << c.name;
    }
}

TEST_F(DatabaseTest, foreignFileInTheProgramFolder_isNotTakenOver)
{
    const QByteArray jet = QByteArray("\x00\x01\x00\x00", 4) + "Standard Jet DB" + QByteArray(2033, '\0');
    ASSERT_TRUE(writeFile(programFile(), jet));
    writeOwnFile(defaultFile(), u"eigene"_s);

    // The foreign file in the program folder is left in place, and start-up goes on with the data
    // folder file.
    ASSERT_TRUE(start().initialize(QString()));
    EXPECT_EQ(readFile(programFile()), jet);
    EXPECT_EQ(textBlocks(defaultFile()), QStringList {u"eigene"_s});
    ASSERT_EQ(logLines().size(), 1);
    EXPECT_TRUE(logLines().first().startsWith(u"Datenbank "_s + programFile()
                                              + u" ist keine Sendora-Datenbank und wird nicht übernommen"_s))
        << logLines().first().toStdString();
}

TEST_F(DatabaseTest, emptyFileAtThePath_isTakenAsOursAndFilled)
{
    ASSERT_TRUE(QDir().mkpath(appDataDir()));
    // A zero-byte file has no header to reject, so it is taken as ours.
    ASSERT_TRUE(writeFile(defaultFile(), QByteArray()));

    ASSERT_TRUE(start().initialize(QString()));
    FileProbe probe(defaultFile());
    // FileProbe::tables() leaves out the sqlite_ tables, so this counts the program's own tables.
    EXPECT_EQ(probe.tables().size(), 6);
    EXPECT_EQ(readFile(defaultFile()).mid(68, 4), QByteArray("TSMS"));
}

TEST_F(DatabaseTest, readOnlyFileOrFolder_failsWithALogLineAndChangesNothing)
{
    ASSERT_TRUE(start().initialize(QString()));
    stop();
    const QByteArray before = readFile(defaultFile());
    // Folders need ExeOwner to be entered, so the read-only folder keeps it.
    const QFile::Permissions readable = QFile::ReadOwner | QFile::ExeOwner;
    const QFile::Permissions writable = readable | QFile::WriteOwner;

    struct Case
    {
        const char* name;
        QString path;
        QFile::Permissions permissions;
        QFile::Permissions restore;
    };
    // A read-only file, and a read-only folder in which no journal or other file can be created
    // next to a writable file.
    const Case cases[] = {
        {"read-only file", defaultFile(), QFile::ReadOwner, QFile::ReadOwner | QFile::WriteOwner},
        {"read-only folder", appDataDir(), readable, writable},
    };
    for (const Case& c : cases) {
        QFile::remove(m_dir.filePath(u"log/2024-03-07.log"_s));
        ASSERT_TRUE(QFile::setPermissions(c.path, c.permissions));
        bool initialised = true;
        bool written = true;
        QString writeError;
        {
            PermissionsApply permissions;
            if (!permissions.active())
                GTEST_SKIP() << "file permissions cannot be made to apply here";
            Database& database = start();
            initialised = database.initialize(QString());
            // When open() fails, the write counts as failed and open's error is taken as the write
            // error.
            if (database.open()) {
                SqlStatement insert(database.connection(), u"INSERT INTO textbaustein (bezeichnung) VALUES (:b)"_s);
                insert.bind(u"b"_s, u"geht nicht"_s);
                written = insert.exec();
                writeError = insert.lastError();
            } else {
                written = false;
                writeError = m_database->lastError();
            }
            stop();
        }
        // Permissions are restored before the checks, so a failing fatal assertion cannot leave
        // the folder unwritable.
        ASSERT_TRUE(QFile::setPermissions(c.path, c.restore));
        EXPECT_FALSE(initialised) << c.name;
        EXPECT_FALSE(written) << c.name;
        EXPECT_FALSE(writeError.isEmpty()) << c.name;
        EXPECT_EQ(readFile(defaultFile()), before) << c.name;
        ASSERT_FALSE(logLines().isEmpty()) << c.name;
        // Both cases must report the same read-only cause in their first log line.
        EXPECT_TRUE(logLines().first().startsWith(
            u"Datenbank "_s + defaultFile() + u" konnte nicht geöffnet werden: Die Datenbank ist schreibgeschützt"_s))
            << c.name << ": " << logLines().first().toStdString();
    }
}

TEST_F(DatabaseTest, lockedOrDamagedFile_isReportedByItsCauseAndLeftAsItIs)
{
    // A short busy timeout keeps the locked case quick while still making it wait.
    constexpr int kWaitMs = 200;
    struct Case
    {
        const char* name;
        bool locked;
        QString cause;
    };
    const Case cases[] = {
        {"locked by another program", true, u"Die Datenbank ist von einem anderen Programm gesperrt"_s},
        {"damaged", false, u"Die Datenbank ist beschädigt"_s},
    };
    for (const Case& c : cases) {
        // Each case starts from a freshly created file.
        QFile::remove(defaultFile());
        ASSERT_TRUE(start().initialize(QString()));
        stop();
        if (!c.locked) {
            // Our mark stays, everything behind the header is lost.
            QByteArray bytes = readFile(defaultFile());
            // Overwrites everything after the 100-byte header with one byte value; the mark at
            // bytes 68 to 71 survives, so the file still counts as ours but is damaged.
            bytes.replace(100, bytes.size() - 100, QByteArray(bytes.size() - 100, '\x5a'));
            ASSERT_TRUE(writeFile(defaultFile(), bytes));
        }
        QFile::remove(m_dir.filePath(u"log/2024-03-07.log"_s));
        FileProbe other(defaultFile());
        if (c.locked) {
            // Holds an exclusive lock on the second connection until the ROLLBACK below.
            ASSERT_TRUE(other.connection().execNative(u"BEGIN EXCLUSIVE"_s))
                << other.connection().lastError().toStdString();
        }
        const QByteArray before = readFile(defaultFile());

        Database& database = start();
        // Set before initialize(), so the lock wait uses the short timeout.
        database.setBusyTimeout(kWaitMs);
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(database.initialize(QString())) << c.name;
        const qint64 waited = clock.elapsed();
        EXPECT_TRUE(database.lastError().startsWith(c.cause)) << c.name << ": " << database.lastError().toStdString();
        stop();

        EXPECT_EQ(readFile(defaultFile()), before) << c.name;
        const QString failed = u"Datenbank "_s + defaultFile() + u" konnte nicht geöffnet werden: "_s + c.cause;
        const QStringList lines = logLines();
        ASSERT_FALSE(lines.isEmpty()) << c.name;
        EXPECT_TRUE(lines.last().startsWith(failed)) << c.name << ": " << lines.last().toStdString();
        if (c.locked) {
            // Waited for the lock, then once more.
            EXPECT_GE(waited, 2 * kWaitMs);
            ASSERT_EQ(lines.size(), 2);
            EXPECT_TRUE(lines.first().endsWith(u", neuer Versuch"_s)) << lines.first().toStdString();
            ASSERT_TRUE(other.connection().execNative(u"ROLLBACK"_s));
            // Once the lock is released, the same file opens again.
            EXPECT_TRUE(start().initialize(QString())) << "usable again once the other program lets go";
            stop();
        } else {
            // A damaged file is not retried, so there is a single line.
            EXPECT_EQ(lines.size(), 1) << lines.join(u'\n').toStdString();
        }
    }
}

TEST_F(DatabaseTest, datenbankMenu_opensTheFolderOfTheFileInUse)
{
    RecordingUrlOpener urls;
    Database& database = start();
    // Before initialize() no file is chosen, so openFolder() fails and opens nothing.
    EXPECT_FALSE(database.openFolder(urls)) << "no file before the start-up decided one";
    EXPECT_TRUE(urls.opened.isEmpty());

    // Spaces, an ampersand and an umlaut show that the URL comes from QUrl::fromLocalFile.
    const QString folder = m_dir.filePath(u"Ordner mit Leerzeichen & Ümlaut"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(database.initialize(folder + u"/eigene.mdb"_s));
    EXPECT_TRUE(database.openFolder(urls));
    // The folder holding the file is opened, not the file itself.
    EXPECT_EQ(urls.opened, QList<QUrl> {QUrl::fromLocalFile(folder)});

    // A failure of the URL opener makes openFolder() return false.
    urls.succeed = false;
    EXPECT_FALSE(database.openFolder(urls));
}

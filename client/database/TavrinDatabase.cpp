/*
 * Sets up the program's database file. InitDatabase picks the path, moves an old file out of the
 * program folder, and creates the file or checks that it is ours. It then opens a separate script
 * connection and query and hands them to SqlCreate to check the table versions. ADOopen (re)opens
 * the data module's main connection and is also passed to SqlCreate as a callback. Every failure
 * path sets m_lastError, and fail() also writes a log line.
 */
#include "database/TavrinDatabase.h"

#include "database/DatabaseFileCheck.h"
#include "database/DatabaseMigration.h"
#include "database/SqlCreate.h"
#include "database/TADOConnection.h"
#include "database/TADOQuery.h"
#include "database/TDM1.h"
#include "shell/UrlOpener.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A dangling symbolic link counts too, since QFileInfo::exists follows links and would report it
// as missing.
bool somethingAt(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

TavrinDatabase::TavrinDatabase(TDM1& dm, AppPaths paths, LogSink log, UserPrompts& prompts)
    : m_dm(dm)
    , m_paths(std::move(paths))
    , m_log(std::move(log))
    , m_prompts(prompts)
{
}

TavrinDatabase::~TavrinDatabase() = default;

bool TavrinDatabase::fail(const QString& logLine)
{
    if (m_log)
        m_log(logLine);
    return false;
}

bool TavrinDatabase::InitDatabase(const QString& overridePath)
{
    m_lastError.clear();
    const QString company = m_paths.userDataDir + QStringLiteral("/Tavrincom GmbH");
    m_appDataDir = company + QStringLiteral("/Sendora");

    // An override path skips creating the folders and skips the migration.
    if (!overridePath.isEmpty()) {
        m_mdbfile = overridePath;
    } else {
        // The XDG data folder itself may be missing on a fresh account.
        QDir().mkpath(company);
        QDir().mkdir(m_appDataDir);
        m_mdbfile = m_appDataDir + u'/' + QLatin1String(kFileName);
        migrateFromProgramDir();
    }

    // The old schema check is destroyed first, then its query, then the connection both of them
    // use.
    m_schema.reset();
    m_scriptQuery.reset();
    m_scriptConnection.reset();

    // A path with nothing at it is created. Anything already there must pass the ownership check,
    // which logs foreign or unreadable files itself.
    if (!somethingAt(m_mdbfile)) {
        if (!CreateDatabase(m_mdbfile))
            return fail(QStringLiteral("Datenbank ") + m_mdbfile
                        + QStringLiteral(" konnte nicht angelegt werden: ") + m_lastError);
    } else if (!refuseIfNotOurs(m_mdbfile)) {
        return false;
    }

    m_scriptConnection = OpenScriptConnection(m_mdbfile);
    if (!m_scriptConnection)
        return fail(QStringLiteral("Datenbank ") + m_mdbfile
                    + QStringLiteral(" konnte nicht geöffnet werden: ") + m_lastError);
    m_scriptQuery = CreateScriptQuery(*m_scriptConnection);
    // ADOopen is handed over as a callback bound to this object, which owns m_schema and so
    // outlives it.
    m_schema = std::make_unique<SqlCreate>(*m_scriptConnection, *m_scriptQuery,
                                           m_dm.ADOtabellenversion, [this] { return ADOopen(); },
                                           m_log, m_prompts);
    if (!m_schema->CheckTableVersions()) {
        m_lastError = m_schema->lastError();
        return fail(QStringLiteral("Datenbank ") + m_mdbfile
                    + QStringLiteral(": Prüfung der Tabellen abgebrochen: ") + m_lastError);
    }
    return true;
}

void TavrinDatabase::migrateFromProgramDir()
{
    const QString source = m_paths.programDir + u'/' + QLatin1String(kFileName);
    // Runs only when the data folder really exists (mkdir may have failed) and something is at the
    // old path.
    if (!QFileInfo(m_appDataDir).isDir() || !somethingAt(source))
        return;
    const DatabaseMigration::Result result = DatabaseMigration::migrate(source, m_mdbfile);
    if (!result.message.isEmpty() && m_log)
        m_log(result.message);
}

bool TavrinDatabase::refuseIfNotOurs(const QString& path)
{
    const DatabaseFileCheck::Verdict verdict = DatabaseFileCheck::inspect(path);
    switch (verdict.kind) {
    case DatabaseFileCheck::Kind::Ours:
        return true;
    // A file that vanished after the caller looked is refused without a log line.
    case DatabaseFileCheck::Kind::Missing:
        m_lastError = QStringLiteral("Datei nicht vorhanden");
        return false;
    case DatabaseFileCheck::Kind::Foreign:
        m_lastError = verdict.reason;
        return fail(QStringLiteral("Datenbank ") + path
                    + QStringLiteral(" ist keine Sendora-Datenbank und wird nicht verändert"));
    case DatabaseFileCheck::Kind::Unreadable:
        m_lastError = verdict.reason;
        return fail(QStringLiteral("Datenbank ") + path
                    + QStringLiteral(" kann nicht gelesen werden und wird nicht verändert: ")
                    + verdict.reason);
    }
    // Reached only for a value outside the listed kinds.
    return false;
}

bool TavrinDatabase::ADOopen()
{
    // Closed in every case: a connection left on a deleted file would take
    // the next writes without error, and they would be lost.
    m_dm.ADOConn01.Close();
    // QFileInfo::exists follows links, so a dangling link at mdbfile counts as missing here.
    if (!QFileInfo::exists(m_mdbfile))
        return fail(QStringLiteral("Datei ") + m_mdbfile + QStringLiteral(" nicht vorhanden!"));
    if (!refuseIfNotOurs(m_mdbfile))
        return false;
    if (!m_dm.ADOConn01.Open(m_mdbfile, TADOConnection::OpenMode::ReadWrite)) {
        m_lastError = m_dm.ADOConn01.lastError();
        return false;
    }
    return true;
}

bool TavrinDatabase::CreateDatabase(const QString& path)
{
    // Never replace what is there: the caller only gets here for a missing
    // file, and a file that appeared meanwhile may not be ours.
    if (somethingAt(path)) {
        m_lastError = QStringLiteral("An diesem Ort liegt bereits eine Datei");
        return false;
    }
    QFile file(path);
    // NewOnly makes the open fail if a file appeared after the check above, so nothing existing is
    // truncated.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        m_lastError = file.errorString();
        return false;
    }
    file.close();

    TADOConnection connection(QStringLiteral("CreateDatabase"));
    // Each step runs only if the one before it succeeded. The application_id mark is what
    // OpenScriptConnection later compares against.
    const bool created =
        connection.Open(path, TADOConnection::OpenMode::ReadWrite)
        && connection.execNative(QStringLiteral("PRAGMA application_id = %1")
                                     .arg(DatabaseFileCheck::kApplicationId))
        && connection.execNative(QStringLiteral("PRAGMA journal_mode = WAL"));
    if (created)
        return true;

    // The file is our own empty one: take it away again.
    m_lastError = connection.lastError();
    connection.Close();
    // The WAL and shared-memory side files that SQLite may have made are removed along with the
    // file.
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
    return false;
}

std::unique_ptr<TADOConnection> TavrinDatabase::OpenScriptConnection(const QString& path)
{
    auto connection = std::make_unique<TADOConnection>(QStringLiteral("ScriptConnection"));
    // Every refusal records the error and destroys the connection before returning null.
    const auto refuse = [this, &connection](const QString& error) {
        m_lastError = error;
        connection.reset();
        return nullptr;
    };
    if (!connection->Open(path, TADOConnection::OpenMode::ReadWrite))
        return refuse(connection->lastError());

    // Find out now, not halfway through the schema scripts, whether the
    // file (or its folder, for SQLite's journal files) may be written.
    if (connection->ReadOnly())
        return refuse(QStringLiteral("Die Datenbank ist schreibgeschützt"));
    if (!connection->BeginTrans())
        return refuse(QStringLiteral("Die Datenbank ist schreibgeschützt: ") + connection->lastError());
    // The probe transaction is rolled back at once and leaves the file unchanged.
    connection->RollbackTrans();

    QVariant applicationId;
    if (!connection->execNative(QStringLiteral("PRAGMA application_id"), &applicationId))
        return refuse(connection->lastError());
    // SQLite reports application_id as a signed 32-bit number; the cast to quint32 lets it compare
    // by its bits with the unsigned constant.
    const quint32 id = static_cast<quint32>(applicationId.toLongLong());
    if (id != DatabaseFileCheck::kApplicationId) {
        // An id of 0 means the file carries no mark. Any other id is refused before anything is
        // written.
        if (id != 0)
            return refuse(QStringLiteral("Die Datenbank gehört zu einem anderen Programm"));
        // An unmarked file of an earlier build: mark it.
        if (!connection->execNative(QStringLiteral("PRAGMA application_id = %1")
                                        .arg(DatabaseFileCheck::kApplicationId)))
            return refuse(connection->lastError());
    }
    // Readers and the one writer do not block each other in WAL mode; a
    // file system without shared memory keeps the rollback journal.
    connection->execNative(QStringLiteral("PRAGMA journal_mode = WAL"));
    return connection;
}

std::unique_ptr<TADOQuery> TavrinDatabase::CreateScriptQuery(TADOConnection& connection)
{
    auto query = std::make_unique<TADOQuery>(connection, QStringLiteral("ScriptQuery"));
    // Parameter checking is off, so scripts pass as written. The text stays empty until a script
    // is set, so running the query earlier fails with no statement.
    query->setParamCheck(false);
    query->clearSQL();
    return query;
}

QUrl TavrinDatabase::databaseFolderUrl() const
{
    // Empty until InitDatabase has chosen a path.
    if (m_mdbfile.isEmpty())
        return {};
    return QUrl::fromLocalFile(QFileInfo(m_mdbfile).absolutePath());
}

bool TavrinDatabase::MI_DatenbankClick(UrlOpener& urls) const
{
    const QUrl folder = databaseFolderUrl();
    // The opener is called only for a valid, non-empty folder URL.
    return folder.isValid() && !folder.isEmpty() && urls.open(folder);
}

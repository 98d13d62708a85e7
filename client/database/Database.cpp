#include "database/Database.h"

#include "base/UrlOpener.h"
#include "database/DatabaseFileCheck.h"
#include "database/DatabaseMigration.h"
#include "database/SchemaUpdater.h"
#include "database/ServerFailure.h"
#include "database/SiblingReader.h"
#include "database/SqlScripts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lc, "tavrin.database", QtCriticalMsg)

// The key of the server lock under which the tables are checked ("SEND").
constexpr qint64 kSchemaLockKey = 0x53454E44;

bool somethingAt(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

Database::Database(AppPaths paths, LogSink log, UserPrompts& prompts)
    : m_paths(std::move(paths))
    , m_log(std::move(log))
    , m_prompts(prompts)
    , m_connection(QStringLiteral("MainConnection"))
{
}

Database::~Database() = default;

bool Database::fail(const QString& logLine)
{
    qCWarning(lc) << logLine;
    if (m_log)
        m_log(logLine);
    return false;
}

void Database::setAvailable(bool available)
{
    if (available == m_available)
        return;
    m_available = available;
    if (m_availabilityHandler)
        m_availabilityHandler(available);
}

bool Database::serverUnusable(const QString& driverText)
{
    // The user reads what is wrong and with which server; the driver's own
    // words are for the administrator, in the log.
    m_lastError = ServerFailure::describe(*m_server, driverText);
    m_lastErrorKind = DatabaseError::Kind::Other;
    setAvailable(false);
    return fail(QStringLiteral("Datenbank ") + m_filePath + QStringLiteral(" nicht erreichbar: ") + m_lastError
                + QStringLiteral(" (") + driverText.trimmed() + u')');
}

bool Database::initialize(const QString& overridePath, MissingFile missing)
{
    m_lastError.clear();
    m_lastErrorKind = DatabaseError::Kind::None;
    m_fileMissing = false;
    m_server.reset();
    const QString company = m_paths.userDataDir + QStringLiteral("/Tavrincom GmbH");
    m_dataDir = company + QStringLiteral("/Sendora");

    if (!overridePath.isEmpty()) {
        m_filePath = overridePath;
    } else {
        // The XDG data folder itself may be missing on a fresh account.
        QDir().mkpath(company);
        QDir().mkdir(m_dataDir);
        m_filePath = m_dataDir + u'/' + QLatin1String(kFileName);
        migrateFromProgramDir();
    }

    m_schema.reset();
    m_scriptConnection.reset();
    m_siblingReader.reset();

    if (!somethingAt(m_filePath)) {
        if (missing == MissingFile::Refuse) {
            m_fileMissing = true;
            m_lastError = QStringLiteral("Datei nicht vorhanden");
            return fail(QStringLiteral("Datenbank ") + m_filePath + QStringLiteral(" nicht vorhanden"));
        }
        if (!createFile(m_filePath))
            return fail(QStringLiteral("Datenbank ") + m_filePath + QStringLiteral(" konnte nicht angelegt werden: ")
                        + m_lastError);
    } else if (!refuseIfNotOurs(m_filePath)) {
        return false;
    }

    m_scriptConnection = openScriptConnection(m_filePath);
    if (!m_scriptConnection && m_lastErrorKind == DatabaseError::Kind::Locked) {
        // The wait for the lock has already run once; a program that was
        // just saving may be done after one more.
        if (m_log)
            m_log(QStringLiteral("Datenbank ") + m_filePath + QStringLiteral(": ") + m_lastError
                  + QStringLiteral(", neuer Versuch"));
        m_scriptConnection = openScriptConnection(m_filePath);
    }
    if (!m_scriptConnection)
        return fail(QStringLiteral("Datenbank ") + m_filePath + QStringLiteral(" konnte nicht geöffnet werden: ")
                    + m_lastError);
    m_schema = std::make_unique<SchemaUpdater>(
        *m_scriptConnection, m_connection, [this] { return open(); }, m_log, m_prompts);
    if (!m_schema->update()) {
        m_lastError = m_schema->lastError();
        return fail(QStringLiteral("Datenbank ") + m_filePath + QStringLiteral(": Prüfung der Tabellen abgebrochen: ")
                    + m_lastError);
    }
    addReadIndexes();
    setAvailable(true);
    return true;
}

bool Database::initialize(const KonfigIni& konfig, const QString& serverPassword)
{
    if (konfig.usesDatabaseServer())
        return initializeServer(DatabaseServer::fromKonfig(konfig, serverPassword));
    return initialize(konfig.databaseFile);
}

bool Database::initializeServer(const DatabaseServer& server)
{
    m_lastError.clear();
    m_lastErrorKind = DatabaseError::Kind::None;
    m_fileMissing = false;
    m_server = server;
    m_filePath = server.describe();
    m_dataDir.clear();
    m_serverSchemaChecked = false;
    m_schema.reset();
    m_scriptConnection.reset();
    m_siblingReader.reset();

    auto connection = std::make_unique<DatabaseConnection>(QStringLiteral("ScriptConnection"));
    if (!connection->openServer(server))
        return serverUnusable(connection->lastError());
    m_scriptConnection = std::move(connection);
    // One workstation at a time checks the tables; one that starts at the
    // same moment waits here and then finds them finished. The lock ends
    // with the session at the latest.
    if (!m_scriptConnection->execNative(QStringLiteral("SELECT pg_advisory_lock(%1)").arg(kSchemaLockKey))) {
        m_lastError = m_scriptConnection->lastError();
        setAvailable(false);
        return fail(QStringLiteral("Datenbank ") + m_filePath + QStringLiteral(": ") + m_lastError);
    }
    // The check opens the main connection through open(), which must not
    // start another check.
    m_checkingServerSchema = true;
    const bool prepared = prepareServerSchema(*m_scriptConnection);
    m_checkingServerSchema = false;
    m_scriptConnection->execNative(QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(kSchemaLockKey));
    if (!prepared) {
        setAvailable(false);
        return fail(QStringLiteral("Datenbank ") + m_filePath + QStringLiteral(": Prüfung der Tabellen abgebrochen: ")
                    + m_lastError);
    }
    m_serverSchemaChecked = true;
    setAvailable(true);
    return true;
}

bool Database::prepareServerSchema(DatabaseConnection& connection)
{
    // The text order of the ORDER BY terms: German, without regard to case.
    if (!connection.execNative(QStringLiteral("CREATE COLLATION IF NOT EXISTS %1 (provider = icu, "
                                              "locale = 'de-u-ks-level2', deterministic = false)")
                                   .arg(QLatin1StringView(JetSql::kTextCollation)))) {
        m_lastError = connection.lastError();
        return false;
    }
    m_schema = std::make_unique<SchemaUpdater>(
        connection, m_connection, [this] { return open(); }, m_log, m_prompts);
    if (!m_schema->update()) {
        m_lastError = m_schema->lastError();
        return false;
    }
    // Rows written with their number (the default folder) do not move an
    // identity column's counter: it goes on behind the highest number.
    for (const VersionedTable& table : SqlScripts::tables() + QList<VersionedTable> {SqlScripts::gruppen()}) {
        if (!connection.execNative(QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', 'id'), "
                                                  "coalesce(max(id), 0) + 1, false) FROM %1")
                                       .arg(table.name))) {
            m_lastError = connection.lastError();
            return false;
        }
    }
    addReadIndexes();
    return true;
}

void Database::readAlongside(const std::function<void(DatabaseConnection*)>& elsewhere,
                             const std::function<void()>& here)
{
    if (!m_siblingReader) {
        m_siblingReader = std::make_unique<SiblingReader>(
            [this](DatabaseConnection& connection) {
                return openSibling(connection, DatabaseConnection::OpenMode::ReadOnly);
            },
            m_server.has_value());
    }
    m_siblingReader->runAlongside(elsewhere, here);
}

bool Database::openSibling(DatabaseConnection& connection, DatabaseConnection::OpenMode mode) const
{
    connection.setBusyTimeout(m_busyTimeoutMs);
    return m_server ? connection.openServer(*m_server, mode) : connection.open(m_filePath, mode);
}

void Database::addReadIndexes()
{
    // Deleting a folder finds its contacts through it, and counting the
    // contacts reads it rather than the whole table. It is no part of any
    // table version: the versions stay, so older builds and tools find the
    // tables they expect, and a kontakte without [group] yet gets none.
    const bool server = m_scriptConnection->dialect() == JetSql::Dialect::Postgres;
    if (!m_scriptConnection->execNative(
            server ? QStringLiteral("CREATE INDEX IF NOT EXISTS IX_KO_GROUP ON kontakte (\"group\", lastname)")
                   : QStringLiteral("CREATE INDEX IF NOT EXISTS IX_KO_GROUP ON kontakte ([group], lastname)")))
        qCWarning(lc) << "no folder index on" << m_filePath << ":" << m_scriptConnection->lastError();
}

void Database::migrateFromProgramDir()
{
    const QString source = m_paths.programDir + u'/' + QLatin1String(kFileName);
    if (!QFileInfo(m_dataDir).isDir() || !somethingAt(source))
        return;
    const DatabaseMigration::Result result = DatabaseMigration::migrate(source, m_filePath);
    if (!result.message.isEmpty() && m_log)
        m_log(result.message);
}

bool Database::refuseIfNotOurs(const QString& path)
{
    const DatabaseFileCheck::Verdict verdict = DatabaseFileCheck::inspect(path);
    switch (verdict.kind) {
    case DatabaseFileCheck::Kind::Ours:
        return true;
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
                    + QStringLiteral(" kann nicht gelesen werden und wird nicht verändert: ") + verdict.reason);
    }
    return false;
}

bool Database::openServerConnection()
{
    // A server's connection stays while it answers: logging in again costs
    // more than many a statement. One that no longer answers is replaced.
    if (m_connection.isOpen() && !m_connection.inTransaction() && m_connection.execNative(QStringLiteral("SELECT 1")))
        return true;
    m_connection.close();
    // A server that was down when the program started (or when its tables
    // were to be checked) gets the whole start now.
    if (!m_serverSchemaChecked && !m_checkingServerSchema) {
        const DatabaseServer server = *m_server; // initializeServer() replaces m_server
        return initializeServer(server) && openServerConnection();
    }
    if (!m_connection.openServer(*m_server))
        return serverUnusable(m_connection.lastError());
    setAvailable(true);
    return true;
}

bool Database::open()
{
    if (m_server)
        return openServerConnection();
    // Closed in every case: a connection left on a deleted file would take
    // the next writes without error, and they would be lost.
    m_connection.close();
    if (!QFileInfo::exists(m_filePath)) {
        setAvailable(false);
        return fail(QStringLiteral("Datei ") + m_filePath + QStringLiteral(" nicht vorhanden!"));
    }
    if (!refuseIfNotOurs(m_filePath)) {
        setAvailable(false);
        return false;
    }
    m_connection.setBusyTimeout(m_busyTimeoutMs);
    if (!m_connection.open(m_filePath, DatabaseConnection::OpenMode::ReadWrite)) {
        m_lastError = m_connection.lastError();
        m_lastErrorKind = m_connection.lastErrorKind();
        setAvailable(false);
        return false;
    }
    setAvailable(true);
    return true;
}

bool Database::createFile(const QString& path)
{
    // Never replace what is there: the caller only gets here for a missing
    // file, and a file that appeared meanwhile may not be ours.
    if (somethingAt(path)) {
        m_lastError = QStringLiteral("An diesem Ort liegt bereits eine Datei");
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        m_lastError = file.errorString();
        return false;
    }
    file.close();

    DatabaseConnection connection(QStringLiteral("CreateDatabase"));
    connection.setBusyTimeout(m_busyTimeoutMs);
    const bool created =
        connection.open(path, DatabaseConnection::OpenMode::ReadWrite)
        && connection.execNative(QStringLiteral("PRAGMA application_id = %1").arg(DatabaseFileCheck::kApplicationId))
        && connection.execNative(QStringLiteral("PRAGMA journal_mode = DELETE"));
    if (created)
        return true;

    // The file is our own empty one: take it away again.
    m_lastError = connection.lastError();
    connection.close();
    for (const char* suffix : {"", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
    return false;
}

std::unique_ptr<DatabaseConnection> Database::openScriptConnection(const QString& path)
{
    auto connection = std::make_unique<DatabaseConnection>(QStringLiteral("ScriptConnection"));
    const auto refuse = [this, &connection](const QString& error,
                                            DatabaseError::Kind kind = DatabaseError::Kind::Other) {
        m_lastError = error;
        m_lastErrorKind = kind;
        connection.reset();
        return nullptr;
    };
    connection->setBusyTimeout(m_busyTimeoutMs);
    if (!connection->open(path, DatabaseConnection::OpenMode::ReadWrite) || !connection->tables())
        return refuse(connection->lastError(), connection->lastErrorKind());

    // Find out now, not halfway through the schema scripts, whether the
    // file (or its folder, for SQLite's journal file) may be written, and
    // say why not: another program's lock, a damaged file, no permission.
    if (connection->isReadOnly())
        return refuse(DatabaseError::sentence(DatabaseError::Kind::ReadOnly), DatabaseError::Kind::ReadOnly);
    if (!connection->canTakeWriteLock())
        return refuse(connection->lastError(), connection->lastErrorKind());

    QVariant applicationId;
    if (!connection->execNative(QStringLiteral("PRAGMA application_id"), &applicationId))
        return refuse(connection->lastError());
    const quint32 id = static_cast<quint32>(applicationId.toLongLong());
    if (id != DatabaseFileCheck::kApplicationId) {
        if (id != 0)
            return refuse(QStringLiteral("Die Datenbank gehört zu einem anderen Programm"));
        // An unmarked file of an earlier build: mark it.
        if (!connection->execNative(
                QStringLiteral("PRAGMA application_id = %1").arg(DatabaseFileCheck::kApplicationId)))
            return refuse(connection->lastError());
    }
    // A rollback journal, never a write-ahead log: after every commit the
    // one file is the whole database, so a plain copy of it misses nothing,
    // and no log of changes waits beside it to be applied to whatever file
    // stands at the path later. A file of an earlier build in WAL mode is
    // switched back here; while another program still has it open the
    // switch waits for the next start.
    QVariant journalMode;
    if (!connection->execNative(QStringLiteral("PRAGMA journal_mode = DELETE"), &journalMode)
        || journalMode.toString().compare(QStringLiteral("delete"), Qt::CaseInsensitive) != 0)
        qCWarning(lc) << "journal mode of" << path << "stays" << journalMode.toString() << connection->lastError();
    return connection;
}

QUrl Database::folderUrl() const
{
    if (m_filePath.isEmpty() || m_server)
        return {};
    return QUrl::fromLocalFile(QFileInfo(m_filePath).absolutePath());
}

bool Database::openFolder(UrlOpener& urls) const
{
    const QUrl folder = folderUrl();
    return folder.isValid() && !folder.isEmpty() && urls.open(folder);
}

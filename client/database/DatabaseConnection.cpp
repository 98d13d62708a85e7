#include "database/DatabaseConnection.h"

#include "database/JetSql.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>

#include <sqlite3.h>

#include <mutex>

namespace {

Q_LOGGING_CATEGORY(lc, "tavrin.database.connection", QtCriticalMsg)

QAtomicInt g_connectionCounter;

// SQLite's URI form lets the open mode say whether a missing file may be
// created; percent-encoding keeps '?', '#' and '%' in folder names intact.
QString sqliteUri(const QString& path, DatabaseConnection::OpenMode mode)
{
    QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    QUrlQuery query;
    switch (mode) {
    case DatabaseConnection::OpenMode::ReadWrite:
        query.addQueryItem(QStringLiteral("mode"), QStringLiteral("rw"));
        break;
    case DatabaseConnection::OpenMode::ReadOnly:
        query.addQueryItem(QStringLiteral("mode"), QStringLiteral("ro"));
        break;
    case DatabaseConnection::OpenMode::Create:
        query.addQueryItem(QStringLiteral("mode"), QStringLiteral("rwc"));
        break;
    }
    url.setQuery(query);
    return url.toString(QUrl::FullyEncoded);
}

} // namespace

DatabaseConnection::DatabaseConnection(const QString& purpose)
    : m_name(QStringLiteral("%1#%2").arg(purpose).arg(g_connectionCounter.fetchAndAddRelaxed(1)))
{
    // SQLite counts every allocation under one process-wide lock unless told
    // not to before its first use; the counts are never read here, and the
    // lock would serialise connections reading on threads of their own.
    static std::once_flag engineSetUp;
    std::call_once(engineSetUp, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
}

DatabaseConnection::~DatabaseConnection()
{
    close();
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase DatabaseConnection::database() const
{
    return QSqlDatabase::database(m_name, false);
}

void DatabaseConnection::useDriver(const QString& driver)
{
    if (database().driverName() == driver)
        return;
    QSqlDatabase::removeDatabase(m_name);
    QSqlDatabase::addDatabase(driver, m_name);
}

bool DatabaseConnection::openServer(const DatabaseServer& server, OpenMode mode)
{
    close();
    m_path = server.describe();
    m_lastError.clear();
    m_lastErrorKind = DatabaseError::Kind::None;
    m_dialect = JetSql::Dialect::Postgres;
    m_serverReadOnly = mode == OpenMode::ReadOnly;

    useDriver(QStringLiteral("QPSQL"));
    QSqlDatabase db = database();
    if (!db.isValid() || !db.isDriverAvailable(QStringLiteral("QPSQL"))) {
        m_lastError = QStringLiteral("Der PostgreSQL-Treiber von Qt ist nicht installiert (libqt6sql6-psql)");
        m_lastErrorKind = DatabaseError::Kind::Other;
        return false;
    }
    db.setHostName(server.host);
    db.setPort(server.port);
    db.setDatabaseName(server.name);
    db.setUserName(server.user);
    db.setPassword(server.password);
    db.setConnectOptions(server.connectOptions());
    if (!db.open()) {
        setError(db.lastError());
        qCWarning(lc) << "cannot connect to" << m_path << ":" << m_lastError;
        return false;
    }
    // Dates and texts as the program writes them, whatever the server's defaults.
    // The server's notices ("already exists, skipping") are nothing for the
    // user; libpq would print them to standard error.
    if (!execNative(QStringLiteral("SET client_min_messages = warning"))
        || !execNative(QStringLiteral("SET DateStyle = 'ISO, YMD'"))
        || !execNative(QStringLiteral("SET client_encoding = 'UTF8'"))
        || (m_serverReadOnly && !execNative(QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY")))) {
        db.close();
        return false;
    }
    return true;
}

bool DatabaseConnection::open(const QString& path, OpenMode mode)
{
    close();
    m_path = path;
    m_lastError.clear();
    m_lastErrorKind = DatabaseError::Kind::None;
    m_dialect = JetSql::Dialect::Sqlite;
    m_serverReadOnly = false;
    useDriver(QStringLiteral("QSQLITE"));

    QSqlDatabase db = database();
    if (!db.isValid() || !db.isDriverAvailable(QStringLiteral("QSQLITE"))) {
        m_lastError = QStringLiteral("Der SQLite-Treiber ist nicht verfügbar");
        m_lastErrorKind = DatabaseError::Kind::Other;
        return false;
    }
    db.setDatabaseName(sqliteUri(path, mode));
    QString options = QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(m_busyTimeoutMs);
    if (mode == OpenMode::ReadOnly)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    db.setConnectOptions(options);
    if (!db.open()) {
        setError(db.lastError());
        qCWarning(lc) << "cannot open" << path << ":" << m_lastError;
        return false;
    }
    JetSql::registerFunctions(db);
    return true;
}

void DatabaseConnection::close()
{
    QSqlDatabase db = database();
    if (db.isOpen())
        db.close();
    m_inTransaction = false;
}

bool DatabaseConnection::isOpen() const
{
    return database().isOpen();
}

bool DatabaseConnection::isReadOnly() const
{
    const QSqlDatabase db = database();
    if (!db.isOpen() || !db.driver())
        return true;
    if (m_dialect == JetSql::Dialect::Postgres)
        return m_serverReadOnly;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return true;
    sqlite3* connection = *static_cast<sqlite3* const*>(handle.data());
    return !connection || sqlite3_db_readonly(connection, "main") != 0;
}

std::optional<QStringList> DatabaseConnection::tables()
{
    const QSqlDatabase db = database();
    if (!db.isOpen()) {
        m_lastError = QStringLiteral("Die Verbindung zur Datenbank ist nicht geöffnet");
        m_lastErrorKind = DatabaseError::Kind::Other;
        return std::nullopt;
    }
    // The driver's list hides read errors; a damaged file must not pass
    // for one without tables.
    if (m_dialect == JetSql::Dialect::Postgres) {
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("SELECT tablename FROM pg_tables WHERE schemaname = current_schema()"))) {
            setError(query.lastError());
            return std::nullopt;
        }
        QStringList names;
        while (query.next())
            names << query.value(0).toString();
        return names;
    }
    if (!execNative(QStringLiteral("SELECT count(*) FROM sqlite_master")))
        return std::nullopt;
    return db.tables(QSql::Tables);
}

bool DatabaseConnection::execNative(const QString& statement, QVariant* firstValue)
{
    const QSqlDatabase db = database();
    if (!db.isOpen()) {
        m_lastError = QStringLiteral("Die Verbindung zur Datenbank ist nicht geöffnet");
        m_lastErrorKind = DatabaseError::Kind::Other;
        return false;
    }
    QSqlQuery query(db);
    if (!query.exec(statement)) {
        setError(query.lastError());
        return false;
    }
    if (firstValue)
        *firstValue = query.next() ? query.value(0) : QVariant();
    return true;
}

bool DatabaseConnection::transaction(const std::function<bool()>& work, QString* error)
{
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (m_inTransaction)
        return fail(QStringLiteral("Es läuft bereits eine Transaktion"));
    if (!beginWrite())
        return fail(m_lastError);
    if (!work()) {
        rollback();
        return fail(QStringLiteral("Die Änderungen wurden zurückgenommen"));
    }
    if (!commit())
        return fail(m_lastError);
    return true;
}

bool DatabaseConnection::canTakeWriteLock()
{
    // A server grants rights per table; a refused write says so itself.
    if (m_dialect == JetSql::Dialect::Postgres)
        return isOpen() && !m_serverReadOnly;
    if (!beginWrite())
        return false;
    // The lock alone writes nothing: only the first changed page opens the
    // rollback journal beside the file, which a read-only folder refuses.
    QVariant version;
    const bool written = execNative(QStringLiteral("PRAGMA user_version"), &version)
                         && execNative(QStringLiteral("PRAGMA user_version = %1").arg(version.toLongLong()));
    QString error = m_lastError;
    DatabaseError::Kind kind = m_lastErrorKind;
    rollback();
    if (written)
        return true;
    if (kind == DatabaseError::Kind::Other) {
        // The engine could not create the journal: the folder may not be
        // written.
        kind = DatabaseError::Kind::ReadOnly;
        error = DatabaseError::describe(kind, error);
    }
    m_lastErrorKind = kind;
    m_lastError = error;
    return false;
}

void DatabaseConnection::setError(const QSqlError& error)
{
    m_lastErrorKind = DatabaseError::kindOf(error);
    m_lastError = DatabaseError::describe(error);
}

bool DatabaseConnection::beginWrite()
{
    // The write lock is taken at once, so that a second writer waits at the
    // start instead of failing halfway. A server locks rows as they are
    // written instead.
    if (!execNative(m_dialect == JetSql::Dialect::Postgres ? QStringLiteral("BEGIN")
                                                           : QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    m_inTransaction = true;
    return true;
}

bool DatabaseConnection::commit()
{
    if (!execNative(QStringLiteral("COMMIT"))) {
        // A commit that failed on a full disk has already been undone by
        // the engine; one that failed on a lock has not. Either way nothing
        // of it stays.
        const QString error = m_lastError;
        rollback();
        m_lastError = error;
        return false;
    }
    m_inTransaction = false;
    return true;
}

bool DatabaseConnection::rollback()
{
    m_inTransaction = false;
    return execNative(QStringLiteral("ROLLBACK"));
}

/*
 * Wraps one SQLite connection registered with Qt under a name unique within the process. Open
 * builds a URI from the path and open mode, sets the busy timeout and registers JetSql's
 * functions; statements then run on database(). execNative carries tables() and the transaction
 * calls and leaves failures in m_lastError, while m_inTransaction follows BeginTrans, CommitTrans
 * and RollbackTrans and is cleared by Close.
 */
#include "database/TADOConnection.h"

#include "database/JetSql.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>

#include <sqlite3.h>

namespace {

// Shared by every connection; the atomic increment keeps names unique even when connections are
// made on several threads.
QAtomicInt g_connectionCounter;

// SQLite's URI form lets the open mode say whether a missing file may be
// created; percent-encoding keeps '?', '#' and '%' in folder names intact.
QString sqliteUri(const QString& path, TADOConnection::OpenMode mode)
{
    QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    QUrlQuery query;
    // rw fails on a missing file, ro also forbids writes, and rwc creates the file when it is
    // missing.
    switch (mode) {
    case TADOConnection::OpenMode::ReadWrite:
        query.addQueryItem(QStringLiteral("mode"), QStringLiteral("rw"));
        break;
    case TADOConnection::OpenMode::ReadOnly:
        query.addQueryItem(QStringLiteral("mode"), QStringLiteral("ro"));
        break;
    case TADOConnection::OpenMode::Create:
        query.addQueryItem(QStringLiteral("mode"), QStringLiteral("rwc"));
        break;
    }
    url.setQuery(query);
    return url.toString(QUrl::FullyEncoded);
}

QString errorText(const QSqlError& error)
{
    const QString database = error.databaseText();
    return database.isEmpty() ? error.text() : database;
}

} // namespace

// E.g. purpose "import" and counter value 3 give the name "import#3".
TADOConnection::TADOConnection(const QString& purpose)
    : m_name(QStringLiteral("%1#%2").arg(purpose).arg(g_connectionCounter.fetchAndAddRelaxed(1)))
{
    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
}

TADOConnection::~TADOConnection()
{
    Close();
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase TADOConnection::database() const
{
    // false: looking the connection up never opens it.
    return QSqlDatabase::database(m_name, false);
}

bool TADOConnection::Open(const QString& path, OpenMode mode)
{
    // Reopening, on the same or another file, starts from a closed connection and a cleared error.
    Close();
    m_path = path;
    m_lastError.clear();

    QSqlDatabase db = database();
    if (!db.isValid() || !db.isDriverAvailable(QStringLiteral("QSQLITE"))) {
        m_lastError = QStringLiteral("Der SQLite-Treiber ist nicht verfügbar");
        return false;
    }
    db.setDatabaseName(sqliteUri(path, mode));
    // QSQLITE_OPEN_URI makes the driver read the mode item of the URI; read-only mode also passes
    // the driver's own read-only flag.
    QString options = QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs);
    if (mode == OpenMode::ReadOnly)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    db.setConnectOptions(options);
    if (!db.open()) {
        m_lastError = errorText(db.lastError());
        return false;
    }
    // Runs after every successful open, reopens included, and never after a failed one.
    JetSql::registerFunctions(db);
    return true;
}

void TADOConnection::Close()
{
    QSqlDatabase db = database();
    if (db.isOpen())
        db.close();
    m_inTransaction = false;
}

bool TADOConnection::Connected() const
{
    return database().isOpen();
}

// Any case it cannot check (closed, no driver, or a handle that is no sqlite3 pointer) counts as
// read-only.
bool TADOConnection::ReadOnly() const
{
    const QSqlDatabase db = database();
    if (!db.isOpen() || !db.driver())
        return true;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return true;
    // Nonzero when the main database was opened read-only.
    sqlite3* connection = *static_cast<sqlite3* const*>(handle.data());
    return !connection || sqlite3_db_readonly(connection, "main") != 0;
}

bool TADOConnection::tables(QStringList& names)
{
    const QSqlDatabase db = database();
    if (!db.isOpen()) {
        m_lastError = QStringLiteral("Die Verbindung zur Datenbank ist nicht geöffnet");
        return false;
    }
    // The driver's list hides read errors; a damaged file must not pass
    // for one without tables.
    if (!execNative(QStringLiteral("SELECT count(*) FROM sqlite_master")))
        return false;
    names = db.tables(QSql::Tables);
    return true;
}

bool TADOConnection::execNative(const QString& statement, QVariant* firstValue)
{
    const QSqlDatabase db = database();
    if (!db.isOpen()) {
        m_lastError = QStringLiteral("Die Verbindung zur Datenbank ist nicht geöffnet");
        return false;
    }
    QSqlQuery query(db);
    if (!query.exec(statement)) {
        m_lastError = errorText(query.lastError());
        return false;
    }
    if (firstValue)
        *firstValue = query.next() ? query.value(0) : QVariant();
    return true;
}

bool TADOConnection::BeginTrans()
{
    if (!execNative(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    m_inTransaction = true;
    return true;
}

bool TADOConnection::CommitTrans()
{
    if (!execNative(QStringLiteral("COMMIT"))) {
        // A commit that failed on a full disk has already been undone by
        // SQLite; one that failed on a lock has not. Either way nothing of
        // it stays.
        const QString error = m_lastError;
        // The commit's error is saved and restored around the rollback, so a failing rollback
        // cannot replace it.
        RollbackTrans();
        m_lastError = error;
        return false;
    }
    m_inTransaction = false;
    return true;
}

bool TADOConnection::RollbackTrans()
{
    // The flag is cleared even when ROLLBACK fails.
    m_inTransaction = false;
    return execNative(QStringLiteral("ROLLBACK"));
}

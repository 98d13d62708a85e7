#pragma once

#include "database/DatabaseError.h"
#include "database/DatabaseServer.h"
#include "database/JetSql.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// One connection to the database file under a connection name of its own.
// Opening never creates a missing file unless asked to, and a statement
// waits a while for another process's lock instead of failing at once, so
// that the client and the command-line program can work on the same file.
//
// Everything that depends on the SQL engine (the driver, its open options,
// the functions the program's dialect needs, how a write transaction starts)
// stays inside this class; statements and stores above it speak plain
// Qt SQL.
class QSqlError;

class DatabaseConnection
{
public:
    enum class OpenMode {
        ReadWrite, // the file must exist
        ReadOnly,  // the file must exist; nothing is ever written
        Create,    // the file is created when missing
    };

    // How long a statement waits for another connection's lock, unless
    // setBusyTimeout() says otherwise before open().
    static constexpr int kBusyTimeoutMs = 5000;

    explicit DatabaseConnection(const QString& purpose);
    ~DatabaseConnection();
    DatabaseConnection(const DatabaseConnection&) = delete;
    DatabaseConnection& operator=(const DatabaseConnection&) = delete;

    bool open(const QString& path, OpenMode mode = OpenMode::ReadWrite);
    // A database on a PostgreSQL server (Create is taken as ReadWrite: the
    // database is the administrator's to create).
    bool openServer(const DatabaseServer& server, OpenMode mode = OpenMode::ReadWrite);
    void close();
    bool isOpen() const;
    // The engine opens a file it may not write read-only without saying so.
    bool isReadOnly() const;
    // The file, or the server's description.
    const QString& path() const { return m_path; }
    // The dialect the program's statements are translated into for it.
    JetSql::Dialect dialect() const { return m_dialect; }
    const QString& lastError() const { return m_lastError; }
    // What kind of failure lastError() describes.
    DatabaseError::Kind lastErrorKind() const { return m_lastErrorKind; }

    void setBusyTimeout(int milliseconds) { m_busyTimeoutMs = milliseconds; }
    int busyTimeout() const { return m_busyTimeoutMs; }

    // The names of the tables as the driver lists them; nullopt when the
    // connection is not open or the file's table list cannot be read.
    std::optional<QStringList> tables();

    // Runs one statement in the engine's own dialect and hands back the
    // first column of its first row: for the data layer's housekeeping
    // (marks, journal mode, integrity), never for the program's statements.
    bool execNative(const QString& statement, QVariant* firstValue = nullptr);

    // Runs `work` inside one write transaction: everything lands, or (work
    // returned false, a statement failed, the disk is full) nothing does.
    // `error` gets the reason when the result is false.
    bool transaction(const std::function<bool()>& work, QString* error = nullptr);
    bool inTransaction() const { return m_inTransaction; }
    // Takes the write lock, writes a header value over itself and undoes
    // it, changing nothing: false (with lastError) when the file may not be
    // written after all, also when its folder refuses the journal.
    bool canTakeWriteLock();

    // The connection for running statements on; invalid while closed.
    QSqlDatabase database() const;

private:
    void useDriver(const QString& driver);
    bool beginWrite();
    bool commit();
    bool rollback();
    void setError(const QSqlError& error);

    QString m_name;
    QString m_path;
    QString m_lastError;
    DatabaseError::Kind m_lastErrorKind = DatabaseError::Kind::None;
    int m_busyTimeoutMs = kBusyTimeoutMs;
    bool m_inTransaction = false;
    bool m_serverReadOnly = false;
    JetSql::Dialect m_dialect = JetSql::Dialect::Sqlite;
};

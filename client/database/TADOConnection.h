#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// One connection to a database file through Qt's SQLite driver, under a
// connection name of its own. Opening never creates a missing file unless
// asked to, and always waits a while for another process's lock instead of
// failing at once, so that the client and the command-line program can
// work on the same file.
class TADOConnection
{
public:
    enum class OpenMode {
        ReadWrite, // the file must exist
        ReadOnly,  // the file must exist; nothing is ever written
        Create,    // the file is created when missing
    };

    // How long a statement waits for another connection's lock.
    static constexpr int kBusyTimeoutMs = 5000;

    explicit TADOConnection(const QString& purpose);
    ~TADOConnection();
    TADOConnection(const TADOConnection&) = delete;
    TADOConnection& operator=(const TADOConnection&) = delete;

    bool Open(const QString& path, OpenMode mode = OpenMode::ReadWrite);
    void Close();
    bool Connected() const;
    // SQLite opens a file it may not write read-only without saying so.
    bool ReadOnly() const;
    const QString& path() const { return m_path; }
    const QString& connectionName() const { return m_name; }
    QString lastError() const { return m_lastError; }

    // The names of the tables as the driver lists them; false when the
    // connection is not open or the file's table list cannot be read.
    bool tables(QStringList& names);

    // Runs one statement in SQLite's own dialect and hands back the first
    // column of its first row (a PRAGMA's answer); for the data layer's own
    // housekeeping, never for the program's statements.
    bool execNative(const QString& statement, QVariant* firstValue = nullptr);

    // Write transactions take the write lock at once, so that a second
    // writer waits at the start instead of failing halfway.
    bool BeginTrans();
    bool CommitTrans();
    bool RollbackTrans();
    bool InTransaction() const { return m_inTransaction; }

    // The connection for running statements on; invalid while closed.
    QSqlDatabase database() const;

    void setLastError(const QString& error) { m_lastError = error; }

private:
    QString m_name;
    QString m_path;
    QString m_lastError;
    bool m_inTransaction = false;
};

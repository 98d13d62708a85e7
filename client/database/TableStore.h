#pragma once

#include "database/SqlStatement.h"

#include <QList>
#include <QString>

#include <optional>

class DatabaseConnection;

// What every store of one table shares: the connection it runs its
// statements on and the text of its last failure, kept until the next one.
// The caller has (re)opened the connection; nothing is shown.
class TableStore
{
public:
    const QString& lastError() const { return m_lastError; }
    // The last change of one row found no row: another workstation (or
    // program) deleted it meanwhile. lastError() is then empty.
    bool rowGone() const { return m_rowGone; }

protected:
    explicit TableStore(DatabaseConnection& connection)
        : m_connection(connection)
    {
    }

    DatabaseConnection& connection() const { return m_connection; }
    void clearError() { m_lastError.clear(); }
    void setError(const QString& error) { m_lastError = error; }

    // Runs a statement that changes rows.
    bool run(SqlStatement& statement)
    {
        if (statement.exec())
            return true;
        m_lastError = statement.lastError();
        return false;
    }

    // Runs a statement that changes one existing row; false with rowGone()
    // when it found none.
    bool runOnRow(SqlStatement& statement)
    {
        m_rowGone = false;
        if (!run(statement))
            return false;
        if (statement.rowsAffected() > 0)
            return true;
        m_lastError.clear();
        m_rowGone = true;
        return false;
    }

    // Runs an INSERT and gives the new row's ID.
    std::optional<qint32> runInsert(SqlStatement& statement)
    {
        if (!run(statement))
            return std::nullopt;
        return statement.lastInsertId().toInt();
    }

    // Reads every row of a query into records.
    template <typename Record, typename FromRow>
    std::optional<QList<Record>> select(SqlStatement& statement, FromRow fromRow)
    {
        QList<Record> records;
        if (statement.selectEach([&records, &fromRow](const SqlRow& row) { records.append(fromRow(row)); }))
            return records;
        m_lastError = statement.lastError();
        return std::nullopt;
    }

private:
    DatabaseConnection& m_connection;
    QString m_lastError;
    bool m_rowGone = false;
};

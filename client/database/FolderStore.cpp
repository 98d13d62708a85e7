#include "database/FolderStore.h"

#include "database/SqlStatement.h"

using namespace Qt::StringLiterals;

namespace {

QList<FolderRecord> folders(const QList<SqlRow>& rows)
{
    QList<FolderRecord> result;
    result.reserve(rows.size());
    for (const SqlRow& row : rows)
        result.append({row.integer(u"ID"), row.text(u"groupname")});
    return result;
}

} // namespace

FolderStore::FolderStore(DatabaseConnection& connection)
    : m_connection(connection)
{
}

std::optional<QList<FolderRecord>> FolderStore::list()
{
    SqlStatement statement(m_connection,
                           QStringList {u"SELECT * FROM gruppen"_s, u"WHERE ID>1"_s, u"ORDER BY groupname"_s});
    const std::optional<QList<SqlRow>> rows = statement.select();
    if (!rows) {
        m_lastError = statement.lastError();
        return std::nullopt;
    }
    return folders(*rows);
}

std::optional<FolderRecord> FolderStore::byId(qint32 id)
{
    m_lastError.clear();
    SqlStatement statement(m_connection, QStringList {u"SELECT * FROM gruppen"_s, u"WHERE ID=:ID"_s});
    statement.bind(u"ID"_s, id);
    const std::optional<QList<SqlRow>> rows = statement.select();
    if (!rows) {
        m_lastError = statement.lastError();
        return std::nullopt;
    }
    if (rows->isEmpty())
        return std::nullopt;
    return folders(*rows).constFirst();
}

std::optional<qint32> FolderStore::insert(const QString& name)
{
    SqlStatement statement(m_connection, QStringList {u"INSERT INTO gruppen"_s, u"(groupname)"_s, u"VALUES ("_s,
                                                      u":groupname"_s, u")"_s});
    statement.bind(u"groupname"_s, name);
    if (!statement.exec()) {
        m_lastError = statement.lastError();
        return std::nullopt;
    }
    return statement.lastInsertId().toInt();
}

bool FolderStore::rename(qint32 id, const QString& name)
{
    SqlStatement statement(m_connection,
                           QStringList {u"UPDATE gruppen SET"_s, u"groupname=:GROUPNAME"_s, u"WHERE ID=:ID"_s});
    statement.bind(u"ID"_s, id);
    statement.bind(u"GROUPNAME"_s, name);
    if (statement.exec())
        return true;
    m_lastError = statement.lastError();
    return false;
}

bool FolderStore::remove(qint32 id)
{
    SqlStatement statement(m_connection, QStringList {u"DELETE FROM gruppen"_s, u"WHERE ID=:ID"_s, u"AND ID>1"_s});
    statement.bind(u"ID"_s, id);
    if (statement.exec())
        return true;
    m_lastError = statement.lastError();
    return false;
}

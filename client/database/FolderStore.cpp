/*
 * Reads and writes the folder rows of gruppen. Rows with ID 1 or below are kept out of list and
 * are never deleted by remove. Names are compared by sameName, which ignores case and leading or
 * trailing blanks.
 */
#include "database/FolderStore.h"

#include "database/SqlStatement.h"

using namespace Qt::StringLiterals;

namespace {

FolderRecord folderFromRow(const SqlRow& row)
{
    return {row.integer(u"ID"), row.text(u"groupname")};
}

} // namespace

FolderStore::FolderStore(DatabaseConnection& connection)
    : TableStore(connection)
{
}

std::optional<QList<FolderRecord>> FolderStore::list()
{
    // Rows with ID 1 or below are left out, and the rest come sorted by groupname.
    SqlStatement statement(connection(),
                           QStringList {u"SELECT * FROM gruppen"_s, u"WHERE ID>1"_s, u"ORDER BY groupname"_s});
    return select<FolderRecord>(statement, folderFromRow);
}

std::optional<FolderRecord> FolderStore::byId(qint32 id)
{
    // The error is cleared first, so a nullopt afterwards with no error means "not found" and a
    // nullopt with an error means the query failed.
    clearError();
    SqlStatement statement(connection(), QStringList {u"SELECT * FROM gruppen"_s, u"WHERE ID=:ID"_s});
    statement.bind(u"ID"_s, id);
    const std::optional<QList<FolderRecord>> found = select<FolderRecord>(statement, folderFromRow);
    if (!found || found->isEmpty())
        return std::nullopt;
    return found->constFirst();
}

std::optional<qint32> FolderStore::insert(const QString& name)
{
    SqlStatement statement(connection(), QStringList {u"INSERT INTO gruppen"_s, u"(groupname)"_s, u"VALUES ("_s,
                                                      u":groupname"_s, u")"_s});
    statement.bind(u"groupname"_s, name);
    // The optional ID from runInsert is returned unchanged.
    return runInsert(statement);
}

bool FolderStore::rename(qint32 id, const QString& name)
{
    SqlStatement statement(connection(),
                           QStringList {u"UPDATE gruppen SET"_s, u"groupname=:GROUPNAME"_s, u"WHERE ID=:ID"_s});
    statement.bind(u"ID"_s, id);
    statement.bind(u"GROUPNAME"_s, name);
    // runOnRow makes renaming a folder that no longer exists fail instead of succeeding silently.
    return runOnRow(statement);
}

bool FolderStore::hold(qint32 id)
{
    // This is the same no-op update as DistributionListStore::hold: it locks the folder's row
    // until the transaction ends and fails when the row is gone.
    SqlStatement statement(connection(), u"UPDATE gruppen SET groupname = groupname WHERE ID = :ID"_s);
    statement.bind(u"ID"_s, id);
    return runOnRow(statement);
}

bool FolderStore::remove(qint32 id)
{
    // Because of "AND ID>1", asking to delete ID 1 or below deletes nothing, and run still reports
    // success.
    SqlStatement statement(connection(), QStringList {u"DELETE FROM gruppen"_s, u"WHERE ID=:ID"_s, u"AND ID>1"_s});
    statement.bind(u"ID"_s, id);
    return run(statement);
}

bool FolderStore::sameName(QStringView stored, QStringView asked)
{
    // Example: a stored " Kunden " and an asked "kunden" count as the same name.
    return stored.trimmed().compare(asked.trimmed(), Qt::CaseInsensitive) == 0;
}

/*
 * Manages the rows of verteilerliste through SqlStatement and the TableStore helpers. summaries
 * counts members from verteilerlistedaten, idByName and insert find lists by name, hold locks a
 * row for the transaction, and remove deletes the list row only; its members are deleted through
 * DistributionListMemberStore.
 */
#include "database/DistributionListStore.h"

#include "database/SqlStatement.h"

using namespace Qt::StringLiterals;

DistributionListStore::DistributionListStore(DatabaseConnection& connection)
    : TableStore(connection)
{
}

std::optional<QList<DistributionListSummary>> DistributionListStore::summaries()
{
    // Groups by list and by member list ID, and HAVING keeps only the groups where the two match,
    // so a list without member rows produces no group at all.
    SqlStatement statement(
        connection(),
        u"SELECT verteilerliste.ID, verteilerliste.bezeichnung, Count(verteilerlistedaten.VerteilerlisteID) AS "
        u"[Anzahlcontacts] FROM verteilerliste, verteilerlistedaten GROUP BY verteilerliste.ID, "
        u"verteilerliste.bezeichnung, verteilerlistedaten.VerteilerlisteID having "
        u"(((verteilerlistedaten.VerteilerlisteID)=[Verteilerliste].[id]))"_s);
    return select<DistributionListSummary>(statement, [](const SqlRow& row) {
        return DistributionListSummary {row.integer(u"ID"), row.text(u"bezeichnung"), row.integer(u"Anzahlcontacts")};
    });
}

std::optional<qint32> DistributionListStore::idByName(const QString& name)
{
    SqlStatement statement(connection(), u"SELECT ID FROM verteilerliste WHERE Lcase(bezeichnung) = Lcase(:param1);"_s);
    statement.bind(u"param1"_s, name);
    const std::optional<QList<qint32>> ids =
        select<qint32>(statement, [](const SqlRow& row) { return row.integer(u"ID"); });
    if (!ids)
        return std::nullopt;
    // 0 means that no list has the name, while nullopt means the query failed. When several lists
    // differ only in case, the first row returned wins.
    return ids->isEmpty() ? 0 : ids->constFirst();
}

std::optional<qint32> DistributionListStore::insert(const QString& name)
{
    SqlStatement statement(connection(), u"Insert into verteilerliste ([bezeichnung]) VALUES (:param1);"_s);
    statement.bind(u"param1"_s, name);
    if (!run(statement))
        return std::nullopt;
    // The new list is found again by its exact name; the caller has made sure,
    // in the same transaction, that no other list is called so.
    SqlStatement read(connection(), u"SELECT ID FROM verteilerliste WHERE [bezeichnung]= :param1;"_s);
    read.bind(u"param1"_s, name);
    const std::optional<QList<qint32>> ids = select<qint32>(read, [](const SqlRow& row) { return row.integer(u"ID"); });
    if (!ids)
        return std::nullopt;
    if (ids->isEmpty()) {
        setError(u"Die neue Verteilerliste wurde nicht wiedergefunden"_s);
        return std::nullopt;
    }
    return ids->constFirst();
}

bool DistributionListStore::hold(qint32 id)
{
    // Writing a column back unchanged takes the row's write lock without changing any data.
    // runOnRow treats an update of zero rows as a failure, and that is how a deleted list is
    // noticed.
    SqlStatement statement(connection(), u"UPDATE verteilerliste SET bezeichnung = bezeichnung WHERE ID = :ID"_s);
    statement.bind(u"ID"_s, id);
    return runOnRow(statement);
}

bool DistributionListStore::remove(qint32 id)
{
    // The ID is written into the statement as a number; a missing ID deletes nothing and still
    // counts as success.
    SqlStatement statement(connection(), u"DELETE FROM verteilerliste WHERE ID="_s + QString::number(id) + u";"_s);
    return run(statement);
}

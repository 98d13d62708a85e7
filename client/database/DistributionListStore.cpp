#include "database/DistributionListStore.h"

#include "database/SqlStatement.h"

using namespace Qt::StringLiterals;

DistributionListStore::DistributionListStore(DatabaseConnection& connection)
    : m_connection(connection)
{
}

std::optional<QList<DistributionListSummary>> DistributionListStore::summaries()
{
    SqlStatement statement(
        m_connection,
        u"SELECT verteilerliste.ID, verteilerliste.bezeichnung, Count(verteilerlistedaten.VerteilerlisteID) AS "
        u"[Anzahlcontacts] FROM verteilerliste, verteilerlistedaten GROUP BY verteilerliste.ID, "
        u"verteilerliste.bezeichnung, verteilerlistedaten.VerteilerlisteID having "
        u"(((verteilerlistedaten.VerteilerlisteID)=[Verteilerliste].[id]))"_s);
    const std::optional<QList<SqlRow>> rows = statement.select();
    if (!rows) {
        m_lastError = statement.lastError();
        return std::nullopt;
    }
    QList<DistributionListSummary> lists;
    lists.reserve(rows->size());
    for (const SqlRow& row : *rows)
        lists.append({row.integer(u"ID"), row.text(u"bezeichnung"), row.integer(u"Anzahlcontacts")});
    return lists;
}

std::optional<qint32> DistributionListStore::idByName(const QString& name)
{
    SqlStatement statement(m_connection, u"SELECT ID FROM verteilerliste WHERE Lcase(bezeichnung) = Lcase(:param1);"_s);
    statement.bind(u"param1"_s, name);
    const std::optional<QList<SqlRow>> rows = statement.select();
    if (!rows) {
        m_lastError = statement.lastError();
        return std::nullopt;
    }
    return rows->isEmpty() ? 0 : rows->constFirst().integer(u"ID");
}

std::optional<qint32> DistributionListStore::insert(const QString& name)
{
    SqlStatement statement(m_connection, u"Insert into verteilerliste ([bezeichnung]) VALUES (:param1);"_s);
    statement.bind(u"param1"_s, name);
    if (!statement.exec()) {
        m_lastError = statement.lastError();
        return std::nullopt;
    }
    return statement.lastInsertId().toInt();
}

bool DistributionListStore::remove(qint32 id)
{
    SqlStatement statement(m_connection, u"DELETE FROM verteilerliste WHERE ID=:ID;"_s);
    statement.bind(u"ID"_s, id);
    if (statement.exec())
        return true;
    m_lastError = statement.lastError();
    return false;
}

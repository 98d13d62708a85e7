#include "database/DistributionListMemberStore.h"

#include "database/SqlStatement.h"

using namespace Qt::StringLiterals;

DistributionListMemberStore::DistributionListMemberStore(DatabaseConnection& connection)
    : m_connection(connection)
{
}

std::optional<QList<DistributionListMemberRecord>> DistributionListMemberStore::members(qint32 listId)
{
    SqlStatement statement(m_connection, u"SELECT * FROM verteilerlistedaten WHERE verteilerlisteID=:ID;"_s);
    statement.bind(u"ID"_s, listId);
    const std::optional<QList<SqlRow>> rows = statement.select();
    if (!rows) {
        m_lastError = statement.lastError();
        return std::nullopt;
    }
    QList<DistributionListMemberRecord> members;
    members.reserve(rows->size());
    for (const SqlRow& row : *rows)
        members.append(
            {row.integer(u"ID"), row.integer(u"verteilerlisteID"), row.text(u"fullname"), row.text(u"phone")});
    return members;
}

bool DistributionListMemberStore::insert(qint32 listId, const QString& fullName, const QString& phone)
{
    SqlStatement statement(m_connection,
                           QStringList {u"INSERT INTO verteilerlistedaten (verteilerlisteID, fullname, phone)"_s,
                                        u" VALUES (:param1, :param2, :param3);"_s});
    statement.bind(u"param1"_s, listId);
    statement.bind(u"param2"_s, fullName);
    statement.bind(u"param3"_s, phone);
    if (statement.exec())
        return true;
    m_lastError = statement.lastError();
    return false;
}

bool DistributionListMemberStore::removeAll(qint32 listId)
{
    SqlStatement statement(m_connection, QStringList {u"DELETE FROM verteilerlistedaten WHERE "_s,
                                                      u" verteilerlisteID = :param1;"_s});
    statement.bind(u"param1"_s, listId);
    if (statement.exec())
        return true;
    m_lastError = statement.lastError();
    return false;
}

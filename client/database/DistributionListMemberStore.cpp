/*
 * Reads and writes the member rows of verteilerlistedaten for one list through SqlStatement and
 * the TableStore helpers select and run. Each method is a single statement, so saving a list again
 * takes removeAll and then one insert per member, which the caller wraps in its own transaction.
 */
#include "database/DistributionListMemberStore.h"

#include "database/SqlStatement.h"

using namespace Qt::StringLiterals;

DistributionListMemberStore::DistributionListMemberStore(DatabaseConnection& connection)
    : TableStore(connection)
{
}

std::optional<QList<DistributionListMemberRecord>> DistributionListMemberStore::members(qint32 listId)
{
    // listId is an integer formatted with QString::number, so it can only add digits and a sign to
    // the statement text.
    SqlStatement statement(connection(), u"SELECT * FROM verteilerlistedaten WHERE verteilerlisteID="_s
                                             + QString::number(listId) + u";"_s);
    return select<DistributionListMemberRecord>(statement, [](const SqlRow& row) {
        // Only ID, verteilerlisteID, fullname and phone are read; the table's other columns stay
        // unread.
        return DistributionListMemberRecord {row.integer(u"ID"), row.integer(u"verteilerlisteID"),
                                             row.text(u"fullname"), row.text(u"phone")};
    });
}

bool DistributionListMemberStore::insert(qint32 listId, const QString& fullName, const QString& phone)
{
    SqlStatement statement(connection(),
                           QStringList {u"INSERT INTO verteilerlistedaten (verteilerlisteID, fullname, phone)"_s,
                                        u" VALUES (:param1, :param2, :param3);"_s});
    // Values are bound by name, so names and numbers that contain quotes never become part of the
    // SQL text.
    statement.bind(u"param1"_s, listId);
    statement.bind(u"param2"_s, fullName);
    statement.bind(u"param3"_s, phone);
    return run(statement);
}

bool DistributionListMemberStore::insertIntoNewList(qint32 listId, const QString& fullName, const QString& phone)
{
    // Writes the same three columns as insert, with bracketed column names and different parameter
    // names.
    SqlStatement statement(connection(), u"INSERT INTO verteilerlistedaten ([verteilerlisteID],[fullname],[phone]) "
                                         u"VALUES (:vID, :vfullname, :vphone);"_s);
    statement.bind(u"vID"_s, listId);
    statement.bind(u"vfullname"_s, fullName);
    statement.bind(u"vphone"_s, phone);
    return run(statement);
}

bool DistributionListMemberStore::removeAll(qint32 listId)
{
    SqlStatement statement(connection(), QStringList {u"DELETE FROM verteilerlistedaten WHERE "_s,
                                                      u" verteilerlisteID = :param1;"_s});
    statement.bind(u"param1"_s, listId);
    // run is used rather than runOnRow, so a list that has no members yet is emptied without an
    // error.
    return run(statement);
}

bool DistributionListMemberStore::removeOfDeletedList(qint32 listId)
{
    // Deletes the same rows as removeAll, with the list ID written into the statement as a number.
    SqlStatement statement(connection(), u"DELETE FROM verteilerlistedaten WHERE verteilerlisteID= "_s
                                             + QString::number(listId) + u";"_s);
    return run(statement);
}

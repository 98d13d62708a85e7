#pragma once

#include "database/TableStore.h"

#include <QList>
#include <QString>

#include <optional>

class DatabaseConnection;

// One row of the table verteilerlistedaten: a recipient of a saved list.
struct DistributionListMemberRecord
{
    qint32 id = 0;
    qint32 listId = 0;
    QString fullName;
    QString phone;
};

// The table verteilerlistedaten. The caller has (re)opened the connection
// and runs multi-row writes inside one transaction.
class DistributionListMemberStore : public TableStore
{
public:
    explicit DistributionListMemberStore(DatabaseConnection& connection);

    // The members of one list in the order the table returns them.
    std::optional<QList<DistributionListMemberRecord>> members(qint32 listId);
    // Adds a member to a list that is saved again.
    bool insert(qint32 listId, const QString& fullName, const QString& phone);
    // Adds a member to a list that was just created.
    bool insertIntoNewList(qint32 listId, const QString& fullName, const QString& phone);
    // Empties a list before its members are written anew.
    bool removeAll(qint32 listId);
    // Deletes the members of a list that is deleted itself.
    bool removeOfDeletedList(qint32 listId);
};

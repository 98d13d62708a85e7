#pragma once

#include "database/TableStore.h"

#include <QList>
#include <QString>

#include <optional>

class DatabaseConnection;

// A saved distribution list as the menus show it.
struct DistributionListSummary
{
    qint32 id = 0;
    QString name; // bezeichnung
    int memberCount = 0;
};

// The table verteilerliste: the names of the saved distribution lists. Their
// members are in verteilerlistedaten (DistributionListMemberStore). The
// caller has (re)opened the connection.
class DistributionListStore : public TableStore
{
public:
    explicit DistributionListStore(DatabaseConnection& connection);

    // Lists with at least one member and their member counts; a list
    // without members does not appear.
    std::optional<QList<DistributionListSummary>> summaries();
    // The ID of the first list of that name, compared without regard to
    // case; 0 when there is none, nullopt on an error.
    std::optional<qint32> idByName(const QString& name);
    // Adds a list and gives its ID, read back by the exact name.
    std::optional<qint32> insert(const QString& name);
    // Takes the list's row for the rest of the transaction, so that
    // another workstation changing or deleting the same list waits until it
    // ends. False with rowGone() when the list is no longer there.
    bool hold(qint32 id);
    bool remove(qint32 id);
};

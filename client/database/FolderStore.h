#pragma once

#include "database/TableStore.h"

#include <QList>
#include <QString>

#include <optional>

class DatabaseConnection;

// One row of the table gruppen: a folder of the own contacts.
struct FolderRecord
{
    qint32 id = 0;
    QString name; // groupname
};

// The table gruppen. Folder 1 is the default folder; its contacts show under
// the own-contacts root, and it is never listed, renamed away or deleted
// through here. The caller has (re)opened the connection.
class FolderStore : public TableStore
{
public:
    explicit FolderStore(DatabaseConnection& connection);

    // Every folder but the default one, by name.
    std::optional<QList<FolderRecord>> list();
    // nullopt with an empty lastError() when there is no such row.
    std::optional<FolderRecord> byId(qint32 id);
    std::optional<qint32> insert(const QString& name);
    // False with rowGone() when the folder is no longer there.
    bool rename(qint32 id, const QString& name);
    // Takes the folder's row for the rest of the transaction: a contact
    // filed into it, or its deletion, waits for the other. False with
    // rowGone() when the folder is no longer there.
    bool hold(qint32 id);
    // Never deletes the default folder.
    bool remove(qint32 id);

    // Whether two names mean the same folder to the user, who finds folders
    // by name: letter case and blanks at either end do not count.
    static bool sameName(QStringView stored, QStringView asked);
};

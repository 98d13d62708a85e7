#pragma once

#include "database/TableStore.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

class DatabaseConnection;
class SqlRow;
class SqlStatement;

// One row of the table kontakte: a contact the user keeps in the program.
struct OwnContactRecord
{
    qint32 id = 0;
    qint32 folderId = 0; // [group]; 0 when NULL (filed under the root)
    QString salutation;  // title
    QString firstName;
    QString lastName;
    QString companyName;
    QDate birthday;        // invalid when NULL
    QString mobile;        // phone
    QString businessPhone; // telefon
    QString fax;           // telefax
    QString fileAs;
};
Q_DECLARE_TYPEINFO(OwnContactRecord, Q_RELOCATABLE_TYPE);

// The table kontakte. Every method opens nothing itself: the caller has
// (re)opened the connection. Failures come back as nullopt or false with
// lastError(); nothing is shown.
class OwnContactStore : public TableStore
{
public:
    explicit OwnContactStore(DatabaseConnection& connection);

    // Contacts without a folder or in the default folder 1, by last name.
    std::optional<QList<OwnContactRecord>> listUnfiled();
    // Contacts of one folder, by last name.
    std::optional<QList<OwnContactRecord>> listInFolder(qint32 folderId);
    // nullopt with an empty lastError() when there is no such row.
    std::optional<OwnContactRecord> byId(qint32 id);

    // A contact typed in the address dialog; a folder of 1 or less leaves
    // [group] NULL. Gives the new row's ID.
    std::optional<qint32> insert(const OwnContactRecord& contact);
    // A contact copied from the tree into a folder (0 or less: under the
    // root); a missing birthday is stored as the zero date.
    std::optional<qint32> insertCopy(const OwnContactRecord& contact, qint32 folderId);
    bool update(const OwnContactRecord& contact);
    bool remove(qint32 id);
    bool removeInFolder(qint32 folderId);

private:
    static OwnContactRecord fromRow(const SqlRow& row);
    static void bindValues(SqlStatement& statement, const OwnContactRecord& contact, const QDate& birthday);
};

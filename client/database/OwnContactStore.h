#pragma once

#include "database/TableStore.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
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

// One row of kontakte as OwnContactStore::readAll() hands it over: each
// value taken by its position in the statement's column list. Valid while
// the visit runs.
class OwnContactRow
{
public:
    explicit OwnContactRow(const SqlRow& row)
        : m_row(row)
    {
    }

    qint32 id() const;
    // [group]: NULL reads as the default folder 1, whose contacts are shown
    // with the unfiled ones; a value that is no whole number reads as 0,
    // which names no folder (SQLite's [group]=n finds no such row either).
    qint32 folderId() const;
    // Texts are views into the row.
    QStringView salutation() const; // title
    QStringView firstName() const;
    QStringView lastName() const;
    // NULL sorts before every text, the empty one included.
    bool lastNameIsNull() const;
    QStringView companyName() const;
    // Invalid when NULL; an unreadable stored date reads as the zero date.
    QDate birthday() const;
    QStringView mobile() const;        // phone
    QStringView businessPhone() const; // telefon
    QStringView fax() const;           // telefax
    QStringView fileAs() const;

private:
    const SqlRow& m_row;
};

// The table kontakte. Every method opens nothing itself: the caller has
// (re)opened the connection. Failures come back as nullopt or false with
// lastError(); nothing is shown.
class OwnContactStore : public TableStore
{
public:
    explicit OwnContactStore(DatabaseConnection& connection);

    // Which of `count` disjoint parts of the table (split by ID) a read
    // takes, so that the parts can be read on connections of their own at
    // the same time. The default is the whole table.
    struct Share
    {
        int index = 0;
        int count = 1;
    };

    // Every contact of the share in one statement, one row after the other
    // in one row object, in no particular order. False with lastError()
    // when the statement fails; whatever was visited is then to be dropped.
    bool readAll(const std::function<void(const OwnContactRow&)>& visit, Share share);
    bool readAll(const std::function<void(const OwnContactRow&)>& visit) { return readAll(visit, Share()); }
    std::optional<int> count();
    // nullopt with an empty lastError() when there is no such row.
    std::optional<OwnContactRecord> byId(qint32 id);

    // A contact typed in the address dialog; a folder of 1 or less leaves
    // [group] NULL. Gives the new row's ID.
    std::optional<qint32> insert(const OwnContactRecord& contact);
    // Many contacts into one folder (1 or less: [group] NULL) with one
    // prepared statement; the caller holds the transaction. False at the
    // first row that fails.
    bool insertAll(const QList<OwnContactRecord>& contacts, qint32 folderId);
    // A contact copied from the tree into a folder (0 or less: under the
    // root); a missing birthday is stored as the zero date.
    std::optional<qint32> insertCopy(const OwnContactRecord& contact, qint32 folderId);
    // False with rowGone() when the contact is no longer there.
    bool update(const OwnContactRecord& contact);
    bool remove(qint32 id);
    bool removeInFolder(qint32 folderId);

private:
    static OwnContactRecord fromRow(const SqlRow& row);
    static void bindValues(SqlStatement& statement, const OwnContactRecord& contact, const QDate& birthday);
};

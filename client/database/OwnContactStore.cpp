/*
 * Reads and writes the kontakte table of own contacts. readAll streams rows as OwnContactRow views
 * that read by position, following the Column enum, whose order matches its SELECT list. byId
 * instead reads SELECT * by column name through fromRow. Each insert shares one statement text,
 * binds :group only for a real folder and leaves the column NULL otherwise, while bindValues binds
 * the remaining columns the same way for inserts and updates. readAll and count pass a failed
 * statement's error to setError.
 */
#include "database/OwnContactStore.h"

#include "database/SqlRow.h"
#include "database/SqlStatement.h"

using namespace Qt::StringLiterals;

namespace {

// The columns readAll() names, in this order.
enum Column { Id, Folder, Title, FirstName, LastName, CompanyName, Birthday, Phone, Telefon, Telefax, FileAs };

} // namespace

qint32 OwnContactRow::id() const
{
    return m_row.integerAt(Id);
}

// A NULL folder reads as 1, the default folder, which is what an insert without :group leaves
// behind. An integer is returned as it is. Any other stored type, such as text, gives 0.
qint32 OwnContactRow::folderId() const
{
    const QVariant& folder = m_row.valueAt(Folder);
    if (folder.isNull())
        return 1;
    switch (folder.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return SqlRow::integerOf(folder);
    default:
        return 0;
    }
}

QStringView OwnContactRow::salutation() const
{
    return m_row.textViewAt(Title);
}

QStringView OwnContactRow::firstName() const
{
    return m_row.textViewAt(FirstName);
}

QStringView OwnContactRow::lastName() const
{
    return m_row.textViewAt(LastName);
}

bool OwnContactRow::lastNameIsNull() const
{
    return m_row.isNullAt(LastName);
}

QStringView OwnContactRow::companyName() const
{
    return m_row.textViewAt(CompanyName);
}

QDate OwnContactRow::birthday() const
{
    // A NULL birthday gives an invalid QDate.
    return m_row.isNullAt(Birthday) ? QDate() : m_row.dateAt(Birthday);
}

QStringView OwnContactRow::mobile() const
{
    return m_row.textViewAt(Phone);
}

QStringView OwnContactRow::businessPhone() const
{
    return m_row.textViewAt(Telefon);
}

QStringView OwnContactRow::fax() const
{
    return m_row.textViewAt(Telefax);
}

QStringView OwnContactRow::fileAs() const
{
    return m_row.textViewAt(FileAs);
}

OwnContactStore::OwnContactStore(DatabaseConnection& connection)
    : TableStore(connection)
{
}

OwnContactRecord OwnContactStore::fromRow(const SqlRow& row)
{
    OwnContactRecord contact;
    contact.id = row.integer(u"ID");
    contact.folderId = row.integer(u"group");
    contact.salutation = row.text(u"title");
    contact.firstName = row.text(u"firstname");
    contact.lastName = row.text(u"lastname");
    contact.companyName = row.text(u"companyname");
    // An unreadable stored date reads as the zero date; it never stops a read.
    contact.birthday = row.isNull(u"birthday") ? QDate() : row.date(u"birthday");
    contact.mobile = row.text(u"phone");
    contact.businessPhone = row.text(u"telefon");
    contact.fax = row.text(u"telefax");
    contact.fileAs = row.text(u"fileas");
    return contact;
}

void OwnContactStore::bindValues(SqlStatement& statement, const OwnContactRecord& contact, const QDate& birthday)
{
    statement.bind(u"title"_s, contact.salutation);
    statement.bind(u"firstname"_s, contact.firstName);
    statement.bind(u"lastname"_s, contact.lastName);
    statement.bind(u"companyname"_s, contact.companyName);
    statement.bind(u"birthday"_s, birthday);
    statement.bind(u"phone"_s, contact.mobile);
    statement.bind(u"telefon"_s, contact.businessPhone);
    statement.bind(u"telefax"_s, contact.fax);
    statement.bind(u"fileas"_s, contact.fileAs);
}

// With share.count above 1 only the rows whose ID leaves share.index as remainder are read. For
// example count 3 and index 1 read IDs 1, 4, 7 and so on. A count of 0 or 1 reads every row.
// Returns false after setError when the statement fails.
bool OwnContactStore::readAll(const std::function<void(const OwnContactRow&)>& visit, Share share)
{
    QStringList lines {u"SELECT ID, [group], title, firstname, lastname, companyname,"_s,
                       u"birthday, phone, telefon, telefax, fileas"_s, u"FROM kontakte"_s};
    if (share.count > 1)
        lines << u"WHERE ID % :count = :index"_s;
    SqlStatement statement(connection(), lines);
    if (share.count > 1) {
        statement.bind(u"count"_s, share.count);
        statement.bind(u"index"_s, share.index);
    }
    if (statement.selectEach([&visit](const SqlRow& row) { visit(OwnContactRow(row)); }))
        return true;
    setError(statement.lastError());
    return false;
}

std::optional<int> OwnContactStore::count()
{
    SqlStatement statement(connection(), u"SELECT Count(*) FROM kontakte"_s);
    const std::optional<QList<SqlRow>> rows = statement.select();
    if (!rows) {
        setError(statement.lastError());
        return std::nullopt;
    }
    // A result without rows counts as 0.
    return rows->isEmpty() ? 0 : rows->constFirst().integerAt(0);
}

std::optional<OwnContactRecord> OwnContactStore::byId(qint32 id)
{
    // Cleared first, so nullopt with an empty lastError() means only that no row has this ID.
    clearError();
    SqlStatement statement(connection(), QStringList {u"SELECT * FROM kontakte"_s, u"WHERE ID=:ID"_s});
    statement.bind(u"ID"_s, id);
    const std::optional<QList<OwnContactRecord>> found = select<OwnContactRecord>(statement, fromRow);
    if (!found || found->isEmpty())
        return std::nullopt;
    return found->constFirst();
}

namespace {

// A new contact; without a value for :group the column stays NULL, which
// files the contact under the root.
const QStringList& insertLines()
{
    static const QStringList
        lines {u"INSERT INTO kontakte"_s,
               u"([group],title,firstname,lastname,companyname,birthday,phone,telefon,telefax,fileas)"_s,
               u"VALUES ("_s,
               u":group,"_s,
               u":title,"_s,
               u":firstname,"_s,
               u":lastname,"_s,
               u":companyname,"_s,
               u":birthday,"_s,
               u":phone,"_s,
               u":telefon,"_s,
               u":telefax,"_s,
               u":fileas"_s,
               u")"_s};
    return lines;
}

} // namespace

bool OwnContactStore::insertAll(const QList<OwnContactRecord>& contacts, qint32 folderId)
{
    // :group is bound once, before the loop. bindValues sets only the other names, so every
    // contact lands in the same folder. A folderId of 0 or 1 leaves the column NULL. The first
    // failed insert ends the loop, and the rows inserted before it are not removed here.
    SqlStatement statement(connection(), insertLines());
    if (folderId > 1)
        statement.bind(u"group"_s, folderId);
    for (const OwnContactRecord& contact : contacts) {
        bindValues(statement, contact, contact.birthday);
        if (!runInsert(statement))
            return false;
    }
    return true;
}

std::optional<qint32> OwnContactStore::insert(const OwnContactRecord& contact)
{
    SqlStatement statement(connection(), insertLines());
    // Without a value the column stays NULL: shown under the root.
    if (contact.folderId > 1)
        statement.bind(u"group"_s, contact.folderId);
    bindValues(statement, contact, contact.birthday);
    return runInsert(statement);
}

std::optional<qint32> OwnContactStore::insertCopy(const OwnContactRecord& contact, qint32 folderId)
{
    SqlStatement statement(connection(), insertLines());
    // Unlike insert, any folder above 0 is bound, so folder 1 is stored as 1 rather than NULL. A
    // missing birthday is stored as the zero date instead of NULL.
    if (folderId > 0)
        statement.bind(u"group"_s, folderId);
    bindValues(statement, contact, contact.birthday.isValid() ? contact.birthday : SqlRow::zeroDate().date());
    return runInsert(statement);
}

bool OwnContactStore::update(const OwnContactRecord& contact)
{
    // [group] is not set, so an update never moves the contact to another folder.
    SqlStatement statement(connection(),
                           QStringList {u"UPDATE kontakte SET"_s, u"title=:TITLE,"_s, u"firstname=:firstname,"_s,
                                        u"lastname=:lastname,"_s, u"companyname=:companyname,"_s,
                                        u"birthday=:birthday,"_s, u"phone=:phone,"_s, u"telefon=:telefon,"_s,
                                        u"telefax=:telefax,"_s, u"fileas=:fileas"_s, u"WHERE ID=:ID"_s});
    statement.bind(u"ID"_s, contact.id);
    bindValues(statement, contact, contact.birthday);
    return runOnRow(statement);
}

bool OwnContactStore::remove(qint32 id)
{
    SqlStatement statement(connection(), QStringList {u"DELETE FROM kontakte"_s, u"WHERE ID=:ID"_s});
    statement.bind(u"ID"_s, id);
    return run(statement);
}

bool OwnContactStore::removeInFolder(qint32 folderId)
{
    // Matches by equality, so contacts whose [group] is NULL are never deleted here, even for
    // folder 1.
    SqlStatement statement(connection(), QStringList {u"DELETE FROM kontakte"_s, u"WHERE [group]=:ID"_s});
    statement.bind(u"ID"_s, folderId);
    return run(statement);
}

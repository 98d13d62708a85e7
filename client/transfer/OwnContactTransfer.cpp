/*
 * Serves import and export on the database side. Each public method opens the database first and
 * reads through FolderStore or OwnContactStore. Failures go through fail into m_lastError and come
 * back as nullopt or false. check reads the folder's contacts and hands them to
 * ContactImportPlan::check. store repeats that check and inserts the accepted rows within one
 * transaction. A failure message stays in m_lastError until a later one replaces it.
 */
#include "transfer/OwnContactTransfer.h"

#include "contacts/ChangedElsewhere.h"
#include "database/Database.h"
#include "database/FolderStore.h"
#include "transfer/ContactImportPlan.h"

using namespace Qt::StringLiterals;

OwnContactTransfer::OwnContactTransfer(Database& database)
    : m_database(database)
{
}

bool OwnContactTransfer::open()
{
    // fail always returns false, so this is true on success and records the database's error on
    // failure.
    return m_database.open() || fail(m_database.lastError());
}

bool OwnContactTransfer::fail(const QString& error)
{
    m_lastError = error;
    return false;
}

// 0 means no folder has that name, while nullopt means a database failure, so callers must tell
// the two apart. The first match in list order wins.
std::optional<qint32> OwnContactTransfer::folderId(const QString& name)
{
    if (!open())
        return std::nullopt;
    FolderStore folders(m_database.connection());
    const std::optional<QList<FolderRecord>> list = folders.list();
    if (!list) {
        fail(folders.lastError());
        return std::nullopt;
    }
    for (const FolderRecord& folder : *list) {
        if (folder.name.trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return folder.id;
    }
    return 0;
}

std::optional<QList<OwnContactRecord>> OwnContactTransfer::contacts(std::optional<qint32> folderId)
{
    if (!open())
        return std::nullopt;
    return readContacts(folderId);
}

// Does not open the database itself. store calls it inside its transaction, where reopening the
// connection would end it. With a folderId, rows of other folders are passed over; with nullopt,
// every row is kept.
std::optional<QList<OwnContactRecord>> OwnContactTransfer::readContacts(std::optional<qint32> folderId)
{
    OwnContactStore store(m_database.connection());
    QList<OwnContactRecord> found;
    const bool read = store.readAll([&](const OwnContactRow& row) {
        if (folderId && row.folderId() != *folderId)
            return;
        OwnContactRecord contact;
        contact.id = row.id();
        contact.folderId = row.folderId();
        contact.salutation = row.salutation().toString();
        contact.firstName = row.firstName().toString();
        contact.lastName = row.lastName().toString();
        contact.companyName = row.companyName().toString();
        contact.birthday = row.birthday();
        contact.mobile = row.mobile().toString();
        contact.businessPhone = row.businessPhone().toString();
        contact.fax = row.fax().toString();
        contact.fileAs = row.fileAs().toString();
        found << contact;
    });
    if (!read) {
        fail(store.lastError());
        return std::nullopt;
    }
    // The table's own order, so that an export is the same every time.
    std::sort(found.begin(), found.end(),
              [](const OwnContactRecord& a, const OwnContactRecord& b) { return a.id < b.id; });
    return found;
}

// Goes through contacts, which opens the database, unlike the read inside store.
bool OwnContactTransfer::check(ContactImportPlan& plan, qint32 folderId)
{
    const std::optional<QList<OwnContactRecord>> present = contacts(folderId);
    if (!present)
        return false;
    plan.check(*present);
    return true;
}

// The check, the hold on the folder and the inserts all run in one transaction, so the duplicate
// test sees the state the rows are inserted into.
bool OwnContactTransfer::store(ContactImportPlan& plan, qint32 folderId)
{
    if (!open())
        return false;
    OwnContactStore store(m_database.connection());
    QString error;
    // The check inside the transaction (on the open connection: reopening
    // would end it), so that another program cannot add the same contacts
    // between it and the inserts.
    const bool stored = m_database.connection().transaction(
        [&] {
            // Contacts filed into a folder deleted meanwhile would never be
            // shown; holding its row keeps it until they are in.
            if (FolderStore folders(m_database.connection()); folderId > 1 && !folders.hold(folderId)) {
                m_lastError = folders.rowGone() ? ChangedElsewhere::folderGone() : folders.lastError();
                return false;
            }
            const std::optional<QList<OwnContactRecord>> present = readContacts(folderId);
            if (!present)
                return false;
            // This changes the caller's plan. After return its skip reasons are those of this
            // check, even when the insert fails.
            plan.check(*present);
            if (!store.insertAll(plan.accepted(), folderId)) {
                m_lastError = store.lastError();
                return false;
            }
            return true;
        },
        &error);
    // An error set inside the lambda takes precedence. The transaction's own error is used only
    // when none was set.
    if (!stored && m_lastError.isEmpty())
        m_lastError = error;
    return stored;
}

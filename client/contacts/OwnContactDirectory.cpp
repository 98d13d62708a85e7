#include "contacts/OwnContactDirectory.h"

#include "base/Alongside.h"
#include "contacts/OwnContacts.h"
#include "database/Database.h"
#include "database/DatabaseConnection.h"
#include "database/JetTextOrder.h"
#include "database/OwnContactStore.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

namespace {

bool sameName(QStringView stored, QStringView asked)
{
    return stored.trimmed().compare(asked.trimmed(), Qt::CaseInsensitive) == 0;
}

// Puts one folder's contacts in the order of "ORDER BY lastname": NULL
// before every text, then Jet's text order, equal names by ID (the order in
// which SQLite meets them).
void sortByLastName(QList<ContactEntryPtr>& contacts, const std::function<bool(const ContactEntry*)>& isNull,
                    const JetTextOrder& order)
{
    struct Keyed
    {
        bool hasLastName;
        JetTextOrder::Key key;
        qint32 id;
        ContactEntryPtr* entry;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(size_t(contacts.size()));
    for (ContactEntryPtr& entry : contacts)
        keyed.push_back({!isNull(entry.get()), order.key(entry->lastName()), entry->ownContactId, &entry});
    // The keys stay where they are; only pointers to them move.
    std::vector<const Keyed*> sorted;
    sorted.reserve(keyed.size());
    for (const Keyed& k : keyed)
        sorted.push_back(&k);
    std::sort(sorted.begin(), sorted.end(), [](const Keyed* a, const Keyed* b) {
        if (a->hasLastName != b->hasLastName)
            return b->hasLastName;
        if (const int c = a->key.compare(b->key))
            return c < 0;
        return a->id < b->id;
    });
    QList<ContactEntryPtr> ordered;
    ordered.reserve(contacts.size());
    for (const Keyed* k : sorted)
        ordered.append(std::move(*k->entry));
    contacts = std::move(ordered);
}

} // namespace

OwnContactDirectory::OwnContactDirectory(Database& database)
    : m_database(database)
{
}

bool OwnContactDirectory::fail(const QString& error)
{
    m_lastError = error;
    m_unfiled.clear();
    m_folders.clear();
    return false;
}

bool OwnContactDirectory::read(const Progress& progress)
{
    m_lastError.clear();
    m_unfiled.clear();
    m_folders.clear();
    if (!m_database.open()) {
        return fail(m_database.lastError().isEmpty() ? QStringLiteral("Die Datenbank konnte nicht geöffnet werden.")
                                                     : m_database.lastError());
    }
    OwnContactStore contacts(m_database.connection());
    FolderStore folderStore(m_database.connection());

    const std::optional<QList<FolderRecord>> folderRows = folderStore.list();
    if (!folderRows)
        return fail(folderStore.lastError());
    QList<Folder> folders;
    folders.reserve(folderRows->size());
    QHash<qint32, qsizetype> folderAt;
    for (const FolderRecord& record : *folderRows) {
        folderAt.insert(record.id, folders.size());
        folders.append({record, {}});
    }

    int total = 0;
    if (progress) {
        const std::optional<int> counted = contacts.count();
        if (!counted)
            return fail(contacts.lastError());
        total = *counted;
    }

    // Turning rows into contact values costs far more than finding them, so
    // half of the rows are read on a second connection on a thread of its
    // own; without one, the whole table is read here.
    std::atomic<int> read = 0;
    Share shares[2];
    m_database.readAlongside(
        [&](DatabaseConnection* second) {
            if (!second)
                return;
            OwnContactStore store(*second);
            shares[1].ok = readShare(store, {1, 2}, folderAt, read, {}, shares[1]);
            shares[1].error = store.lastError();
            shares[1].read = true;
        },
        [&] {
            // The progress is reported from here, for both halves.
            const auto report = [&] { progress(read.load(std::memory_order_relaxed), std::max(read.load(), total)); };
            shares[0].ok =
                readShare(contacts, {0, 2}, folderAt, read, progress ? report : std::function<void()>(), shares[0]);
            shares[0].error = contacts.lastError();
        });
    if (!shares[1].read) {
        // The second connection could not be opened: the other half here.
        shares[1] = Share();
        shares[1].ok = readShare(contacts, {1, 2}, folderAt, read, {}, shares[1]);
        shares[1].error = contacts.lastError();
    }
    for (const Share& share : shares) {
        if (!share.ok)
            return fail(share.error);
    }
    if (progress)
        progress(read.load(), read.load());

    // Each folder's contacts from both halves, sorted; the folders are
    // shared out between the two threads as well.
    const auto isNull = [&shares](const ContactEntry* entry) {
        return shares[0].nullLastNames.contains(entry) || shares[1].nullLastNames.contains(entry);
    };
    const auto merged = [](QList<ContactEntryPtr>& into, QList<ContactEntryPtr>& more) {
        into.reserve(into.size() + more.size());
        for (ContactEntryPtr& entry : more)
            into.append(std::move(entry));
    };
    merged(shares[0].unfiled, shares[1].unfiled);
    for (qsizetype i = 0; i < folders.size(); ++i) {
        folders[i].contacts = std::move(shares[0].byFolder[size_t(i)]);
        merged(folders[i].contacts, shares[1].byFolder[size_t(i)]);
    }
    // A collator is not to be shared between threads: one each.
    const auto sortFolders = [&](qsizetype from, qsizetype to, const JetTextOrder& order) {
        for (qsizetype i = from; i < to; ++i)
            sortByLastName(folders[i].contacts, isNull, order);
    };
    const qsizetype half = folders.size() / 2;
    runAlongside([&] { sortFolders(0, half, JetTextOrder()); },
                 [&] {
                     const JetTextOrder order;
                     sortByLastName(shares[0].unfiled, isNull, order);
                     sortFolders(half, folders.size(), order);
                 });
    m_unfiled = std::move(shares[0].unfiled);
    m_folders = std::move(folders);
    return true;
}

bool OwnContactDirectory::readShare(OwnContactStore& store, OwnContactStore::Share which,
                                    const QHash<qint32, qsizetype>& folderAt, std::atomic<int>& read,
                                    const std::function<void()>& report, Share& into)
{
    into.byFolder.resize(size_t(folderAt.size()));
    // Each row goes straight into its contact value, filed by folder; rows
    // of a folder that does not exist are not made into entries at all.
    return store.readAll(
        [&](const OwnContactRow& row) {
            read.fetch_add(1, std::memory_order_relaxed);
            if (report)
                report();
            const qint32 folderId = row.folderId();
            QList<ContactEntryPtr>* list = nullptr;
            if (folderId == 1)
                list = &into.unfiled;
            else if (const auto at = folderAt.constFind(folderId); at != folderAt.cend())
                list = &into.byFolder[size_t(*at)];
            if (!list)
                return;
            ContactEntryPtr entry = OwnContacts::entryFromRow(row);
            if (row.lastNameIsNull())
                into.nullLastNames.insert(entry.get());
            list->append(std::move(entry));
        },
        which);
}

int OwnContactDirectory::contactCount() const
{
    qsizetype count = m_unfiled.size();
    for (const Folder& folder : m_folders)
        count += folder.contacts.size();
    return int(count);
}

QList<ContactEntryPtr> OwnContactDirectory::contactsNamed(const QString& name) const
{
    QList<ContactEntryPtr> found;
    const auto collect = [&](const QList<ContactEntryPtr>& contacts) {
        for (const ContactEntryPtr& contact : contacts) {
            if (sameName(contact->fileAs(), name))
                found.append(contact);
        }
    };
    collect(m_unfiled);
    for (const Folder& folder : m_folders)
        collect(folder.contacts);
    return found;
}

const OwnContactDirectory::Folder* OwnContactDirectory::folderNamed(const QString& name) const
{
    for (const Folder& folder : m_folders) {
        if (FolderStore::sameName(folder.record.name, name))
            return &folder;
    }
    return nullptr;
}

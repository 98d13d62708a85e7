#include "contacts/OwnContactDirectory.h"

#include "contacts/OwnContacts.h"
#include "database/Database.h"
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
void sortByLastName(QList<ContactEntryPtr>& contacts, const QSet<const ContactEntry*>& nullLastNames,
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
        keyed.push_back(
            {!nullLastNames.contains(entry.get()), order.key(entry->lastName()), entry->ownContactId, &entry});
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

    // Each row goes straight into its contact value, filed by folder; rows
    // of a folder that does not exist are not made into entries at all.
    QList<ContactEntryPtr> unfiled;
    QSet<const ContactEntry*> nullLastNames;
    int read = 0;
    const bool ok = contacts.readAll([&](const OwnContactRow& row) {
        if (progress) {
            ++read;
            progress(read, std::max(read, total));
        }
        const qint32 folderId = row.folderId();
        QList<ContactEntryPtr>* into = nullptr;
        if (folderId == 1)
            into = &unfiled;
        else if (const auto at = folderAt.constFind(folderId); at != folderAt.cend())
            into = &folders[*at].contacts;
        if (!into)
            return;
        ContactEntryPtr entry = OwnContacts::entryFromRow(row);
        if (row.lastNameIsNull())
            nullLastNames.insert(entry.get());
        into->append(std::move(entry));
    });
    if (!ok)
        return fail(contacts.lastError());

    const JetTextOrder order;
    sortByLastName(unfiled, nullLastNames, order);
    for (Folder& folder : folders)
        sortByLastName(folder.contacts, nullLastNames, order);
    m_unfiled = std::move(unfiled);
    m_folders = std::move(folders);
    return true;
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
        if (sameName(folder.record.name, name))
            return &folder;
    }
    return nullptr;
}

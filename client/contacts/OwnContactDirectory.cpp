#include "contacts/OwnContactDirectory.h"

#include "database/Database.h"

namespace {

bool sameName(const QString& stored, const QString& asked)
{
    return stored.trimmed().compare(asked.trimmed(), Qt::CaseInsensitive) == 0;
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

bool OwnContactDirectory::read()
{
    m_lastError.clear();
    m_unfiled.clear();
    m_folders.clear();
    if (!m_database.open()) {
        return fail(m_database.lastError().isEmpty() ? QStringLiteral("Die Datenbank konnte nicht geöffnet werden.")
                                                     : m_database.lastError());
    }
    OwnContactStore contacts(m_database.connection());
    FolderStore folders(m_database.connection());

    std::optional<QList<OwnContactRecord>> unfiled = contacts.listUnfiled();
    if (!unfiled)
        return fail(contacts.lastError());
    const std::optional<QList<FolderRecord>> folderRows = folders.list();
    if (!folderRows)
        return fail(folders.lastError());

    QList<Folder> read;
    read.reserve(folderRows->size());
    for (const FolderRecord& record : *folderRows) {
        std::optional<QList<OwnContactRecord>> inFolder = contacts.listInFolder(record.id);
        if (!inFolder)
            return fail(contacts.lastError());
        read.append({record, std::move(*inFolder)});
    }
    m_unfiled = std::move(*unfiled);
    m_folders = std::move(read);
    return true;
}

int OwnContactDirectory::contactCount() const
{
    qsizetype count = m_unfiled.size();
    for (const Folder& folder : m_folders)
        count += folder.contacts.size();
    return int(count);
}

QList<OwnContactRecord> OwnContactDirectory::contactsNamed(const QString& name) const
{
    QList<OwnContactRecord> found;
    const auto collect = [&](const QList<OwnContactRecord>& contacts) {
        for (const OwnContactRecord& contact : contacts) {
            if (sameName(contact.fileAs, name))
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

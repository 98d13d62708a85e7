#include "contacts/OwnContacts.h"

#include "base/NumberRules.h"
#include "contacts/ContactTreeModel.h"
#include "contacts/OwnContactDirectory.h"
#include "database/Database.h"

#include <QLoggingCategory>

using namespace Qt::StringLiterals;

namespace {

Q_LOGGING_CATEGORY(lc, "tavrin.contacts.own", QtCriticalMsg)

const QString kRootName = u"eigene Kontaktdaten"_s;

int progressStep(int total)
{
    if (total > 500)
        return 10;
    if (total > 200)
        return 5;
    return 2;
}

} // namespace

OwnContacts::OwnContacts(Database& database, ContactTreeModel& tree)
    : m_database(database)
    , m_tree(tree)
    , m_contacts(database.connection())
    , m_folders(database.connection())
{
}

bool OwnContacts::fail(const QString& error)
{
    m_lastError = error;
    return false;
}

bool OwnContacts::open()
{
    if (m_database.open())
        return true;
    return fail(m_database.lastError().isEmpty() ? u"Die Datenbank konnte nicht geöffnet werden."_s
                                                 : m_database.lastError());
}

void OwnContacts::reportRow(int row, int total)
{
    if (m_mode == OwnContactsReadMode::Startup) {
        if (m_progress.setBar)
            m_progress.setBar(row, total);
    } else if (m_progress.setStatus) {
        const int percent = static_cast<int>(static_cast<qint64>(row) * 100 / total);
        m_progress.setStatus(QString::number(percent) + u"% eingelesen"_s);
    }
    if (m_progress.processEvents)
        m_progress.processEvents();
}

void OwnContacts::appendEntries(const QList<OwnContactRecord>& rows, QList<ContactEntryPtr>& into)
{
    const int total = static_cast<int>(rows.size());
    const int step = progressStep(total);
    into.reserve(into.size() + total);
    for (int row = 1; row <= total; ++row) {
        if (row % step == 0)
            reportRow(row, total);
        ContactEntryPtr entry = entryFromRecord(rows.at(row - 1));
        entry->entryId = m_tree.nextEntryId();
        into.append(std::move(entry));
    }
}

OwnContactsReadResult OwnContacts::read(OwnContactsReadMode mode, bool expand)
{
    OwnContactsReadResult result;
    if (m_reading) {
        // A rebuild asked for while a read lets window messages run: the
        // running read already shows the current rows.
        result.error = u"Die eigenen Kontakte werden gerade eingelesen."_s;
        return result;
    }
    m_reading = true;
    m_mode = mode;
    m_lastError.clear();

    if (mode == OwnContactsReadMode::Startup) {
        if (m_progress.setBar)
            m_progress.setBar(0, 100);
    } else if (m_progress.setStatus) {
        m_progress.setStatus(u"Synchronisiere Einträge"_s);
    }

    // Whatever was shown before goes, also when the read fails below.
    m_tree.removeSourceRoot(ContactSource::OwnContacts);

    auto root = std::make_shared<ContactEntry>();
    root->folderName = kRootName;
    root->source = ContactSource::OwnContacts;
    root->isFolder = true;

    // Every row first, so that a failing statement leaves the tree without
    // the own contacts rather than with half of them.
    OwnContactDirectory directory(m_database);
    const bool ok = directory.read() || fail(directory.lastError());

    QList<ContactEntryPtr> rootContacts;
    std::vector<FolderRows> folders;
    if (ok) {
        appendEntries(directory.unfiled(), rootContacts);
        for (const OwnContactDirectory::Folder& row : directory.folders()) {
            FolderRows folder;
            folder.folder = std::make_shared<ContactEntry>();
            folder.folder->folderName = row.record.name;
            folder.folder->folderId = row.record.id;
            folder.folder->source = ContactSource::OwnContacts;
            folder.folder->isFolder = true;
            folder.folder->entryId = m_tree.nextEntryId();
            if (mode == OwnContactsReadMode::Startup) {
                if (m_progress.setDetail)
                    m_progress.setDetail(u"Eigene Kontaktdaten ["_s + row.record.name + u"]"_s);
                if (m_progress.processEvents)
                    m_progress.processEvents();
            }
            appendEntries(row.contacts, folder.contacts);
            folders.push_back(std::move(folder));
        }
    }

    if (ok) {
        // The root and every folder name how many contacts they hold.
        ContactNode* rootNode = m_tree.addSourceRoot(root, FolderCount::Shown);
        m_tree.addContacts(rootNode, rootContacts);
        for (FolderRows& rows : folders) {
            ContactNode* folderNode = m_tree.addFolder(rootNode, rows.folder, FolderCount::Shown);
            m_tree.addContacts(folderNode, rows.contacts);
        }
        m_tree.recountFolders();
        m_tree.sortChildren(rootNode, Qt::AscendingOrder);
        if (expand)
            result.expand = QPersistentModelIndex(m_tree.modelIndex(rootNode));
        result.ok = true;
    } else {
        result.error = m_lastError;
        qCWarning(lc) << "reading the own contacts failed:" << m_lastError;
    }

    if (mode == OwnContactsReadMode::Background && m_progress.setStatus)
        m_progress.setStatus(QString());
    m_reading = false;
    return result;
}

OwnContactsReadResult OwnContacts::rebuild()
{
    m_tree.removeSourceRoot(ContactSource::OwnContacts);
    return read(OwnContactsReadMode::Background, true);
}

bool OwnContacts::removeContact(qint32 id)
{
    m_lastError.clear();
    if (!open())
        return false;
    return m_contacts.remove(id) || fail(m_contacts.lastError());
}

bool OwnContacts::removeFolder(qint32 id)
{
    m_lastError.clear();
    // The first statement alone would empty the default folder while the
    // second keeps it: refuse before anything is deleted.
    if (id <= 1)
        return fail(u"Dieser Ordner kann nicht gelöscht werden."_s);
    if (!open())
        return false;
    QString error;
    const bool done = m_database.connection().transaction(
        [this, id]() {
            if (!m_contacts.removeInFolder(id))
                return fail(m_contacts.lastError());
            return m_folders.remove(id) || fail(m_folders.lastError());
        },
        &error);
    if (!done && m_lastError.isEmpty())
        m_lastError = error;
    return done;
}

bool OwnContacts::importContact(const ContactEntry& entry, qint32 folder)
{
    m_lastError.clear();
    if (!open())
        return false;
    return m_contacts.insertCopy(recordFromEntry(entry), folder).has_value() || fail(m_contacts.lastError());
}

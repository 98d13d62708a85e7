#include "contacts/OwnContacts.h"

#include "base/NumberRules.h"
#include "contacts/ContactTreeModel.h"
#include "contacts/OwnContactDirectory.h"
#include "contacts/OwnContactSave.h"
#include "database/Database.h"

#include <QLoggingCategory>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

Q_LOGGING_CATEGORY(lc, "tavrin.contacts.own", QtCriticalMsg)

const QString kRootName = u"eigene Kontaktdaten"_s;
constexpr int kRowsPerClockLook = 16;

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

void OwnContacts::reportRows(int read, int total)
{
    if (m_mode == OwnContactsReadMode::Startup) {
        if (m_progress.setBar)
            m_progress.setBar(read, total);
    } else if (m_progress.setStatus) {
        const int percent = total > 0 ? static_cast<int>(static_cast<qint64>(read) * 100 / total) : 100;
        m_progress.setStatus(QString::number(percent) + u"% eingelesen"_s);
    }
}

void OwnContacts::letEventsRun()
{
    if (m_progress.processEvents)
        m_progress.processEvents();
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

    ProgressPace pace(kProgressIntervalMs, m_progress.clock);
    if (mode == OwnContactsReadMode::Startup) {
        if (m_progress.setBar)
            m_progress.setBar(0, 100);
    } else if (m_progress.setStatus) {
        m_progress.setStatus(u"Synchronisiere Einträge"_s);
    }

    // Whatever was shown before goes, also when the read fails below.
    m_tree.removeSourceRoot(ContactSource::OwnContacts);

    // Every row first, so that a failing statement leaves the tree without
    // the own contacts rather than with half of them. The rows are counted
    // while the statement runs; window messages wait until it is done.
    // The clock is looked at every few rows only: a row takes microseconds.
    OwnContactDirectory directory(m_database);
    // Both halves of the table count the rows read: the last row may be
    // counted before the directory says it is done, and is shown once.
    int calls = 0;
    int shown = -1;
    const auto showRows = [this, &pace, &calls, &shown](int read, int total) {
        if (read == shown)
            return;
        if (read == total || (++calls % kRowsPerClockLook == 0 && pace.due())) {
            reportRows(read, std::max(read, total));
            shown = read;
        }
    };
    const bool ok = directory.read(showRows) || fail(directory.lastError());

    if (ok) {
        if (pace.due())
            letEventsRun();
        // Entry numbers in tree order: the root's contacts, then each folder
        // followed by its contacts.
        for (const ContactEntryPtr& entry : directory.unfiled())
            entry->entryId = m_tree.nextEntryId();
        std::vector<ContactEntryPtr> folders;
        folders.reserve(size_t(directory.folders().size()));
        for (const OwnContactDirectory::Folder& row : directory.folders()) {
            auto folder = std::make_shared<ContactEntry>();
            folder->setFolderName(row.record.name);
            folder->folderId = row.record.id;
            folder->source = ContactSource::OwnContacts;
            folder->isFolder = true;
            folder->entryId = m_tree.nextEntryId();
            for (const ContactEntryPtr& entry : row.contacts)
                entry->entryId = m_tree.nextEntryId();
            folders.push_back(std::move(folder));
            if (pace.due()) {
                if (mode == OwnContactsReadMode::Startup && m_progress.setDetail)
                    m_progress.setDetail(u"Eigene Kontaktdaten ["_s + row.record.name + u"]"_s);
                letEventsRun();
            }
        }

        auto root = std::make_shared<ContactEntry>();
        root->setFolderName(kRootName);
        root->source = ContactSource::OwnContacts;
        root->isFolder = true;
        // The root and every folder name how many contacts they hold.
        // Handed over, not shared: the tree need not look for them.
        ContactNode* rootNode = m_tree.addSourceRoot(std::move(root), FolderCount::Shown);
        m_tree.addContacts(rootNode, directory.unfiled());
        for (qsizetype i = 0; i < directory.folders().size(); ++i) {
            ContactNode* folderNode = m_tree.addFolder(rootNode, std::move(folders[size_t(i)]), FolderCount::Shown);
            m_tree.addContacts(folderNode, directory.folders().at(i).contacts);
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
            // A contact being filed into the folder at another workstation
            // lands first or waits; none is left behind without its folder.
            if (!m_folders.hold(id) && !m_folders.rowGone())
                return fail(m_folders.lastError());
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
    m_folderGone = false;
    if (!open())
        return false;
    OwnContactSaveResult result;
    const bool stored = OwnContactSave::insertIntoFolder(
        m_database.connection(), folder,
        [&](QString& why) {
            if (m_contacts.insertCopy(recordFromEntry(entry), folder))
                return true;
            why = m_contacts.lastError();
            return false;
        },
        result);
    m_folderGone = result.status == OwnContactSaveResult::FolderGone;
    return stored || fail(result.message);
}

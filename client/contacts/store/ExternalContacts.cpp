/*
 * Reads the external store's folder tree into plain rows first and only then swaps the tree
 * model's source root for a freshly built one. `read` opens the store, `readFolder` walks each
 * store folder recursively, collecting contacts and keeping only branches that yield any, and
 * `addToTree` inserts the kept rows into the model. Progress goes through optional callbacks,
 * throttled by `m_sinceReport`, which `startFolder` restarts for each folder. `m_mode` must be set
 * before any folder is read, because the progress helpers branch on it.
 */
#include "contacts/store/ExternalContacts.h"

#include "contacts/ContactTreeModel.h"

using namespace Qt::StringLiterals;

namespace {

// How often the progress shows, at most.
constexpr qint64 kReportEveryMs = 50;
// What a release before this one kept of a folder's name.
constexpr qsizetype kOldNameLength = 60;

// Builds the entry for a folder row, marked as a folder of the external source; it serves for
// every store folder and for the source root itself.
ContactEntryPtr folderEntry(const QString& name)
{
    auto entry = std::make_shared<ContactEntry>();
    entry->setFolderName(name);
    entry->isFolder = true;
    entry->source = ContactSource::Outlook;
    return entry;
}

} // namespace

ExternalContacts::ExternalContacts(ContactTreeModel& tree, ExternalStore store, CardReader reader)
    : m_tree(tree)
    , m_store(std::move(store))
    , m_reader(std::move(reader))
{
}

// An empty choice means every folder. The prefix rule applies only to a chosen name of exactly 60
// characters against a longer folder name: a 60-character choice matches a 75-character name that
// starts with it, but a 59-character choice matches only exactly.
bool ExternalContacts::isChosen(const QString& folderName, const QStringList& chosenFolders)
{
    if (chosenFolders.isEmpty())
        return true;
    for (const QString& chosen : chosenFolders) {
        if (chosen == folderName)
            return true;
        if (chosen.size() == kOldNameLength && folderName.size() > kOldNameLength && folderName.startsWith(chosen))
            return true;
    }
    return false;
}

void ExternalContacts::processEvents()
{
    if (m_progress.processEvents)
        m_progress.processEvents();
}

void ExternalContacts::startFolder(const QString& name, bool holdsContacts)
{
    // At startup the bar is reset to 0..100 per folder and the detail line names the folder only
    // when it has card files; in background mode only the status line is set.
    if (m_mode == OwnContactsReadMode::Startup) {
        if (m_progress.setBar)
            m_progress.setBar(0, 100);
        if (m_progress.setDetail)
            m_progress.setDetail(holdsContacts ? u"MS Outlook ["_s + name + u"]"_s : QString());
        processEvents();
    } else if (m_progress.setStatus) {
        m_progress.setStatus(u"Synchronisiere Einträge"_s);
    }
    // Restarting here means a folder's first items are reported only once 50 ms have passed,
    // unless the folder has a single item.
    m_sinceReport.start();
}

void ExternalContacts::reportItem(int item, int total)
{
    // The last item always reports, so the bar or percentage ends at its full value; earlier items
    // report at most once per 50 ms.
    if (item < total && m_sinceReport.elapsed() < kReportEveryMs)
        return;
    m_sinceReport.start();
    if (m_mode == OwnContactsReadMode::Startup) {
        if (m_progress.setBar)
            m_progress.setBar(item, total);
    } else if (m_progress.setStatus) {
        // The product is taken in 64 bits so that item times 100 cannot overflow; total is at
        // least 1 here. Example: item 37 of 200 gives "18% eingelesen".
        m_progress.setStatus(QString::number(qint64(item) * 100 / total) + u"% eingelesen"_s);
    }
    processEvents();
}

// Returns how many contacts this folder and everything below it yielded, filling `into` with the
// rows to add. A caller keeps the rows only when the count is above zero.
int ExternalContacts::readFolder(const StoreFolder& folder, FolderRows& into, const QStringList& chosenFolders)
{
    const QString name = folder.name();
    // The folder is listed once: its card files say whether it holds contacts.
    const std::optional<QStringList> files = folder.itemFiles();
    startFolder(name, files && !files->isEmpty());

    into.folder = folderEntry(name);
    int result = 0;
    // A readable folder that is empty or not chosen reads no contacts of its own but is still
    // walked, so a chosen subfolder can keep it in the tree.
    if (!files) {
        into.folder->setFolderName(QString(name + u" (nicht angemeldet)"_s));
    } else if (!files->isEmpty() && isChosen(name, chosenFolders)) {
        const int total = int(files->size());
        for (int item = 1; item <= total; ++item) {
            reportItem(item, total);
            for (ContactEntryPtr& entry : m_reader(files->at(item - 1))) {
                // Contacts take their ids from the tree as they are read; folder ids are assigned
                // only in `addToTree`, for folders that are kept.
                entry->entryId = m_tree.nextEntryId();
                into.contacts.append(std::move(entry));
            }
        }
        result = int(into.contacts.size());
    }

    const std::optional<QList<StoreFolder>> subfolders = folder.subfolders();
    if (!subfolders)
        return 0; // the folder goes, with what it read
    for (const StoreFolder& subfolder : *subfolders) {
        FolderRows rows;
        // A subfolder's rows are kept only when it, or a folder below it, yielded at least one
        // contact.
        if (const int below = readFolder(subfolder, rows, chosenFolders); below > 0) {
            result += below;
            into.subfolders.push_back(std::move(rows));
        }
    }
    // Runs at every level of the recursion, so the status line is cleared after each folder in
    // background mode.
    if (m_mode == OwnContactsReadMode::Background && m_progress.setStatus)
        m_progress.setStatus(QString());
    return result;
}

// Adds a folder node with its visible count, then its contacts, then its subfolders recursively,
// and sorts the node's children only after all of them are in.
void ExternalContacts::addToTree(ContactNode* parent, FolderRows& rows)
{
    rows.folder->entryId = m_tree.nextEntryId();
    ContactNode* node = m_tree.addFolder(parent, rows.folder, FolderCount::Shown);
    m_tree.addContacts(node, rows.contacts);
    for (FolderRows& subfolder : rows.subfolders)
        addToTree(node, subfolder);
    m_tree.sortChildren(node, Qt::AscendingOrder);
}

bool ExternalContacts::read(OwnContactsReadMode mode, const QStringList& chosenFolders, QPersistentModelIndex* expand)
{
    // Set first: `startFolder` and `reportItem` read the mode while the folders are read.
    m_mode = mode;
    const std::optional<QList<StoreFolder>> stores = m_store.open();
    // Returning here leaves the existing source root and its subtree in the model untouched.
    if (!stores)
        return false;

    // Every folder first, then the tree in one go: a view never shows a
    // folder that is taken away again.
    std::vector<FolderRows> read;
    for (const StoreFolder& store : *stores) {
        FolderRows rows;
        if (readFolder(store, rows, chosenFolders) > 0)
            read.push_back(std::move(rows));
    }

    // The old subtree goes only after every folder has been read, so a view sees the old tree
    // until the new one replaces it.
    m_tree.removeSourceRoot(ContactSource::Outlook);
    ContactNode* root = m_tree.addSourceRoot(folderEntry(u"Outlook"_s), FolderCount::Hidden);
    for (FolderRows& rows : read)
        addToTree(root, rows);
    // Counts are recomputed once, after every folder and contact is in place.
    m_tree.recountFolders();
    if (expand)
        *expand = QPersistentModelIndex(m_tree.modelIndex(root));
    return true;
}

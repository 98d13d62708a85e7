/*
 * Locates the store directory and presents its subdirectories as the stores, each read through
 * `StoreFolder`. `open` checks the directory and logs one line when it is missing or unreadable;
 * `listFolders` builds on it to give the tree of folder names offered for choosing, dropping
 * leaves without cards.
 */
#include "contacts/store/ExternalStore.h"

#include "base/AppPaths.h"
#include "base/KonfigIni.h"

#include <QFileInfo>

ExternalStore::ExternalStore(QString storesDir, LogSink log)
    : m_storesDir(std::move(storesDir))
    , m_log(std::move(log))
{
}

QString ExternalStore::storesDir(const KonfigIni& konfig, const AppPaths& paths)
{
    // A value of only blanks counts as unset and falls back to the user's data folder.
    if (!konfig.contactStores.trimmed().isEmpty())
        return konfig.contactStores.trimmed();
    return paths.userDataDir + QStringLiteral("/Tavrin/contacts");
}

std::optional<QList<StoreFolder>> ExternalStore::open() const
{
    const QFileInfo info(m_storesDir);
    QString problem;
    // A missing directory and one that cannot be listed give different log messages; both end in
    // nullopt.
    if (!info.exists())
        problem = QStringLiteral("Ordner %1 nicht gefunden").arg(m_storesDir);
    else if (!info.isDir() || !info.isReadable() || !info.isExecutable())
        problem = QStringLiteral("Ordner %1 nicht lesbar").arg(m_storesDir);
    if (!problem.isEmpty()) {
        if (m_log)
            m_log(QStringLiteral("Outlook OLE Object nicht gefunden! ") + problem);
        return std::nullopt;
    }
    // The root's subdirectories are the stores; this is nullopt if the root stops being readable
    // after the checks above.
    return StoreFolder(m_storesDir).subfolders();
}

// `kept` tells the caller whether to list this folder. A folder without subfolders is kept only if
// it holds card files; an unreadable one has neither subfolders nor a known content, so
// `value_or(false)` drops it.
ContactStoreFolder ExternalStore::listFolder(const StoreFolder& folder, bool& kept) const
{
    ContactStoreFolder listed {folder.name(), {}};
    const std::optional<QList<StoreFolder>> subfolders = folder.subfolders();
    if (subfolders && !subfolders->isEmpty()) {
        // A folder with subfolders stays, whatever they hold.
        kept = true;
        for (const StoreFolder& subfolder : *subfolders) {
            bool subfolderKept = false;
            ContactStoreFolder child = listFolder(subfolder, subfolderKept);
            if (subfolderKept)
                listed.subfolders.append(std::move(child));
        }
        return listed;
    }
    kept = folder.holdsContacts().value_or(false);
    return listed;
}

std::optional<QList<ContactStoreFolder>> ExternalStore::listFolders() const
{
    const std::optional<QList<StoreFolder>> stores = open();
    if (!stores)
        return std::nullopt;
    QList<ContactStoreFolder> listed;
    for (const StoreFolder& store : *stores) {
        bool kept = false;
        ContactStoreFolder folder = listFolder(store, kept);
        if (kept)
            listed.append(std::move(folder));
    }
    return listed;
}

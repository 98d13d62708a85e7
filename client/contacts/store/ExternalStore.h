#pragma once

#include "base/LogSink.h"
#include "contacts/store/StoreFolder.h"
#include "settings/ContactFolderSelection.h"

#include <QList>
#include <QString>

#include <optional>

struct AppPaths;
struct KonfigIni;

// The external contact store: a folder whose subfolders are the stores
// (one per account or server), each a tree of address-book folders.
class ExternalStore
{
public:
    ExternalStore(QString storesDir, LogSink log);

    // konfig.ini's [contacts] stores, else the folder under the user's data
    // folder.
    static QString storesDir(const KonfigIni& konfig, const AppPaths& paths);

    const QString& storesDir() const { return m_storesDir; }

    // The stores, by name; nullopt (and one log line) when the folder
    // cannot be opened.
    std::optional<QList<StoreFolder>> open() const;

    // Every folder that holds contacts, or has subfolders, for choosing
    // which are read; nullopt when the store cannot be opened.
    std::optional<QList<ContactStoreFolder>> listFolders() const;

private:
    ContactStoreFolder listFolder(const StoreFolder& folder, bool& kept) const;

    QString m_storesDir;
    LogSink m_log;
};

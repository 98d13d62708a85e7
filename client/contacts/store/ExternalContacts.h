#pragma once

#include "contacts/ContactEntry.h"
#include "contacts/OwnContacts.h"
#include "contacts/store/ExternalStore.h"

#include <QElapsedTimer>
#include <QPersistentModelIndex>
#include <QStringList>

#include <functional>

class ContactTreeModel;
struct ContactNode;

// The contacts of the external store under the tree's root "Outlook", with
// the store's folder structure below it: the chosen folders (every contact
// folder when none is chosen) are read; a folder that holds no contact,
// not even below it, leaves no trace. Nothing is written to the store.
class ExternalContacts
{
public:
    // The contacts of one card file, in the order of its cards; a file that
    // cannot be read gives none.
    using CardReader = std::function<QList<ContactEntryPtr>(const QString& filePath)>;

    ExternalContacts(ContactTreeModel& tree, ExternalStore store, CardReader reader);

    void setProgress(OwnContactsProgress progress) { m_progress = std::move(progress); }

    // Builds the "Outlook" subtree. False, with nothing added, when the
    // store cannot be opened. `expand` is the new root, for the view.
    bool read(OwnContactsReadMode mode, const QStringList& chosenFolders, QPersistentModelIndex* expand = nullptr);

    // Whether a folder's name is one of the chosen ones. A name kept by an
    // older release was cut to 60 characters: it matches by its start.
    static bool isChosen(const QString& folderName, const QStringList& chosenFolders);

private:
    struct FolderRows
    {
        ContactEntryPtr folder;
        QList<ContactEntryPtr> contacts;
        std::vector<FolderRows> subfolders;
    };

    int readFolder(const StoreFolder& folder, FolderRows& into, const QStringList& chosenFolders);
    void addToTree(ContactNode* parent, FolderRows& rows);
    void startFolder(const QString& name, bool holdsContacts);
    void reportItem(int item, int total);
    void processEvents();

    ContactTreeModel& m_tree;
    ExternalStore m_store;
    CardReader m_reader;
    OwnContactsProgress m_progress;
    OwnContactsReadMode m_mode = OwnContactsReadMode::Background;
    QElapsedTimer m_sinceReport;
};

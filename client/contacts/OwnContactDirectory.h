#pragma once

#include "contacts/ContactEntry.h"
#include "database/FolderStore.h"
#include "database/OwnContactStore.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <atomic>
#include <functional>
#include <vector>

class Database;

// The own contacts and their folders as stored, read in one go into contact
// values and without a contact tree: the window builds its tree from it,
// the command line finds contacts and folders by name in it.
//
// Every folder's contacts come by last name in Jet's text order (German,
// without regard to case; NULL first, equal names by ID), as a statement
// ordered by lastname gives them. One statement reads every contact; they
// are sorted in memory by collation keys, which costs a fraction of sorting
// each folder in SQLite through the collation.
class OwnContactDirectory
{
public:
    struct Folder
    {
        FolderRecord record;
        QList<ContactEntryPtr> contacts;
    };

    // Called for every contact row read, with the rows read so far and all
    // rows of the table; the caller decides how often to show it.
    using Progress = std::function<void(int read, int total)>;

    explicit OwnContactDirectory(Database& database);

    // All rows or none: false with lastError() when the database cannot be
    // opened or a statement fails. Entries get no entry ID.
    bool read(const Progress& progress = {});

    // Contacts without a folder (or in the default folder), by last name.
    const QList<ContactEntryPtr>& unfiled() const { return m_unfiled; }
    // The other folders by name, each with its contacts by last name.
    // Contacts filed in a folder that does not exist are in none of them.
    const QList<Folder>& folders() const { return m_folders; }
    int contactCount() const;

    // The contacts whose display name is `name`, letter case and blanks at
    // either end ignored, in the order the tree shows them.
    QList<ContactEntryPtr> contactsNamed(const QString& name) const;
    // The folder of that name (same comparison); null when there is none.
    const Folder* folderNamed(const QString& name) const;

    const QString& lastError() const { return m_lastError; }

private:
    // The contacts of one part of the table, filed by folder.
    struct Share
    {
        QList<ContactEntryPtr> unfiled;
        std::vector<QList<ContactEntryPtr>> byFolder; // as the folders' positions
        QSet<const ContactEntry*> nullLastNames;
        bool read = false; // the part had a connection to be read on
        bool ok = false;
        QString error;
    };

    bool fail(const QString& error);
    static bool readShare(OwnContactStore& store, OwnContactStore::Share which,
                          const QHash<qint32, qsizetype>& folderAt, std::atomic<int>& read,
                          const std::function<void()>& report, Share& into);

    Database& m_database;
    QList<ContactEntryPtr> m_unfiled;
    QList<Folder> m_folders;
    QString m_lastError;
};

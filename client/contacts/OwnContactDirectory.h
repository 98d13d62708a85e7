#pragma once

#include "contacts/ContactEntry.h"
#include "database/FolderStore.h"
#include "database/OwnContactStore.h"

#include <QList>
#include <QString>

class Database;

// The own contacts and their folders as stored, read in one go and without
// a contact tree: the window builds its tree from it, the command line
// finds contacts and folders by name in it.
class OwnContactDirectory
{
public:
    struct Folder
    {
        FolderRecord record;
        QList<OwnContactRecord> contacts;
    };

    explicit OwnContactDirectory(Database& database);

    // All rows or none: false with lastError() when the database cannot be
    // opened or a statement fails.
    bool read();

    // Contacts without a folder (or in the default folder), by last name.
    const QList<OwnContactRecord>& unfiled() const { return m_unfiled; }
    // The other folders by name, each with its contacts by last name.
    const QList<Folder>& folders() const { return m_folders; }
    int contactCount() const;

    // The contacts whose display name is `name`, letter case and blanks at
    // either end ignored, in the order the tree shows them.
    QList<OwnContactRecord> contactsNamed(const QString& name) const;
    // The folder of that name (same comparison); null when there is none.
    const Folder* folderNamed(const QString& name) const;

    const QString& lastError() const { return m_lastError; }

private:
    bool fail(const QString& error);

    Database& m_database;
    QList<OwnContactRecord> m_unfiled;
    QList<Folder> m_folders;
    QString m_lastError;
};

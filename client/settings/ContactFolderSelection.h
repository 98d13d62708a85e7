#pragma once

#include <QStringList>

class SettingsFile;

// The folders of the external contact store that the user chose to read,
// by name, kept in the user's settings as the values "001", "002", … of one
// key. No key means no folder.
class ContactFolderSelection
{
public:
    static QStringList load(const SettingsFile& file);
    // Replaces the stored names in one write; an empty list removes the key.
    static bool save(SettingsFile& file, const QStringList& names);
};

// A folder of the external contact store as the options dialog lists it for
// choosing: only folders that hold contacts, or whose subfolders do.
struct ContactStoreFolder
{
    QString name;
    QList<ContactStoreFolder> subfolders;
};

#pragma once

#include <QStringList>

class Settings;

// Which contact sources the program reads: the own contacts, and the chosen
// folders of the external contact store.
struct ContactSourceChoice
{
    bool ownContacts = true;
    bool external = false;
    QStringList externalFolders;

    static ContactSourceChoice load(const Settings& settings);
    // Stores the folders, the own contacts' switch, and the external
    // store's switch as on exactly when a folder is chosen. False when a
    // write failed.
    bool save(Settings& settings) const;
};

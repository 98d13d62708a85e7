#pragma once

#include "database/OwnContactStore.h"

#include <QString>

#include <functional>

class Database;
class DatabaseConnection;

// What became of storing one own contact.
struct OwnContactSaveResult
{
    enum Status {
        Saved,
        ContactGone, // the contact being edited was deleted meanwhile: nothing written
        FolderGone,  // the folder of a new contact was deleted meanwhile: nothing written
        Failed,      // the database refused: nothing written
    };
    Status status = Failed;
    QString message; // German, for every status but Saved
    qint32 id = 0;   // the contact's ID, for Saved
};

// Stores the contact of the address dialog. Another workstation may have
// deleted the contact or its folder since the dialog was opened; that is
// reported, never written as if nothing happened: an update of no row would
// look saved, and a contact filed into a deleted folder is never shown.
namespace OwnContactSave {

// A new contact (ID 0) into its folder, or the changes of an existing one.
OwnContactSaveResult save(Database& database, const OwnContactRecord& contact);

// Runs `insert` in one transaction after taking the row of `folderId`
// (folders 1 and below are always there), so that the folder cannot be
// deleted before the contact is in it. `result` says what stopped it: the
// database's own text for Failed.
bool insertIntoFolder(DatabaseConnection& connection, qint32 folderId, const std::function<bool(QString&)>& insert,
                      OwnContactSaveResult& result);

} // namespace OwnContactSave

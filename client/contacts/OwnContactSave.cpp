/*
 * Stores one own contact record. One with a nonzero ID is updated, and a row deleted meanwhile is
 * reported as ContactGone. A new one is inserted through insertIntoFolder, which holds the target
 * folder's row and runs the insert inside one transaction. Database failures become a Failed
 * result whose message combines the fixed German sentence with the database's text.
 */
#include "contacts/OwnContactSave.h"

#include "contacts/ChangedElsewhere.h"
#include "contacts/DatabaseErrorText.h"
#include "database/Database.h"
#include "database/FolderStore.h"

using namespace Qt::StringLiterals;

namespace {

const QString kSaveFailed = u"Der Kontakt konnte nicht gespeichert werden."_s;

OwnContactSaveResult failed(const QString& detail)
{
    return {OwnContactSaveResult::Failed, databaseErrorText(kSaveFailed, detail), 0};
}

} // namespace

bool OwnContactSave::insertIntoFolder(DatabaseConnection& connection, qint32 folderId,
                                      const std::function<bool(QString&)>& insert, OwnContactSaveResult& result)
{
    FolderStore folders(connection);
    bool folderGone = false;
    QString why;
    QString detail;
    const bool stored = connection.transaction(
        [&] {
            // Folders 1 and below are not held. For any other folder, a failed hold ends the
            // transaction, and rowGone() separates a deleted folder from a database error.
            if (folderId > 1 && !folders.hold(folderId)) {
                folderGone = folders.rowGone();
                why = folders.lastError();
                return false;
            }
            return insert(why);
        },
        &detail);
    if (stored)
        return true;
    if (folderGone)
        result = {OwnContactSaveResult::FolderGone, ChangedElsewhere::folderGone(), 0};
    else
        result = {OwnContactSaveResult::Failed, why.isEmpty() ? detail : why, 0};
    return false;
}

OwnContactSaveResult OwnContactSave::save(Database& database, const OwnContactRecord& contact)
{
    if (!database.open())
        return failed(database.lastError());
    OwnContactStore contacts(database.connection());
    if (contact.id != 0) {
        if (contacts.update(contact))
            return {OwnContactSaveResult::Saved, {}, contact.id};
        if (contacts.rowGone())
            return {OwnContactSaveResult::ContactGone, ChangedElsewhere::contactGone(), 0};
        return failed(contacts.lastError());
    }
    OwnContactSaveResult result;
    if (!insertIntoFolder(
            database.connection(), contact.folderId,
            [&](QString& why) {
                const std::optional<qint32> id = contacts.insert(contact);
                if (!id) {
                    why = contacts.lastError();
                    return false;
                }
                result = {OwnContactSaveResult::Saved, {}, *id};
                return true;
            },
            result)
        && result.status == OwnContactSaveResult::Failed)
        return failed(result.message);
    return result;
}

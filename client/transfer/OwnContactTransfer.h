#pragma once

#include "database/OwnContactStore.h"

#include <QList>
#include <QString>

#include <optional>

class ContactImportPlan;
class Database;

// The database side of import and export: the folder a name means, the
// contacts of a folder, and storing an import's accepted rows. The caller
// has initialised the database; every method (re)opens it. Failures come
// back as nullopt or false with lastError().
class OwnContactTransfer
{
public:
    // The default folder: its contacts are shown under the root.
    static constexpr qint32 kDefaultFolder = 1;

    explicit OwnContactTransfer(Database& database);

    // The ID of the folder with that name (letter case and outer blanks
    // aside); 0 when there is none.
    std::optional<qint32> folderId(const QString& name);
    // The contacts filed in a folder (the default folder: also the ones
    // without a folder); every own contact when `folderId` is nullopt.
    std::optional<QList<OwnContactRecord>> contacts(std::optional<qint32> folderId);
    // Checks the plan against the folder's contacts, as they are now.
    bool check(ContactImportPlan& plan, qint32 folderId);
    // Checks the plan again and stores its accepted rows in the folder, in
    // one transaction: all of them or, on any failure, none.
    bool store(ContactImportPlan& plan, qint32 folderId);

    const QString& lastError() const { return m_lastError; }

private:
    bool open();
    std::optional<QList<OwnContactRecord>> readContacts(std::optional<qint32> folderId);
    bool fail(const QString& error);

    Database& m_database;
    QString m_lastError;
};

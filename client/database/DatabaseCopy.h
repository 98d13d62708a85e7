#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class DatabaseConnection;

// What a copy wrote and what the target already had.
struct DatabaseCopyResult
{
    struct Count
    {
        int copied = 0;
        int skipped = 0; // already there with the same contents
    };

    Count folders;
    Count contacts;
    // Copied contacts whose folder the source does not have: they went into
    // the default folder.
    int contactsWithoutFolder = 0;
    Count textBlocks;
    Count lists;
    int copiedMembers = 0; // in the copied lists
    // Lists not copied: the target has a list of that name with other members.
    QStringList conflictingLists;
};

// Copies the folders, own contacts, text blocks and saved distribution lists
// of one database into another that may already hold some of them, as an
// office does when it moves from its file to a shared server. The target
// gives every copied row a number of its own; contacts follow their folder
// and members their list there.
//
// Nothing is doubled, so a second run copies nothing: a folder of the same
// name (as the user finds folders) is used as it is; the default folder is
// the target's default folder; a contact, a text block or a list whose
// every value matches a row of the target is skipped (rows alike within the
// source are copied as often as the target has fewer of them). A list whose
// name the target already uses (as lists are found by name) with other
// members is left out and named in the result: the user keeps one list per
// name, and the target's list is not overwritten. Text blocks may share a
// name, so one of the same name and another text is copied.
//
// All or nothing: everything is written in one transaction on the target.
// Both connections are open and their tables current.
class DatabaseCopy
{
public:
    DatabaseCopy(DatabaseConnection& source, DatabaseConnection& target);

    // nullopt with lastError() when a statement failed; the target is then
    // as it was.
    std::optional<DatabaseCopyResult> run();
    const QString& lastError() const { return m_lastError; }

private:
    bool copyFolders();
    bool copyContacts();
    bool copyTextBlocks();
    bool copyLists();
    bool fail(const QString& what, const QString& reason);

    DatabaseConnection& m_source;
    DatabaseConnection& m_target;
    DatabaseCopyResult m_result;
    QHash<qint32, qint32> m_folderIds; // source folder → target folder
    QString m_lastError;
};

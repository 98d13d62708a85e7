#pragma once

#include "base/LogSink.h"
#include "contacts/ContactEntry.h"
#include "database/DistributionListMemberStore.h"
#include "database/DistributionListStore.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Database;
class RecipientListModel;

// What became of storing the recipients as a new distribution list.
struct NewListResult
{
    enum Status {
        Created,
        NothingToStore, // no recipients: nothing is stored, and that is no error
        Refused,        // the name is empty, too long or taken; `message` says which
        Failed,         // the database refused; nothing was stored
    };
    Status status = Failed;
    QString message; // German, for Refused and Failed
    qint32 id = 0;   // the new list's ID, for Created
};

// The saved distribution lists: the summaries the menus offer, the list
// last loaded into the recipient list, and loading, saving, creating and
// deleting them. Every database operation reopens the main connection; every
// change of several rows runs in one transaction, so a failure leaves the
// lists exactly as they were. Nothing is shown here: failures come back as
// false (or a result) with a German lastError() for the caller to show.
class DistributionLists
{
public:
    DistributionLists(Database& database, LogSink log);

    // The lists with at least one member, as last read, in the order the
    // database gave them.
    const QList<DistributionListSummary>& lists() const { return m_lists; }
    std::optional<DistributionListSummary> find(qint32 id) const;

    // The list last loaded into the recipient list; 0 for none.
    qint32 loadedListId() const { return m_loadedId; }
    void forgetLoadedList() { m_loadedId = 0; }

    // "[01]  Kunden  (07 Empfänger)" for the first list.
    static QString menuCaption(int position, const DistributionListSummary& list);
    QStringList menuCaptions() const;
    // The recipient group's caption while a list is loaded.
    static QString loadedCaption(const QString& name);
    // Why a typed name cannot be used (empty or too long), empty when it can.
    static QString nameProblem(const QString& typedName);
    static int maxNameLength();
    static QString duplicateNameText();
    static QString deleteQuestion();

    // Reads the summaries anew. When the database cannot be opened, the old
    // summaries stay and only the log tells (lastError() stays empty).
    bool read();
    // The members of a list as recipient entries (name and mobile number),
    // each with `entryId`.
    std::optional<QList<ContactEntryPtr>> members(qint32 id, qint32 entryId = 0);
    // Replaces the recipients with the list's members and makes it the
    // loaded list. An unknown ID does nothing; a failed read leaves the
    // recipients as they were.
    bool load(qint32 id, RecipientListModel& recipients, qint32 entryId);
    // Stores the recipients, in this order, as the members of the loaded
    // list: all of them or, on a failure, none (the old members stay).
    bool saveIntoLoaded(const QList<ContactEntryPtr>& recipients);
    // Stores the recipients as a new list under the name as typed. The new
    // list does not become the loaded one.
    NewListResult create(const QString& typedName, const QList<ContactEntryPtr>& recipients);
    // Deletes a list with its members; it is no longer the loaded list
    // (nor is any other).
    bool remove(qint32 id);
    // The ID of the list of that name, compared without regard to case; 0
    // when there is none, nullopt on an error.
    std::optional<qint32> idByName(const QString& name);

    const QString& lastError() const { return m_lastError; }

private:
    bool open(const QString& sentence);
    bool fail(const QString& sentence, const QString& detail);
    // Inside a transaction; `why` gets the database's reason on a failure.
    bool insertMembers(qint32 id, const QList<ContactEntryPtr>& recipients, bool newList, QString& why);

    Database& m_database;
    LogSink m_log;
    DistributionListStore m_listStore;
    DistributionListMemberStore m_memberStore;
    QList<DistributionListSummary> m_lists;
    qint32 m_loadedId = 0;
    QString m_lastError;
};

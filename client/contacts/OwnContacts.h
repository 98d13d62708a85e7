#pragma once

#include "base/ProgressPace.h"
#include "contacts/ContactEntry.h"
#include "database/FolderStore.h"
#include "database/OwnContactStore.h"

#include <QList>
#include <QPersistentModelIndex>
#include <QString>

#include <functional>

class ContactTreeModel;
class Database;

// How a read reports its progress: at start-up through the progress window,
// otherwise through the first status bar panel.
enum class OwnContactsReadMode { Startup, Background };

// Where progress goes. Every member may be left empty. The start-up window
// fills setBar/setDetail, the running window setStatus. A read reports at
// its start and end and in between at most every 50 ms of `clock`: the bar
// or the percentage while the rows come in, the folder in the detail line
// while the tree is built. processEvents lets pending window messages run
// at those steps, but only once the statements are done: a handler that
// reopened the database would end a statement under the read.
struct OwnContactsProgress
{
    std::function<void(int position, int maximum)> setBar;
    std::function<void(const QString& text)> setDetail;
    std::function<void(const QString& text)> setStatus;
    std::function<void()> processEvents;
    ProgressPace::Clock clock; // empty: the system's monotonic clock
};

struct OwnContactsReadResult
{
    bool ok = false;
    QString error; // the database's message when ok is false
    // The own-contacts root when the caller asked for it to be expanded;
    // invalid otherwise. The model cannot expand a view itself.
    QPersistentModelIndex expand;
};

// The user's own contacts and folders (tables kontakte and gruppen): reads
// them into the contact tree under "eigene Kontaktdaten" and changes the
// tables. The subtree is a view that every change throws away and reads
// again (rebuild). Main thread only.
class OwnContacts
{
public:
    OwnContacts(Database& database, ContactTreeModel& tree);

    void setProgress(OwnContactsProgress progress) { m_progress = std::move(progress); }

    // Builds the own-contacts subtree from the database, replacing one that
    // is still there. All rows are read before the tree is touched, so a
    // failing statement leaves the tree without the own contacts rather
    // than with half of them.
    OwnContactsReadResult read(OwnContactsReadMode mode, bool expand);
    // Removes the subtree, then a background read that expands the root.
    OwnContactsReadResult rebuild();

    // False with lastError() when the database refused; nothing is shown.
    bool removeContact(qint32 id);
    // Deletes the folder and every contact filed in it, together or not at
    // all. The default folder (1), and anything at or below it, is refused.
    bool removeFolder(qint32 id);
    // Copies a contact entry into the own contacts: under the root for a
    // folder number of 0 or less, else into that folder. The caller rebuilds.
    bool importContact(const ContactEntry& entry, qint32 folder);
    // The last import found its folder deleted meanwhile; lastError() is
    // then the whole sentence for the user, not a database message.
    bool folderWasGone() const { return m_folderGone; }

    const QString& lastError() const { return m_lastError; }
    // A read is under way (it lets window messages run at its steps).
    bool isReading() const { return m_reading; }

    // The birthday of a row: the stored date, as long as its "dd.MM.yyyy"
    // form is ten characters long; "01.01.1900" (the address dialog's
    // untouched date) and the zero date 30.12.1899 are no birthday.
    static QDate birthdayFromText(const QString& text, const QDate& date);
    static QDate birthdayFromRecord(const QDate& date);

    // The one mapping between a row of kontakte and a contact entry.
    static ContactEntryPtr entryFromRow(const OwnContactRow& row);
    static OwnContactRecord recordFromEntry(const ContactEntry& entry);

    // The most a read waits between two progress reports.
    static constexpr qint64 kProgressIntervalMs = 50;

private:
    bool fail(const QString& error);
    bool open();
    void reportRows(int read, int total);
    void letEventsRun();

    Database& m_database;
    ContactTreeModel& m_tree;
    OwnContactStore m_contacts;
    FolderStore m_folders;
    OwnContactsProgress m_progress;
    OwnContactsReadMode m_mode = OwnContactsReadMode::Background;
    bool m_reading = false;
    bool m_folderGone = false;
    QString m_lastError;
};

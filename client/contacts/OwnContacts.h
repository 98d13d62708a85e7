#pragma once

#include "contacts/ContactEntry.h"

#include <QList>
#include <QPersistentModelIndex>
#include <QString>

#include <functional>

class ContactTreeModel;
class StatusPanels;
class TDM1;
class TavrinDatabase;

// How a read reports its progress: at start-up through the progress window,
// otherwise through the first status bar panel.
enum class OwnContactsReadMode { Startup, Background };

// Where progress goes. Every member may be left empty. The start-up window
// fills setBar/setDetail, the running window setStatus; processEvents lets
// pending window messages run at each step.
struct OwnContactsProgress
{
    std::function<void(int position, int maximum)> setBar;
    std::function<void(const QString& text)> setDetail;
    std::function<void(const QString& text)> setStatus;
    std::function<void()> processEvents;

    // Status texts into panel 0 of the main window's status bar.
    static OwnContactsProgress statusPanel(StatusPanels& panels, std::function<void()> processEvents = {});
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
    OwnContacts(TDM1& dm, TavrinDatabase& database, ContactTreeModel& tree);

    void setProgress(OwnContactsProgress progress) { m_progress = std::move(progress); }

    // Builds the own-contacts subtree from the database, replacing one that
    // is still there. All rows are read before the tree is touched, so a
    // failing statement leaves the tree without the own contacts rather
    // than with half of them.
    OwnContactsReadResult ReadOwnContacts(OwnContactsReadMode mode, bool expand);
    // RemoveOwnContactsRoot, then a background read that expands the root.
    OwnContactsReadResult rebuild();

    // False with lastError() when the database refused; nothing is shown.
    bool DeleteOwnContact(qint32 id);
    // Deletes the folder and every contact filed in it, together or not at
    // all. The default folder (1), and anything at or below it, is refused.
    bool DeleteOwnFolder(qint32 id);
    // Copies a contact entry into the own contacts: under the root for a
    // folder number of 0 or less, else into that folder. The caller rebuilds.
    bool ImportContact(const TTreeDataClass& entry, qint32 folder);

    const QString& lastError() const { return m_lastError; }

    // The birthday of a row: the column's date as "dd.MM.yyyy"; anything
    // that is not ten characters long, and "01.01.1900" (the address
    // dialog's untouched date), is no birthday (0).
    static double birthdayFromText(const QString& text, const QDate& date);

private:
    struct FolderRows
    {
        ContactEntry folder;
        QList<ContactEntry> contacts;
    };

    bool fail(const QString& error);
    bool open();
    bool readContacts(const QString& groupIdParameter, qint32 groupId, bool countItems,
                      QList<ContactEntry>& into);
    void reportRow(int row, int total);

    TDM1& m_dm;
    TavrinDatabase& m_database;
    ContactTreeModel& m_tree;
    OwnContactsProgress m_progress;
    OwnContactsReadMode m_mode = OwnContactsReadMode::Background;
    bool m_reading = false;
    QString m_lastError;
};

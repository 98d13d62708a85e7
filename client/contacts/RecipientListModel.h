#pragma once

#include "contacts/ComposeMode.h"
#include "contacts/ContactEntry.h"

#include <QAbstractTableModel>
#include <QCollator>
#include <QList>
#include <QSet>

#include <functional>

// The recipients of the next send job, shown as a flat table of name and
// number. Contacts taken from the contact tree are the tree's own entries;
// the list keeps which of them it took (the recipient mark) and answers the
// tree's question whether a contact is a recipient. Entries made for typed
// numbers or history clicks belong to the list alone and carry no mark.
// Every change of a mark is announced so that the tree can repaint that
// contact.
class RecipientListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { NameColumn = 0, NumberColumn = 1, ColumnCount = 2 };
    // True for a row whose number (in its comparable form) an earlier row
    // already holds; its hint (ToolTipRole) says so.
    enum Role { RepeatedNumberRole = Qt::UserRole + 1 };
    static constexpr int NameColumnWidth = 160;
    static constexpr int NumberColumnWidth = 156;

    // Looks up the first contact of the tree, in tree order, with this ID
    // that is not a recipient yet; null when there is none.
    using Finder = std::function<ContactEntryPtr(int id)>;

    explicit RecipientListModel(QObject* parent = nullptr);

    // The compose mode decides which number of an entry counts. The list
    // only ever holds recipients of one mode, so a change of mode clears a
    // list that is not empty (as the user's clearing does).
    ComposeMode composeMode() const { return m_composeMode; }
    void setComposeMode(ComposeMode composeMode);

    // Whether this entry was taken from the tree and stands in the list.
    bool isRecipient(const ContactEntry& entry) const { return m_taken.contains(&entry); }

    int count() const { return static_cast<int>(m_entries.size()); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    ContactEntryPtr entryAt(int row) const;
    // All entries in display order, for sending and saving.
    const QList<ContactEntryPtr>& entries() const { return m_entries; }
    // The number an entry contributes in the current mode.
    QString numberOf(const ContactEntry& entry) const;
    // Whether an earlier row holds the same number; a send job gives that
    // number each final text once.
    bool repeatsNumber(int row) const;
    static QString repeatedNumberHint() { return QStringLiteral("Nummer bereits in der Liste"); }
    // Keeps the given rows (as at the call) in their order and removes all
    // others, unmarking their entries.
    void keepRows(const QList<int>& rows);

    // Takes contacts collected from the contact tree. Only contacts that are
    // not yet recipients are taken; each is marked as one.
    // Returns how many were added.
    int addContacts(const QList<ContactEntryPtr>& contacts);
    // Adds a typed number under the given name unless the number is already
    // in the list (exact comparison with the number of the current mode).
    bool addTypedNumber(const QString& name, const QString& number);
    // Takes the contact with this entry ID from the tree, when it is not a
    // recipient yet; silent otherwise.
    void addContactById(int entryId, const Finder& finder);
    // Appends an entry as it is, without any check (a loaded distribution
    // list).
    void appendEntry(const ContactEntryPtr& entry);
    // The same for several entries, announced as one change.
    void appendEntries(const QList<ContactEntryPtr>& entries);

    // After the own contacts were read again, recipients that came from the
    // old subtree are pointed at the new entry of the same contact (found by
    // `finder`, null when it is gone), which is then marked as taken. A
    // recipient whose contact is gone, or now has no number for the compose
    // mode, leaves the list: it would be sent to a number nobody keeps any
    // more. Returns how many left.
    int relinkOwnContacts(const std::function<ContactEntryPtr(qint32 ownContactId)>& finder);

    // Removes the first of the selected rows; its entry is no recipient any more.
    void removeFirstSelected(const QList<int>& selectedRows);
    // Removes all selected rows and unmarks their entries.
    void removeRows(const QList<int>& selectedRows);
    // The user's clearing: every entry is unmarked. Emits cleared() even
    // when the list was already empty.
    void clear();
    // Empties the list before contact sources are read again; every entry
    // is unmarked, and the window's state stays as it is (no cleared()).
    void clearForReload();

    // A click on a column header: the same column again reverses the order,
    // another column sorts ascending.
    void sortByColumnHeader(int column);
    // -1 while the list keeps the order of adding.
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

signals:
    // An entry's recipient mark changed; the tree repaints its node.
    void recipientMarkChanged(const ContactEntryPtr& entry);
    // Emitted after every change of the list's content or order.
    void listChanged();
    // The user's clearing ran: the window resets the group caption and
    // forgets the loaded distribution list.
    void cleared();

private:
    bool mayTake(const ContactEntryPtr& entry) const;
    void append(const QList<ContactEntryPtr>& entries);
    // Removes the given rows (any order, duplicates and invalid rows are
    // ignored), unmarks their entries and announces the changes.
    void removeSelected(QList<int> rows);
    void removeAll();
    void announceMarks(const QList<ContactEntryPtr>& changed);
    // Drops marks of entries that no row holds any more, so that no mark
    // outlives its entry.
    void forgetUnheldMarks();
    // The rows' numbers changed: the repeat marks are computed anew when
    // next asked for, and the views ask again.
    void numbersChanged();
    QString sortKey(const ContactEntry& entry, int column) const;

    QList<ContactEntryPtr> m_entries;
    // The tree entries taken into the list; every one is held by a row.
    QSet<const ContactEntry*> m_taken;
    mutable QList<bool> m_repeated; // by row, valid unless m_repeatedStale
    mutable bool m_repeatedStale = true;
    ComposeMode m_composeMode = ComposeMode::Sms;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    QCollator m_collator;
};

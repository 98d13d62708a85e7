/*
 * Keeps the recipients as a two-column table model over shared contact entries, and records in
 * each entry's imageindex whether it stands in the list. Taking from the tree writes
 * imgContactTaken into the entry. Removal writes back the mark the caller chooses, and each entry
 * whose mark really changed is announced through entryMarkChanged once its row is gone. numberOf,
 * data and sortKey all read fax_business in stFAX mode and tel_mobile otherwise. Additions and
 * removals end with listChanged; relinkOwnContacts only swaps entries in place and emits
 * dataChanged instead.
 */
#include "contacts/RecipientList.h"

#include <QLocale>

#include <algorithm>
#include <numeric>
#include <utility>

namespace {

// Only entries marked imgNone or imgContact may be taken; an entry already marked imgContactTaken,
// or carrying any other image index, is refused.
bool isTakeable(qint32 imageindex)
{
    return imageindex == imgNone || imageindex == imgContact;
}

} // namespace

RecipientList::RecipientList(QObject* parent)
    : QAbstractTableModel(parent)
    , m_collator(QLocale(QLocale::German, QLocale::Germany))
{
    // Names sort as a German reader expects: "Ärger" with the A, case ignored.
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
}

// A non-empty list is first emptied through MI_Verteilerlistedelete2Click, which emits cleared()
// and marks every removed entry imgContact; only then does the number column's header change with
// the mode.
void RecipientList::setShowType(ShowType showType)
{
    if (showType == m_showType)
        return;
    if (!m_entries.isEmpty())
        MI_Verteilerlistedelete2Click();
    m_showType = showType;
    emit headerDataChanged(Qt::Horizontal, NumberColumn, NumberColumn);
}

ContactEntry RecipientList::entryAt(int row) const
{
    if (row < 0 || row >= count())
        return {};
    return m_entries.at(row);
}

QString RecipientList::numberOf(const TTreeDataClass& entry) const
{
    return m_showType == stFAX ? entry.fax_business : entry.tel_mobile;
}

bool RecipientList::mayTake(const ContactEntry& entry) const
{
    return entry && !entry->isfolder && isTakeable(entry->imageindex);
}

// Returns how many contacts were appended. Rows are inserted before the marks are announced, so a
// slot reacting to entryMarkChanged already finds the entry in the list. When nothing qualifies,
// no signal is sent. Example: [A, A, a folder] appends A once and returns 1.
int RecipientList::addFromTree(const QList<ContactEntry>& contacts)
{
    QList<ContactEntry> taken;
    for (const ContactEntry& contact : contacts) {
        // The mark is set at once, so a contact handed over twice is taken once.
        if (!mayTake(contact))
            continue;
        contact->imageindex = imgContactTaken;
        taken << contact;
    }
    if (taken.isEmpty())
        return 0;
    append(taken);
    announceMarks(taken);
    emit listChanged();
    return static_cast<int>(taken.size());
}

// The duplicate test is an exact text comparison with numberOf, so the same number written with
// other spacing is still added. The new entry is marked imgNone and stores the number only in the
// field of the current mode.
bool RecipientList::man_import(const QString& contactname, const QString& contactnummer)
{
    for (const ContactEntry& entry : std::as_const(m_entries)) {
        if (numberOf(*entry) == contactnummer)
            return false;
    }
    auto entry = std::make_shared<TTreeDataClass>();
    entry->fileas = contactname;
    entry->fullname = contactname;
    if (m_showType == stFAX)
        entry->fax_business = contactnummer;
    else
        entry->tel_mobile = contactnummer;
    entry->imageindex = imgNone;
    append({entry});
    emit listChanged();
    return true;
}

void RecipientList::search_import(int UniqueID, const Finder& finder)
{
    if (!finder)
        return;
    const ContactEntry contact = finder(UniqueID);
    // The finder promises a takeable contact; a stale answer must still not
    // put an entry in twice.
    if (!contact || contact->ID != UniqueID)
        return;
    addFromTree({contact});
}

// Only rows from dsMDB that are not folders and have a positive mdbcontactID are looked up. A null
// answer, the same object, or an entry already marked taken leaves the row alone, so no two rows
// come to share one entry. The row count never changes.
void RecipientList::relinkOwnContacts(const std::function<ContactEntry(qint32 mdbcontactID)>& finder)
{
    for (int row = 0; row < m_entries.size(); ++row) {
        const ContactEntry& old = m_entries.at(row);
        if (old->sourceID != dsMDB || old->isfolder || old->mdbcontactID <= 0)
            continue;
        const ContactEntry fresh = finder(old->mdbcontactID);
        if (!fresh || fresh == old || fresh->imageindex == imgContactTaken)
            continue;
        fresh->imageindex = imgContactTaken;
        m_entries[row] = fresh;
        emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
        emit entryMarkChanged(fresh);
    }
}

// The entry goes in as it is: no duplicate check and no change of its mark.
void RecipientList::appendEntry(const ContactEntry& entry)
{
    if (!entry)
        return;
    append({entry});
    emit listChanged();
}

// Removes only the lowest valid selected row. Example: selection [5, 2, 9] with six rows drops 9
// as out of range and removes row 2, whose entry is then marked imgContact.
void RecipientList::btnvertClick(const QList<int>& selectedRows)
{
    QList<int> rows;
    for (int row : selectedRows) {
        if (row >= 0 && row < count())
            rows << row;
    }
    if (rows.isEmpty())
        return;
    removeSelected({*std::min_element(rows.cbegin(), rows.cend())}, imgContact);
}

void RecipientList::VT_verteilerDblClick(const QList<int>& selectedRows)
{
    removeSelected(selectedRows, imgContact);
}

void RecipientList::MI_Verteilerlistedelete2Click()
{
    removeAll(imgContact);
    emit cleared();
}

void RecipientList::Verteiler_delete()
{
    removeAll(imgNone);
}

void RecipientList::VT_verteilerHeaderClick(int column)
{
    if (column < 0 || column >= ColumnCount)
        return;
    Qt::SortOrder order = Qt::AscendingOrder;
    if (column == m_sortColumn)
        order = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    sort(column, order);
}

int RecipientList::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

int RecipientList::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant RecipientList::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role != Qt::DisplayRole)
        return {};
    const TTreeDataClass& entry = *m_entries.at(index.row());
    return index.column() == NameColumn ? entry.fileas : numberOf(entry);
}

QVariant RecipientList::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case NameColumn:
        return QStringLiteral("Name");
    case NumberColumn:
        return QStringLiteral("Kontaktnummer");
    default:
        return {};
    }
}

QString RecipientList::sortKey(const TTreeDataClass& entry, int column) const
{
    return column == NameColumn ? entry.fileas : numberOf(entry);
}

// Row numbers are sorted instead of entries, so the old-to-new mapping is known for moving
// persistent indexes. Example: names [C, A, B] ascending give oldRows [1, 2, 0] and newRowOf [2,
// 0, 1], so an index on old row 0 moves to row 2.
void RecipientList::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= ColumnCount)
        return;
    m_sortColumn = column;
    m_sortOrder = order;

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    QList<int> oldRows(m_entries.size());
    std::iota(oldRows.begin(), oldRows.end(), 0);
    // Stable, so equal names keep the order in which they were added.
    std::stable_sort(oldRows.begin(), oldRows.end(), [&](int a, int b) {
        const int cmp = m_collator.compare(sortKey(*m_entries.at(a), column), sortKey(*m_entries.at(b), column));
        return order == Qt::AscendingOrder ? cmp < 0 : cmp > 0;
    });
    QList<ContactEntry> sorted;
    sorted.reserve(m_entries.size());
    QList<int> newRowOf(m_entries.size());
    for (int newRow = 0; newRow < oldRows.size(); ++newRow) {
        sorted << m_entries.at(oldRows.at(newRow));
        newRowOf[oldRows.at(newRow)] = newRow;
    }
    m_entries = std::move(sorted);

    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& index : from)
        to << this->index(newRowOf.at(index.row()), index.column());
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    emit listChanged();
}

// Callers pass at least one entry, so the inserted range first to first+n-1 is never empty.
void RecipientList::append(const QList<ContactEntry>& entries)
{
    const int first = count();
    beginInsertRows({}, first, first + static_cast<int>(entries.size()) - 1);
    m_entries << entries;
    endInsertRows();
}

// Example: rows [4, 1, 4, 7] with five rows become [1, 4]. Row 4 goes first, then row 1, and
// prepending leaves the announcements in ascending row order.
void RecipientList::removeSelected(QList<int> rows, qint32 mark)
{
    rows.erase(std::remove_if(rows.begin(), rows.end(), [this](int row) { return row < 0 || row >= count(); }),
               rows.end());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.isEmpty())
        return;

    QList<ContactEntry> changed;
    // From the bottom up, so the rows still to go keep their numbers.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        const ContactEntry entry = m_entries.at(*it);
        beginRemoveRows({}, *it, *it);
        m_entries.removeAt(*it);
        endRemoveRows();
        if (entry->imageindex != mark) {
            entry->imageindex = mark;
            changed.prepend(entry);
        }
    }
    announceMarks(changed);
    emit listChanged();
}

// An empty list still emits listChanged. Otherwise one reset replaces per-row removals, and marks
// are written only after endResetModel, when no row holds the entries any more.
void RecipientList::removeAll(qint32 mark)
{
    if (m_entries.isEmpty()) {
        emit listChanged();
        return;
    }
    beginResetModel();
    const QList<ContactEntry> removed = std::exchange(m_entries, {});
    endResetModel();

    QList<ContactEntry> changed;
    for (const ContactEntry& entry : removed) {
        if (entry->imageindex != mark) {
            entry->imageindex = mark;
            changed << entry;
        }
    }
    announceMarks(changed);
    emit listChanged();
}

void RecipientList::announceMarks(const QList<ContactEntry>& changed)
{
    for (const ContactEntry& entry : changed)
        emit entryMarkChanged(entry);
}

/*
 * Keeps the recipients as a two-column table model over shared contact entries. The recipient mark
 * is held apart in m_taken, a set of raw pointers to the tree entries the list took. Every
 * insertion, removal, reorder or mode change sets m_repeatedStale; repeatsNumber then rebuilds the
 * per-row repeat flags lazily on the next query, and numbersChanged asks views to fetch the
 * tooltip and repeat roles again. Removals drop pointers from m_taken and announce each entry that
 * really lost its mark through recipientMarkChanged.
 */
#include "contacts/RecipientListModel.h"

#include "base/PhoneNumber.h"

#include <QLocale>
#include <QSet>

#include <algorithm>
#include <numeric>
#include <utility>

RecipientListModel::RecipientListModel(QObject* parent)
    : QAbstractTableModel(parent)
    , m_collator(QLocale(QLocale::German, QLocale::Germany))
{
    // Names sort as a German reader expects: "Ärger" with the A, case ignored.
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
}

// Only a real change acts. A non-empty list is emptied through clear(), which emits cleared() and
// unmarks every taken entry. The flags go stale because numberOf now reads another number.
void RecipientListModel::setComposeMode(ComposeMode composeMode)
{
    if (composeMode == m_composeMode)
        return;
    if (!m_entries.isEmpty())
        clear();
    m_composeMode = composeMode;
    m_repeatedStale = true;
    emit headerDataChanged(Qt::Horizontal, NumberColumn, NumberColumn);
}

ContactEntryPtr RecipientListModel::entryAt(int row) const
{
    if (row < 0 || row >= count())
        return {};
    return m_entries.at(row);
}

QString RecipientListModel::numberOf(const ContactEntry& entry) const
{
    return entry.number(m_composeMode).toString();
}

// When stale, all flags are rebuilt in one pass. The first row with a given comparable number is
// remembered, and each later row with the same form is flagged; rows whose comparable form is
// empty are never flagged. Example: forms X, empty, X, Y give [false, false, true, false].
bool RecipientListModel::repeatsNumber(int row) const
{
    if (row < 0 || row >= count())
        return false;
    if (m_repeatedStale) {
        m_repeated = QList<bool>(m_entries.size(), false);
        QSet<QString> seen;
        seen.reserve(m_entries.size());
        for (qsizetype i = 0; i < m_entries.size(); ++i) {
            const QString number = PhoneNumber::comparable(numberOf(*m_entries.at(i)));
            if (number.isEmpty())
                continue;
            if (seen.contains(number))
                m_repeated[i] = true;
            else
                seen.insert(number);
        }
        m_repeatedStale = false;
    }
    return m_repeated.at(row);
}

// The whole table's tooltip and repeat roles are repainted, since one change can move the flag of
// any row, for example when the first holder of a number is removed.
void RecipientListModel::numbersChanged()
{
    m_repeatedStale = true;
    if (!m_entries.isEmpty())
        emit dataChanged(index(0, 0), index(count() - 1, ColumnCount - 1), {Qt::ToolTipRole, RepeatedNumberRole});
}

// Example: four rows and rows [2, 0, 9] keep rows 0 and 2 and remove 1 and 3; 9 is ignored, and
// the kept rows stay in their relative order.
void RecipientListModel::keepRows(const QList<int>& rows)
{
    QList<bool> kept(m_entries.size(), false);
    for (int row : rows) {
        if (row >= 0 && row < count())
            kept[row] = true;
    }
    QList<int> others;
    for (int row = 0; row < count(); ++row) {
        if (!kept.at(row))
            others << row;
    }
    removeSelected(others);
}

bool RecipientListModel::mayTake(const ContactEntryPtr& entry) const
{
    return entry && !entry->isFolder && !isRecipient(*entry);
}

// Pointers go into m_taken inside the loop, so a contact taken earlier in the same call fails
// mayTake. An input with nothing takeable emits nothing and returns 0.
int RecipientListModel::addContacts(const QList<ContactEntryPtr>& contacts)
{
    QList<ContactEntryPtr> taken;
    for (const ContactEntryPtr& contact : contacts) {
        // The mark is set at once, so a contact handed over twice is taken once.
        if (!mayTake(contact))
            continue;
        m_taken.insert(contact.get());
        taken << contact;
    }
    if (taken.isEmpty())
        return 0;
    append(taken);
    announceMarks(taken);
    emit listChanged();
    return static_cast<int>(taken.size());
}

// The test compares the raw text of numberOf, not the comparable form used for repeat flags, so a
// differently written number is added and may then be flagged as repeated. The entry is not put in
// m_taken, so removing it announces nothing.
bool RecipientListModel::addTypedNumber(const QString& name, const QString& number)
{
    for (const ContactEntryPtr& entry : std::as_const(m_entries)) {
        if (numberOf(*entry) == number)
            return false;
    }
    auto entry = std::make_shared<ContactEntry>();
    entry->setFileAs(name);
    entry->setFullName(name);
    entry->setText(ContactEntry::numberText(m_composeMode), number);
    append({entry});
    emit listChanged();
    return true;
}

void RecipientListModel::addContactById(int entryId, const Finder& finder)
{
    if (!finder)
        return;
    const ContactEntryPtr contact = finder(entryId);
    // The finder promises a takeable contact; a stale answer must still not
    // put an entry in twice.
    if (!contact || contact->entryId != entryId)
        return;
    addContacts({contact});
}

// Row numbers in gone stay valid through the loop because replacement never changes the row count;
// those rows are removed only at the end.
int RecipientListModel::relinkOwnContacts(const std::function<ContactEntryPtr(qint32 ownContactId)>& finder)
{
    QList<int> gone;
    QList<ContactEntryPtr> replaced; // kept alive until their marks are dropped
    for (int row = 0; row < m_entries.size(); ++row) {
        const ContactEntryPtr& old = m_entries.at(row);
        if (old->source != ContactSource::OwnContacts || old->isFolder || old->ownContactId <= 0)
            continue;
        const ContactEntryPtr fresh = finder(old->ownContactId);
        if (!fresh || numberOf(*fresh).isEmpty()) {
            gone << row;
            continue;
        }
        // An entry that is already a recipient is not put into a second row.
        if (fresh == old || isRecipient(*fresh))
            continue;
        m_taken.insert(fresh.get());
        // The old entry is copied before the row is overwritten, because old is a reference into
        // m_entries and would name the fresh entry afterwards. Holding it also keeps its address
        // from being reused by a new object before forgetUnheldMarks drops it from m_taken.
        replaced << old;
        m_entries[row] = fresh;
        emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
        emit recipientMarkChanged(fresh);
    }
    // An entry replaced above keeps no mark of its own.
    forgetUnheldMarks();
    // A contact edited meanwhile may bring another number.
    numbersChanged();
    // Unmarks the old entries; the contact tree no longer shows them.
    removeSelected(gone);
    return static_cast<int>(gone.size());
}

void RecipientListModel::appendEntry(const ContactEntryPtr& entry)
{
    if (!entry)
        return;
    append({entry});
    emit listChanged();
}

// Null entries are dropped; the rest go in as one insertion with one listChanged, and nothing is
// emitted when none remain.
void RecipientListModel::appendEntries(const QList<ContactEntryPtr>& entries)
{
    QList<ContactEntryPtr> taken;
    taken.reserve(entries.size());
    for (const ContactEntryPtr& entry : entries) {
        if (entry)
            taken << entry;
    }
    if (taken.isEmpty())
        return;
    append(taken);
    emit listChanged();
}

void RecipientListModel::removeFirstSelected(const QList<int>& selectedRows)
{
    QList<int> rows;
    for (int row : selectedRows) {
        if (row >= 0 && row < count())
            rows << row;
    }
    if (rows.isEmpty())
        return;
    removeSelected({*std::min_element(rows.cbegin(), rows.cend())});
}

void RecipientListModel::removeRows(const QList<int>& selectedRows)
{
    removeSelected(selectedRows);
}

// cleared() follows removeAll even for an empty list; clearForReload runs the same removal without
// it.
void RecipientListModel::clear()
{
    removeAll();
    emit cleared();
}

void RecipientListModel::clearForReload()
{
    removeAll();
}

void RecipientListModel::sortByColumnHeader(int column)
{
    if (column < 0 || column >= ColumnCount)
        return;
    Qt::SortOrder order = Qt::AscendingOrder;
    if (column == m_sortColumn)
        order = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    sort(column, order);
}

int RecipientListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

int RecipientListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

// RepeatedNumberRole answers with the flag as a bool, and ToolTipRole gives the hint text only for
// a repeated row.
QVariant RecipientListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role == RepeatedNumberRole)
        return repeatsNumber(index.row());
    if (role == Qt::ToolTipRole)
        return repeatsNumber(index.row()) ? QVariant(repeatedNumberHint()) : QVariant();
    if (role != Qt::DisplayRole)
        return {};
    const ContactEntry& entry = *m_entries.at(index.row());
    return index.column() == NameColumn ? entry.fileAs().toString() : numberOf(entry);
}

QVariant RecipientListModel::headerData(int section, Qt::Orientation orientation, int role) const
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

QString RecipientListModel::sortKey(const ContactEntry& entry, int column) const
{
    return column == NameColumn ? entry.fileAs().toString() : numberOf(entry);
}

// Sorting can change which of two equal numbers comes first. Example: rows A and B with the same
// comparable number flag B; once B sorts first, A is flagged instead. Hence the stale cache and
// numbersChanged after the layout change.
void RecipientListModel::sort(int column, Qt::SortOrder order)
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
    QList<ContactEntryPtr> sorted;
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
    m_repeatedStale = true; // "earlier" follows the new order
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    numbersChanged();
    emit listChanged();
}

// The cache goes stale between beginInsertRows and endInsertRows, so a view reading the new rows
// during the insertion gets fresh flags.
void RecipientListModel::append(const QList<ContactEntryPtr>& entries)
{
    const int first = count();
    beginInsertRows({}, first, first + static_cast<int>(entries.size()) - 1);
    m_entries << entries;
    m_repeatedStale = true;
    endInsertRows();
    numbersChanged();
}

// m_taken.remove reports whether the entry was a taken tree entry, so only those are announced;
// typed and loaded entries leave the set unchanged.
void RecipientListModel::removeSelected(QList<int> rows)
{
    rows.erase(std::remove_if(rows.begin(), rows.end(), [this](int row) { return row < 0 || row >= count(); }),
               rows.end());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.isEmpty())
        return;

    QList<ContactEntryPtr> changed;
    // From the bottom up, so the rows still to go keep their numbers.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        const ContactEntryPtr entry = m_entries.at(*it);
        beginRemoveRows({}, *it, *it);
        m_entries.removeAt(*it);
        m_repeatedStale = true;
        endRemoveRows();
        if (m_taken.remove(entry.get()))
            changed.prepend(entry);
    }
    numbersChanged();
    announceMarks(changed);
    emit listChanged();
}

// An empty list only emits listChanged. Otherwise the whole model is reset at once, and taken
// entries are unmarked afterwards.
void RecipientListModel::removeAll()
{
    if (m_entries.isEmpty()) {
        emit listChanged();
        return;
    }
    beginResetModel();
    const QList<ContactEntryPtr> removed = std::exchange(m_entries, {});
    m_repeatedStale = true;
    endResetModel();

    QList<ContactEntryPtr> changed;
    for (const ContactEntryPtr& entry : removed) {
        if (m_taken.remove(entry.get()))
            changed << entry;
    }
    announceMarks(changed);
    emit listChanged();
}

// Marks of entries that no row holds are dropped here without any announcement.
void RecipientListModel::forgetUnheldMarks()
{
    QSet<const ContactEntry*> held;
    held.reserve(m_entries.size());
    for (const ContactEntryPtr& entry : std::as_const(m_entries))
        held.insert(entry.get());
    m_taken.intersect(held);
}

void RecipientListModel::announceMarks(const QList<ContactEntryPtr>& changed)
{
    for (const ContactEntryPtr& entry : changed)
        emit recipientMarkChanged(entry);
}

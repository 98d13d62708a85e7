/*
 * A two-level item model over copied contacts: top rows are results, and each result's children
 * are detail lines built by detailLines whenever they are asked for. The internal id of an index
 * tells its level: 0 for a result, the result's row + 1 for a detail line, so parent() rebuilds a
 * result's index from the id alone and no nodes are stored. setResults resets the whole model, and
 * rowCount, index and data build the detail list again on each call.
 */
#include "contacts/ContactResultModel.h"

using namespace Qt::StringLiterals;

namespace {

// The internal id of a detail line is its result's row + 1; a result row
// has 0.
constexpr quintptr kResultRow = 0;

} // namespace

ContactResultModel::ContactResultModel(ContactSearch::ResultList list, QObject* parent)
    : QAbstractItemModel(parent)
    , m_list(list)
{
}

void ContactResultModel::setResults(QList<ContactEntry> results)
{
    beginResetModel();
    m_results = std::move(results);
    endResetModel();
}

const ContactEntry* ContactResultModel::resultAt(const QModelIndex& index) const
{
    // A nonzero id marks a detail line; the row check keeps an index from before a reset from
    // reading past the list.
    if (!index.isValid() || index.internalId() != kResultRow || index.row() >= m_results.size())
        return nullptr;
    return &m_results.at(index.row());
}

QStringList ContactResultModel::detailLines(const ContactEntry& contact) const
{
    // The mobile line is always there, even when empty, and so is the source line; only the
    // company line depends on the contact, so a result has two or three children.
    QStringList lines {contact.mobile().toString()};
    if (!contact.companyName().trimmed().isEmpty())
        lines << contact.companyName().toString();
    lines << ContactSearch::sourceName(contact.source, m_list);
    return lines;
}

QString ContactResultModel::hint(const ContactEntry& contact) const
{
    // The search's results carry the display name as their full name.
    QString text =
        u"Name: "_s + (m_list == ContactSearch::ResultList::Search ? contact.fileAs() : contact.fullName()).toString();
    // Adds a labelled line only for a non-empty value, so a contact with nothing but a name gets a
    // one-line hint.
    const auto line = [&text](const QString& label, QStringView value) {
        if (!value.isEmpty())
            text += u'\n' + label + value.toString();
    };
    line(u"Firma: "_s, contact.companyName());
    line(u"Mobil: "_s, contact.mobile());
    if (m_list == ContactSearch::ResultList::Marketing)
        line(u"Geburtstag: "_s, contact.birthday.toText());
    return text;
}

QModelIndex ContactResultModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return {};
    if (!parent.isValid())
        return row < m_results.size() ? createIndex(row, 0, kResultRow) : QModelIndex();
    if (!resultAt(parent) || row >= detailLines(m_results.at(parent.row())).size())
        return {};
    // Example: the second detail line of result 4 gets row 1 and id 5; parent() takes 1 off the id
    // to return to result row 4.
    return createIndex(row, 0, quintptr(parent.row()) + 1);
}

QModelIndex ContactResultModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || child.internalId() == kResultRow)
        return {};
    // A detail line's parent is always a top-level result, so its id is kResultRow.
    return createIndex(int(child.internalId() - 1), 0, kResultRow);
}

int ContactResultModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return int(m_results.size());
    if (const ContactEntry* result = resultAt(parent))
        return int(detailLines(*result).size());
    return 0;
}

int ContactResultModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant ContactResultModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (const ContactEntry* result = resultAt(index)) {
        if (role == Qt::DisplayRole)
            return result->fileAs().toString();
        if (role == Qt::ToolTipRole)
            return hint(*result);
        return {};
    }
    // Any valid index that is not a result is a detail line, and its id less one is its result's
    // row; value() gives an empty string for a row past the lines.
    const int resultRow = int(index.internalId() - 1);
    if (role == Qt::DisplayRole && resultRow < m_results.size())
        return detailLines(m_results.at(resultRow)).value(index.row());
    return {};
}

Qt::ItemFlags ContactResultModel::flags(const QModelIndex& index) const
{
    // Detail lines get no flags, so they can be neither selected nor taken.
    if (resultAt(index))
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return Qt::NoItemFlags;
}

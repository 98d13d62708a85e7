/*
 * Shows a RecipientListModel in two columns through a pass-through model that makes rows
 * draggable, accepts drops anywhere and puts a warning icon beside a number the list marks as
 * repeated. A header click asks the list to sort itself, and the header then mirrors the list's
 * sort column and order. Drags carry the selected row numbers in this view's own format, while
 * drops are taken only in the contact tree's format. On a drop the view only emits
 * contactsDropped, so whatever is connected does the taking. Double click and plain Delete emit
 * recipientsActivated, and selection changes and every mouse release emit selectionChangedByUser.
 */
#include "contacts/widgets/RecipientListView.h"

#include "contacts/ContactTreeMime.h"
#include "contacts/ContactTreeModel.h"
#include "contacts/RecipientListModel.h"
#include "contacts/widgets/ContextMenuPosition.h"
#include "contacts/widgets/DragSupport.h"

#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QIcon>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QStyle>

#include <algorithm>

namespace {

// The list model knows nothing of dragging or pictures; the view offers its
// rows for drags and drops, and marks a number that stands in the list
// already, through this pass-through.
class DraggableRows : public QIdentityProxyModel
{
public:
    DraggableRows(QIcon repeatMark, QObject* parent)
        : QIdentityProxyModel(parent)
        , m_repeatMark(std::move(repeatMark))
    {
    }

    // Valid rows become drag sources. The drop flag is added even for the invalid root index, so a
    // drop on the empty area below the rows is allowed as well.
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags f = QIdentityProxyModel::flags(index);
        if (index.isValid())
            f |= Qt::ItemIsDragEnabled;
        return f | Qt::ItemIsDropEnabled;
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // Only the decoration of the number column is replaced, and only when the list reports the
        // row's number as repeated; every other role and column comes from the list unchanged.
        if (role == Qt::DecorationRole && index.column() == RecipientListModel::NumberColumn
            && QIdentityProxyModel::data(index, RecipientListModel::RepeatedNumberRole).toBool())
            return m_repeatMark;
        return QIdentityProxyModel::data(index, role);
    }

private:
    QIcon m_repeatMark;
};

} // namespace

QString RecipientListView::mimeFormat()
{
    return QStringLiteral("application/x-tavrinsms-recipients");
}

RecipientListView::RecipientListView(RecipientListModel& list, QWidget* parent)
    : QTreeView(parent)
    , m_list(list)
{
    setObjectName(QStringLiteral("recipientList"));
    // The theme's warning icon, or the style's own one where the theme has none.
    auto* rows = new DraggableRows(QIcon::fromTheme(QStringLiteral("dialog-warning"),
                                                    style()->standardIcon(QStyle::SP_MessageBoxWarning)),
                                   this);
    rows->setSourceModel(&m_list);
    setModel(rows);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
    setContextMenuPolicy(Qt::DefaultContextMenu);

    QHeaderView* head = header();
    // The column widths come from the model, and the last column does not stretch to fill the
    // view.
    head->setStretchLastSection(false);
    head->resizeSection(RecipientListModel::NameColumn, RecipientListModel::NameColumnWidth);
    head->resizeSection(RecipientListModel::NumberColumn, RecipientListModel::NumberColumnWidth);
    head->setSectionsClickable(true);
    // The indicator stays hidden until sortByHeader finds that the list has a sort column.
    head->setSortIndicatorShown(false);
    connect(head, &QHeaderView::sectionClicked, this, &RecipientListView::sortByHeader);
}

void RecipientListView::sortByHeader(int column)
{
    m_list.sortByColumnHeader(column);
    // The list decides the order; the header only shows it.
    if (m_list.sortColumn() >= 0) {
        // A negative sort column leaves the header as it was, which at first means no indicator.
        header()->setSortIndicatorShown(true);
        header()->setSortIndicator(m_list.sortColumn(), m_list.sortOrder());
    }
}

QList<int> RecipientListView::selectedRows() const
{
    QList<int> rows;
    if (!selectionModel())
        return rows;
    // This gives one index per fully selected row. The proxy passes rows through, so these are
    // also the list's row numbers; selecting row 5 and then row 2 gives [2, 5] after the sort.
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

QMimeData* RecipientListView::selectionMimeData() const
{
    const QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return nullptr;
    QStringList text;
    for (int row : rows)
        text << QString::number(row);
    // For example, rows 0, 3 and 4 give the UTF-8 bytes "0,3,4".
    auto* mime = new QMimeData;
    mime->setData(mimeFormat(), text.join(QLatin1Char(',')).toUtf8());
    return mime;
}

bool RecipientListView::acceptsDrop(const QMimeData* mime, QObject* source) const
{
    if (!mime || !mime->hasFormat(ContactTreeMime::format()))
        return false;
    // Only the contact tree of this window; without a source widget (a
    // synthesised drop) the content decides.
    auto* widget = qobject_cast<QWidget*>(source);
    // With a source widget, both this view itself and any widget of another top-level window are
    // refused.
    return !widget || (widget != this && widget->window() == window());
}

bool RecipientListView::dropContent(const QMimeData* mime, QObject* source)
{
    if (!acceptsDrop(mime, source))
        return false;
    // The dropped data is not read here; the slot connected to this signal takes the contacts.
    emit contactsDropped();
    return true;
}

void RecipientListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The base class runs first, so the row under the cursor is already selected when the signal
    // goes out; only a left double click counts.
    QTreeView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit recipientsActivated();
}

void RecipientListView::keyPressEvent(QKeyEvent* event)
{
    // Only Delete without modifiers is handled here; any other key, Shift+Delete included, goes to
    // the tree view.
    if (event->key() != Qt::Key_Delete || event->modifiers() != Qt::NoModifier) {
        QTreeView::keyPressEvent(event);
        return;
    }
    event->accept();
    // With nothing selected, Delete means the recipient at the cursor.
    if (!selectionModel()->hasSelection() && currentIndex().isValid())
        selectionModel()->select(currentIndex(), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // This is handled like a double click: the listeners act on the current selection.
    emit recipientsActivated();
    // The recipient that moved up is selected, so that Delete goes on.
    const QModelIndex current = currentIndex();
    if (current.isValid() && !selectionModel()->hasSelection())
        selectionModel()->select(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void RecipientListView::contextMenuEvent(QContextMenuEvent* event)
{
    // Without a menu set, nothing opens, but the event is still accepted so it does not reach the
    // parent widget.
    if (m_popup)
        m_popup->popup(contextMenuPosition(*this, *event));
    event->accept();
}

void RecipientListView::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeView::mouseReleaseEvent(event);
    // A click that leaves the selection as it was still re-checks the commands.
    emit selectionChangedByUser();
}

void RecipientListView::startDrag(Qt::DropActions /*supportedActions*/)
{
    // The offered actions are ignored. With nothing selected there is no drag, and otherwise the
    // drag only copies.
    QMimeData* mime = selectionMimeData();
    if (!mime)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    // exec() blocks until the drop ends, and the drag takes ownership of the mime data.
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}

void RecipientListView::dragEnterEvent(QDragEnterEvent* event)
{
    // A refused drag leaves the view's state alone. An accepted one puts the view into dragging
    // state until dropEvent resets it.
    const bool taken = acceptsDrop(event->mimeData(), event->source());
    if (taken)
        setState(QAbstractItemView::DraggingState);
    answerContactDrag(event, taken);
}

void RecipientListView::dragMoveEvent(QDragMoveEvent* event)
{
    // The drag is checked again at every move, with the same rule as on entering.
    answerContactDrag(event, acceptsDrop(event->mimeData(), event->source()));
}

void RecipientListView::dropEvent(QDropEvent* event)
{
    const bool done = dropContent(event->mimeData(), event->source());
    // The state goes back to none whether or not the drop was taken.
    setState(QAbstractItemView::NoState);
    answerContactDrag(event, done);
}

void RecipientListView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTreeView::selectionChanged(selected, deselected);
    // Every change of selection, whether by mouse, keyboard or code, is reported on this signal
    // too.
    emit selectionChangedByUser();
}

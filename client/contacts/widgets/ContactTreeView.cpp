#include "contacts/widgets/ContactTreeView.h"

#include "contacts/ContactTreeMime.h"
#include "contacts/ContactTreeModel.h"
#include "contacts/widgets/ContactImageDelegate.h"
#include "contacts/widgets/ContextMenuPosition.h"
#include "contacts/widgets/DragSupport.h"
#include "contacts/widgets/RecipientListView.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>

#include <vector>

namespace {

constexpr int kAutoExpandDelayMs = 600;
constexpr int kFocusFrameWidth = 2;

// Row numbers from the top level down to the index: comparing them orders
// indexes as the tree shows them.
std::vector<int> treePath(QModelIndex index)
{
    std::vector<int> path;
    for (; index.isValid(); index = index.parent())
        path.insert(path.begin(), index.row());
    return path;
}

} // namespace

ContactTreeView::ContactTreeView(ContactTreeModel& model, QWidget* parent)
    : QTreeView(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("contactTree"));
    setModel(&m_model);
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
    setAutoScroll(true);
    setAutoExpandDelay(kAutoExpandDelayMs);
    setExpandsOnDoubleClick(true);
    setContextMenuPolicy(Qt::DefaultContextMenu);

    // The model names each node's kind of picture; the delegate draws it.
    setItemDelegate(new ContactImageDelegate(this));
    // The current node may go while the tree has the focus; the keys then
    // go on from the first one.
    const auto keepCurrent = [this] {
        if (hasFocus())
            startAtFirstNode();
    };
    connect(&m_model, &QAbstractItemModel::layoutChanged, this, keepCurrent);
    connect(&m_model, &QAbstractItemModel::rowsRemoved, this, keepCurrent);
    connect(&m_model, &QAbstractItemModel::modelReset, this, keepCurrent);
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) { m_model.setExpanded(index, true); });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& index) { m_model.setExpanded(index, false); });
}

ContactNode* ContactTreeView::firstSelectedNode() const
{
    if (!selectionModel())
        return nullptr;
    const QModelIndexList rows = selectionModel()->selectedRows();
    QModelIndex first;
    std::vector<int> firstPath;
    for (const QModelIndex& index : rows) {
        std::vector<int> path = treePath(index);
        if (!first.isValid() || path < firstPath) {
            first = index;
            firstPath = std::move(path);
        }
    }
    return m_model.node(first);
}

DragOrigin ContactTreeView::dragOrigin(const QMimeData* mime, QObject* source) const
{
    if (!mime)
        return DragOrigin::Other;
    // Drags stay within the window: a widget of another window is refused.
    // Without a source widget (a synthesised drop) the content decides.
    if (auto* widget = qobject_cast<QWidget*>(source); widget && widget->window() != window())
        return DragOrigin::Other;
    if (mime->hasFormat(RecipientListView::mimeFormat()))
        return DragOrigin::RecipientListModel;
    if (mime->hasFormat(ContactTreeMime::format()))
        return DragOrigin::ContactTree;
    return DragOrigin::Other;
}

ContactTreeDrop ContactTreeView::dropDecision(const QMimeData* mime, QObject* source, const QPoint& viewportPos) const
{
    const DragOrigin origin = dragOrigin(mime, source);
    return contactTreeDropAction(origin, m_model.nodeInfo(m_model.node(indexAt(viewportPos))));
}

bool ContactTreeView::dropContent(const QMimeData* mime, QObject* source, const QPoint& viewportPos)
{
    switch (dropDecision(mime, source, viewportPos)) {
    case ContactTreeDrop::Refuse:
        return false;
    case ContactTreeDrop::RemoveRecipients:
        emit recipientsDropped();
        return true;
    case ContactTreeDrop::CopyToOwnFolder: {
        const ContactNode* target = m_model.node(indexAt(viewportPos));
        emit copyToFolderRequested(target->entry->folderId);
        m_model.recountFolders();
        return true;
    }
    }
    return false;
}

void ContactTreeView::mousePressEvent(QMouseEvent* event)
{
    // A right click selects the node under the mouse, unless it already
    // belongs to the selection, so the menu speaks of what was clicked.
    if (event->button() == Qt::RightButton) {
        const QModelIndex index = indexAt(event->position().toPoint());
        if (index.isValid() && !selectionModel()->isSelected(index)) {
            selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
        event->accept();
        return;
    }
    QTreeView::mousePressEvent(event);
}

void ContactTreeView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A folder only opens or closes (the base class does that); a contact
    // is taken into the recipient list.
    QTreeView::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const ContactNode* first = firstSelectedNode();
    if (first && first->entry && !first->entry->isFolder)
        emit contactActivated();
}

void ContactTreeView::keyPressEvent(QKeyEvent* event)
{
    // Return and Space do what a double click does: a contact is taken, a
    // folder opens or closes. Ctrl+Space keeps selecting.
    const bool activate = event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
    if (activate
        && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)) {
        const QModelIndex current = currentIndex();
        if (current.isValid() && !selectionModel()->isSelected(current))
            selectionModel()->select(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        const ContactNode* first = firstSelectedNode();
        if (first && first->entry && !first->entry->isFolder)
            emit contactActivated();
        else if (current.isValid())
            setExpanded(current, !isExpanded(current));
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void ContactTreeView::contextMenuEvent(QContextMenuEvent* event)
{
    emit contextMenuAboutToOpen(m_model.nodeInfo(firstSelectedNode()));
    if (m_popup)
        m_popup->popup(contextMenuPosition(*this, *event));
    event->accept();
}

void ContactTreeView::dragEnterEvent(QDragEnterEvent* event)
{
    QTreeView::dragEnterEvent(event);
    // Whether the position fits is decided on every move; entering is
    // enough to start the auto-expansion and auto-scrolling.
    const bool taken = dragOrigin(event->mimeData(), event->source()) != DragOrigin::Other;
    if (taken)
        setState(QAbstractItemView::DraggingState);
    answerContactDrag(event, taken);
}

void ContactTreeView::dragMoveEvent(QDragMoveEvent* event)
{
    // The base class opens a collapsed folder after a pause and scrolls at
    // the edges; the decision is ours.
    QTreeView::dragMoveEvent(event);
    const QPoint pos = event->position().toPoint();
    const bool taken = dropDecision(event->mimeData(), event->source(), pos) != ContactTreeDrop::Refuse;
    answerContactDrag(event, taken);
}

void ContactTreeView::dropEvent(QDropEvent* event)
{
    const bool done = dropContent(event->mimeData(), event->source(), event->position().toPoint());
    setState(QAbstractItemView::NoState);
    stopAutoScroll();
    viewport()->update();
    answerContactDrag(event, done);
}

void ContactTreeView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTreeView::selectionChanged(selected, deselected);
    emit selectionChangedByUser();
}

void ContactTreeView::rowsInserted(const QModelIndex& parent, int start, int end)
{
    QTreeView::rowsInserted(parent, start, end);
    // The view may have had the focus before the first contacts arrived
    // (the window shows before they are read): the keyboard then starts at
    // the first row, as it would on entering a filled view.
    if (hasFocus())
        startAtFirstNode();
}

void ContactTreeView::startAtFirstNode()
{
    if (!currentIndex().isValid() && selectionModel() && model()->rowCount(rootIndex()) > 0)
        selectionModel()->setCurrentIndex(model()->index(0, 0, rootIndex()), QItemSelectionModel::NoUpdate);
}

void ContactTreeView::focusInEvent(QFocusEvent* event)
{
    QTreeView::focusInEvent(event);
    // Qt makes the first row current only on the view's first focus; after
    // the current node went (hidden in the other compose mode, deleted) the
    // keyboard would start nowhere. A click sets its own current node.
    if (event->reason() != Qt::MouseFocusReason)
        startAtFirstNode();
    if (currentIndex().isValid())
        scrollTo(currentIndex());
    viewport()->update();
}

void ContactTreeView::focusOutEvent(QFocusEvent* event)
{
    QTreeView::focusOutEvent(event);
    viewport()->update();
}

void ContactTreeView::paintEvent(QPaintEvent* event)
{
    QTreeView::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(viewport());
    QPen pen(palette().color(QPalette::Active, QPalette::Highlight), kFocusFrameWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const qreal inset = kFocusFrameWidth / 2.0;
    painter.drawRect(QRectF(viewport()->rect()).adjusted(inset, inset, -inset, -inset));
}

void ContactTreeView::scrollContentsBy(int dx, int dy)
{
    QTreeView::scrollContentsBy(dx, dy);
    // Scrolling moves the pixels, the focus frame with them: draw it afresh.
    if (hasFocus())
        viewport()->update();
}

void ContactTreeView::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QTreeView::drawRow(painter, option, index);
    if (!hasFocus() || index != currentIndex())
        return;
    // The node the keyboard works on, selected or not.
    painter->save();
    painter->setPen(palette().color(QPalette::Active, QPalette::Highlight));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(option.rect.adjusted(kFocusFrameWidth, 0, -kFocusFrameWidth - 1, -1));
    painter->restore();
}

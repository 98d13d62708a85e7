#pragma once

#include "contacts/ContactMenuRules.h"

#include <QTreeView>

class ContactTreeModel;
class QMenu;
class QMimeData;
struct ContactNode;

// The address book on the left of the main window. It shows a
// ContactTreeModel, starts drags of the selected nodes and decides drops
// with contactTreeDropAction; what a take, a removal or a copy does is left to
// whoever listens to its signals. While it has the keyboard focus, a frame in
// the highlight colour runs round it and the current node is outlined.
class ContactTreeView : public QTreeView
{
    Q_OBJECT

public:
    explicit ContactTreeView(ContactTreeModel& model, QWidget* parent = nullptr);

    ContactTreeModel& contactModel() const { return m_model; }

    // The first selected node in tree order (what every tree command looks
    // at); null when nothing is selected.
    ContactNode* firstSelectedNode() const;

    // The menu shown on a right click; contextMenuAboutToOpen runs first so
    // that its entries can be switched for the node.
    void setPopupMenu(QMenu* menu) { m_popup = menu; }

    // Where a drag with this content comes from. Drags of widgets in other
    // windows are refused; the recipient list's own format stands for it.
    DragOrigin dragOrigin(const QMimeData* mime, QObject* source) const;
    // What dropping that content on the given position does.
    ContactTreeDrop dropDecision(const QMimeData* mime, QObject* source, const QPoint& viewportPos) const;
    // Carries out a drop; false when it is refused.
    bool dropContent(const QMimeData* mime, QObject* source, const QPoint& viewportPos);

signals:
    // Double click, Return or Space on a contact: take the first selected node.
    void contactActivated();
    // Recipients were dragged from the recipient list onto the tree.
    void recipientsDropped();
    // Tree nodes were dropped on an own-contacts folder (folder 0: the root).
    void copyToFolderRequested(qint32 folderId);
    // The context menu is about to open for this first selected node.
    void contextMenuAboutToOpen(const ContactNodeInfo& firstSelected);
    // The selection changed (click, keyboard, right click, model change).
    void selectionChangedByUser();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // Makes the first node current when none is, so that the keyboard has
    // a place to start.
    void startAtFirstNode();

    ContactTreeModel& m_model;
    QMenu* m_popup = nullptr;
};

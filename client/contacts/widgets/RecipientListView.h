#pragma once

#include <QTreeView>

class QMenu;
class QMimeData;
class RecipientListModel;

// The recipient list on the right of the main window: two columns, sorting
// by a header click, drags of the selected recipients to the contact tree
// and drops of contacts from it. The list's operations run where its
// signals are connected.
class RecipientListView : public QTreeView
{
    Q_OBJECT

public:
    // Drags that start in the recipient list carry this format (the
    // selected rows, comma-separated).
    static QString mimeFormat();

    explicit RecipientListView(RecipientListModel& list, QWidget* parent = nullptr);

    RecipientListModel& recipientList() const { return m_list; }
    // Selected rows, ascending.
    QList<int> selectedRows() const;

    void setPopupMenu(QMenu* menu) { m_popup = menu; }

    // The content of a drag of the current selection; null when nothing is
    // selected. The caller owns it.
    QMimeData* selectionMimeData() const;
    // Whether this content may be dropped here: contacts dragged from the
    // contact tree of the same window.
    bool acceptsDrop(const QMimeData* mime, QObject* source) const;
    // Carries out a drop; false when it is refused.
    bool dropContent(const QMimeData* mime, QObject* source);

signals:
    // Double click or Delete: remove all selected recipients.
    void recipientsActivated();
    // Contacts were dragged from the tree onto the list: take them.
    void contactsDropped();
    void selectionChangedByUser();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    void sortByHeader(int column);

    RecipientListModel& m_list;
    QMenu* m_popup = nullptr;
};

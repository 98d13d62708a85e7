#pragma once

#include <QAbstractItemView>
#include <QContextMenuEvent>

// Where a view's context menu opens: at the mouse, or from the keyboard at
// the current row instead of wherever the mouse happens to be.
inline QPoint contextMenuPosition(const QAbstractItemView& view, const QContextMenuEvent& event)
{
    const QModelIndex current = view.currentIndex();
    if (event.reason() == QContextMenuEvent::Keyboard && current.isValid())
        return view.viewport()->mapToGlobal(view.visualRect(current).bottomLeft());
    return event.globalPos();
}

/*
 * Copy is the only drop action offered; refused events are ignored.
 */
#include "contacts/widgets/DragSupport.h"

#include <QDropEvent>

void answerContactDrag(QDropEvent* event, bool taken)
{
    if (!taken) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

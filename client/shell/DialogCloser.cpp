#include "shell/DialogCloser.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMenu>

void DialogCloser::closeFromNowOn()
{
    if (!m_active) {
        m_active = true;
        qApp->installEventFilter(this);
    }
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible())
            cancel(widget);
    }
}

bool DialogCloser::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType())
        cancel(static_cast<QWidget*>(watched));
    return QObject::eventFilter(watched, event);
}

void DialogCloser::cancel(QWidget* widget)
{
    // Queued: a dialog run with exec() is cancelled from inside its own
    // loop, which then returns to whoever opened it.
    if (auto* dialog = qobject_cast<QDialog*>(widget))
        QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
    else if (auto* menu = qobject_cast<QMenu*>(widget))
        QMetaObject::invokeMethod(menu, &QWidget::close, Qt::QueuedConnection);
}

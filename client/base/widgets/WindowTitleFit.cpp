#include "base/widgets/WindowTitleFit.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QSpacerItem>

#include <algorithm>

WindowTitleFit::WindowTitleFit(QDialog& dialog)
    : QObject(&dialog)
    , m_dialog(dialog)
    , m_ownMinimumWidth(dialog.minimumWidth())
{
    setObjectName(QStringLiteral("windowTitleFit"));
    dialog.installEventFilter(this);
}

void WindowTitleFit::apply(QDialog& dialog)
{
    auto* fit = dialog.findChild<WindowTitleFit*>(QString(), Qt::FindDirectChildrenOnly);
    if (!fit)
        fit = new WindowTitleFit(dialog);
    fit->update();
}

int WindowTitleFit::widthFor(const QString& title)
{
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + kTitleBarRoom;
}

bool WindowTitleFit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_dialog
        && (event->type() == QEvent::WindowTitleChange || event->type() == QEvent::ApplicationFontChange))
        update();
    return QObject::eventFilter(watched, event);
}

void WindowTitleFit::update()
{
    const int needed = widthFor(m_dialog.windowTitle());
    QLayout* layout = m_dialog.layout();
    auto* box = qobject_cast<QBoxLayout*>(layout);
    auto* grid = qobject_cast<QGridLayout*>(layout);
    if (!box && !grid) {
        // Other layouts would give an empty row its spacing; the dialog's
        // own minimum does, as long as its layout leaves the size free.
        m_dialog.setMinimumWidth(std::max(m_ownMinimumWidth, needed));
        return;
    }
    // An empty item as wide as the title, in a row of its own: it adds no
    // height and no spacing, and every size the layout reports covers it,
    // also the one a layout of fixed size gives the dialog.
    const QMargins margins = layout->contentsMargins();
    const int width = std::max(0, needed - margins.left() - margins.right());
    if (m_strut) {
        m_strut->changeSize(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    } else {
        m_strut = new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
        if (box)
            box->addItem(m_strut);
        else
            grid->addItem(m_strut, grid->rowCount(), 0, 1, grid->columnCount());
    }
    layout->invalidate();
}

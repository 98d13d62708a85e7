/*
 * Builds the tray icon with a context menu holding a single quit entry and turns tray events into
 * signals. A single or double click emits activated, and the menu entry emits quitRequested. The
 * action and the icon are children of this object, while the menu is created without a parent and
 * deleted in the destructor.
 */
#include "notify/widgets/TrayController.h"

#include <QAction>
#include <QMenu>
#include <QSystemTrayIcon>

TrayController::TrayController(const QIcon& icon, QObject* parent)
    : QObject(parent)
    , m_menu(new QMenu)
    , m_quit(new QAction(QStringLiteral("Beenden"), this))
    , m_icon(new QSystemTrayIcon(icon, this))
{
    m_menu->setObjectName(QStringLiteral("trayMenu"));
    m_quit->setObjectName(QStringLiteral("quitAction"));
    m_menu->addAction(m_quit);
    m_icon->setToolTip(QStringLiteral("Sendora"));
    m_icon->setContextMenu(m_menu);

    connect(m_quit, &QAction::triggered, this, &TrayController::quitRequested);
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Other activation reasons, such as opening the context menu, emit nothing.
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            emit activated();
    });
    m_icon->show();
}

TrayController::~TrayController()
{
    delete m_menu; // a context menu has no parent to free it
}

bool TrayController::available() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

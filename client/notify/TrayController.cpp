/*
 * Creates a tray icon with a context menu holding one action and shows it at once. The action's
 * trigger is forwarded as Beenden1Click, and a click or double-click on the icon as TrayIconClick.
 */
#include "notify/TrayController.h"

#include <QAction>
#include <QMenu>
#include <QSystemTrayIcon>

TrayController::TrayController(const QIcon& icon, QObject* parent)
    : QObject(parent)
    , m_menu(new QMenu)
    , m_quit(new QAction(QStringLiteral("Beenden"), this))
    , m_icon(new QSystemTrayIcon(icon, this))
{
    m_menu->setObjectName(QStringLiteral("PopupMenu_TrayIcon"));
    m_quit->setObjectName(QStringLiteral("Beenden1"));
    m_menu->addAction(m_quit);
    m_icon->setToolTip(QStringLiteral("Sendora"));
    m_icon->setContextMenu(m_menu);

    connect(m_quit, &QAction::triggered, this, &TrayController::Beenden1Click);
    connect(m_icon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // Other activation reasons, such as opening the context menu, emit nothing.
                if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
                    emit TrayIconClick();
            });
    m_icon->show();
}

TrayController::~TrayController()
{
    delete m_menu; // a context menu has no parent to free it
}

bool TrayController::available() const
{
    // Asks the platform at each call; the icon is created and shown whatever it answers.
    return QSystemTrayIcon::isSystemTrayAvailable();
}

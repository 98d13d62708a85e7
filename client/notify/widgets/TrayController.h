#pragma once

#include <QObject>

class QAction;
class QMenu;
class QSystemTrayIcon;

// The icon in the notification area with its one-entry menu. Where the
// desktop has no tray, `available()` is false and the window must stay
// reachable through the taskbar instead.
class TrayController : public QObject
{
    Q_OBJECT

public:
    explicit TrayController(const QIcon& icon, QObject* parent = nullptr);
    ~TrayController() override;

    bool available() const;
    QMenu* menu() const { return m_menu; }
    QAction* quitAction() const { return m_quit; }

signals:
    void activated();
    void quitRequested();

private:
    QMenu* m_menu;
    QAction* m_quit;
    QSystemTrayIcon* m_icon;
};

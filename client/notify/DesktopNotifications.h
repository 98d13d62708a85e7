#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>

// The desktop's notification service (freedesktop.org notifications on the
// session bus), for sessions where a program cannot put a window of its own
// above the others, as on Wayland. One notice at a time: a new one replaces
// the one still shown. Nothing here blocks the window thread.
class DesktopNotifications : public QObject
{
    Q_OBJECT

public:
    static inline const QString kService = QStringLiteral("org.freedesktop.Notifications");
    static inline const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
    static inline const QString kAppName = QStringLiteral("TavrinSMS");

    explicit DesktopNotifications(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);

    // Shows the notice; `failed` follows when there is no service or it
    // refuses it.
    void show(const QString& title, const QStringList& lines, int timeoutMs);

signals:
    // The user clicked the notice.
    void activated();
    // The user closed the notice.
    void dismissed();
    void failed(const QString& reason);

private slots:
    void onActionInvoked(uint id, const QString& action);
    void onClosed(uint id, uint reason);

private:
    QDBusConnection m_bus;
    uint m_shownId = 0;
    uint m_activatedId = 0;
    bool m_markup = false;
};

/*
 * Stands in for the desktop notification service on a test's own D-Bus session bus. Each Notify
 * call the program makes is stored in notices for the test to inspect, and GetCapabilities answers
 * from a list the test may change. A test emits the two signals itself to play a user who clicks
 * an action or closes a notice.
 */
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// The desktop's notification service as far as the program uses it, to be
// registered on a private session bus.
class FakeNotificationService : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Notice
    {
        QString app;
        uint replaces = 0;
        QString summary;
        QString body;
        QStringList actions;
        int timeout = 0;
    };

    QList<Notice> notices;
    QStringList capabilities {QStringLiteral("body"), QStringLiteral("actions")};

public slots:
    QStringList GetCapabilities() { return capabilities; }
    uint Notify(const QString& app, uint replaces, const QString& icon, const QString& summary, const QString& body,
                const QStringList& actions, const QVariantMap& hints, int timeout)
    {
        Q_UNUSED(icon)
        Q_UNUSED(hints)
        notices.append({app, replaces, summary, body, actions, timeout});
        // A notice that replaces another gets that id back; every new notice gets the same fixed
        // id 41, whatever came before.
        return replaces != 0 ? replaces : 41;
    }

signals:
    void ActionInvoked(uint id, const QString& action);
    void NotificationClosed(uint id, uint reason);
};

#pragma once

#include "base/LogSink.h"
#include "notify/NotifierTypes.h"

#include <QObject>
#include <QPoint>
#include <QStringList>

class Clock;
class ContactTreeModel;
class DesktopNotifications;
class NotifierPopup;
class ReminderThread;
class QWidget;

// Birthday and anniversary reminders: the worker that has the window
// thread look once a minute for whose date is today, and the notice that
// names them ("Geburtstage / Jahrestage", 30 seconds, four lines). The
// notice's close button switches reminders off for the rest of the run;
// any other click lets them come back a minute later.
//
// The notice is the program's own popup, above the other windows on the
// screen of the main window. On Wayland, where a program cannot place its
// own window on top, it goes to the desktop's notification service, where
// a click opens the reminder dialog; where that fails too, it is logged.
class ReminderController : public QObject
{
    Q_OBJECT

public:
    static constexpr int kNoticeMs = 30000;

    enum class Route { Popup, Desktop };

    ReminderController(const ContactTreeModel& tree, const Clock& clock, LogSink log, QWidget* window);
    ~ReminderController() override;

    // The first check follows at once; called when the window is first shown.
    void start();
    // When the window closes: the worker ends within one pass of its loop.
    void stop();

    NotifierPopup* popup() const { return m_popup; }
    ReminderThread& worker() const { return *m_worker; }
    Route route() const { return m_route; }
    void setRoute(Route route) { m_route = route; }
    // The notification service to use on the desktop route; the session
    // bus's by default.
    void setDesktopNotifications(DesktopNotifications* notifications);

    // Whose birthday or anniversary is today, in tree order.
    QStringList collectTodaysBirthdays() const;
    // Shows the names (one per line) as the notice.
    void showBirthdayNotice(const QString& names);

signals:
    // The desktop notice was clicked: the reminder dialog is wanted.
    void remindersRequested();

private:
    void noticeClicked(QPoint position, Notifier::ClickLocation location);
    void logNotice(const QString& names, const QString& reason);
    DesktopNotifications& desktopNotifications();

    const ContactTreeModel& m_tree;
    const Clock& m_clock;
    LogSink m_log;
    NotifierPopup* m_popup;
    ReminderThread* m_worker;
    DesktopNotifications* m_desktop = nullptr;
    Route m_route;
    QString m_lastNames;
};

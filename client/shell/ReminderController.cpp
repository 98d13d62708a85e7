/*
 * Wires a ReminderThread to the contact tree and to one of two notice routes chosen at
 * construction from the platform name: the program's own NotifierPopup, or DesktopNotifications
 * created on the session bus at first use. The worker calls back collectTodaysBirthdays and
 * showBirthdayNotice, which remembers the names so a failed desktop notice can still be logged
 * with them. A click on the popup's close area or a dismissed desktop notice switches the worker
 * off; the destructor stops it first.
 */
#include "shell/ReminderController.h"

#include "base/Clock.h"
#include "contacts/Reminders.h"
#include "notify/DesktopNotifications.h"
#include "notify/NoticeLines.h"
#include "notify/ReminderThread.h"
#include "notify/widgets/NotifierPopup.h"

#include <QGuiApplication>

using namespace Qt::StringLiterals;

namespace {

const QString kNoticeTitle = u"Geburtstage / Jahrestage"_s;

ReminderController::Route routeForSession()
{
    // Any platform name beginning with wayland, such as wayland-egl, takes the desktop route; xcb,
    // windows and every other platform take the popup.
    return QGuiApplication::platformName().startsWith("wayland"_L1) ? ReminderController::Route::Desktop
                                                                    : ReminderController::Route::Popup;
}

// The notice as the program sets it up: rising at the bottom right corner,
// a caption strip with its close button, four lines.
void configure(NotifierPopup& popup)
{
    popup.setShowEffect(Notifier::ShowEffect::BottomTop);
    popup.setIndentFromScreenEdge(false);
    // Overwritten with kNoticeMs before each notice is shown.
    popup.setWaitInterval(5000);
    popup.setFadeInterval(70);
    popup.setTransparency(150);
    popup.setCaptionShown(true);
    popup.setDisplayedLines(4);
    popup.setFooterSeparator(true);
    NotifierBorder border = popup.border();
    border.color = QColor(0xFF0000);
    popup.setBorder(border);
}

} // namespace

ReminderController::ReminderController(const ContactTreeModel& tree, const Clock& clock, LogSink log, QWidget* window)
    : QObject(window)
    , m_tree(tree)
    , m_clock(clock)
    , m_log(std::move(log))
    , m_popup(new NotifierPopup(window))
    , m_route(routeForSession())
{
    configure(*m_popup);
    m_popup->setAnchorWindow(window);
    connect(m_popup, &NotifierPopup::clicked, this, &ReminderController::noticeClicked);
    m_worker = new ReminderThread(
        clock, this, [this] { return collectTodaysBirthdays(); },
        [this](const QString& names) { showBirthdayNotice(names); }, this);
}

ReminderController::~ReminderController()
{
    // Before the tree and the popup go: the worker hands nothing over after
    // this returns, and what it queued is dropped with this object.
    stop();
}

void ReminderController::start()
{
    // A finished worker is not started again, so start after stop does nothing, and neither does a
    // second start while it runs.
    if (!m_worker->isRunning() && !m_worker->isFinished())
        m_worker->start();
}

void ReminderController::stop()
{
    m_worker->stop();
}

void ReminderController::setDesktopNotifications(DesktopNotifications* notifications)
{
    m_desktop = notifications;
    connect(m_desktop, &DesktopNotifications::activated, this, &ReminderController::remindersRequested);
    connect(m_desktop, &DesktopNotifications::dismissed, this, [this] { m_worker->setActive(false); });
    // The failure report brings only a reason, so the names come from m_lastNames, those of the
    // last notice shown.
    connect(m_desktop, &DesktopNotifications::failed, this,
            [this](const QString& reason) { logNotice(m_lastNames, reason); });
}

DesktopNotifications& ReminderController::desktopNotifications()
{
    // Created only when the desktop route first shows a notice, so a popup run never touches the
    // session bus.
    if (!m_desktop)
        setDesktopNotifications(new DesktopNotifications(QDBusConnection::sessionBus(), this));
    return *m_desktop;
}

QStringList ReminderController::collectTodaysBirthdays() const
{
    return Reminders::dueToday(m_tree, m_clock.today());
}

void ReminderController::showBirthdayNotice(const QString& names)
{
    m_lastNames = names;
    if (m_route == Route::Desktop) {
        // The desktop text is reduced through NoticeLines::visible to the popup's displayed line
        // count, four from configure, so both routes show as many lines, for the same kNoticeMs.
        desktopNotifications().show(kNoticeTitle, NoticeLines::visible(names, m_popup->motion().displayedLines()),
                                    kNoticeMs);
        return;
    }
    m_popup->setWaitInterval(kNoticeMs);
    m_popup->showNotice(kNoticeTitle, names);
}

void ReminderController::noticeClicked(QPoint position, Notifier::ClickLocation location)
{
    Q_UNUSED(position)
    // The close button's area switches reminders off for this run; a click
    // on the title or the body only sends the notice away.
    if (location == Notifier::ClickLocation::Ignore)
        m_worker->setActive(false);
}

void ReminderController::logNotice(const QString& names, const QString& reason)
{
    // Without a log sink the failure passes silently; names arrive one per line and are joined
    // with commas, so two lines A and B log as "A, B".
    if (m_log)
        m_log(u"%1: %2 (Hinweis nicht angezeigt: %3)"_s.arg(kNoticeTitle, NoticeLines::split(names).join(u", "_s),
                                                            reason));
}

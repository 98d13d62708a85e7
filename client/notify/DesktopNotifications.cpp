/*
 * Talks to the freedesktop notification service over D-Bus without blocking. The constructor
 * subscribes to ActionInvoked and NotificationClosed and asks whether the service accepts body
 * markup. show() sends Notify and keeps the returned id in m_shownId, and both slots ignore
 * signals for any other id. m_shownId also goes out as the replaces id, so a new notice replaces
 * one still open. m_activatedId marks a clicked notice, so its close that follows is not reported
 * as a dismissal.
 */
#include "notify/DesktopNotifications.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace {

// The reason the service gives when the user closed a notice.
constexpr uint kClosedByUser = 2;

// The interface name is the same as the service name.
QDBusMessage serviceCall(const QString& method)
{
    return QDBusMessage::createMethodCall(DesktopNotifications::kService, DesktopNotifications::kPath,
                                          DesktopNotifications::kService, method);
}

} // namespace

DesktopNotifications::DesktopNotifications(QDBusConnection bus, QObject* parent)
    : QObject(parent)
    , m_bus(std::move(bus))
{
    // Without a bus nothing is subscribed, and each show() reports failure.
    if (!m_bus.isConnected())
        return;
    m_bus.connect(kService, kPath, kService, u"ActionInvoked"_s, this, SLOT(onActionInvoked(uint, QString)));
    m_bus.connect(kService, kPath, kService, u"NotificationClosed"_s, this, SLOT(onClosed(uint, uint)));
    // Whether names such as "Müller & Söhne" must be escaped depends on the
    // service reading markup in the body.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(serviceCall(u"GetCapabilities"_s)), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        const QDBusPendingReply<QStringList> reply = *call;
        // Until the reply arrives m_markup stays false, so the first notices send plain text.
        m_markup = reply.isValid() && reply.value().contains(u"body-markup"_s);
        call->deleteLater();
    });
}

void DesktopNotifications::show(const QString& title, const QStringList& lines, int timeoutMs)
{
    if (!m_bus.isConnected()) {
        emit failed(u"keine Verbindung zum Sitzungsbus"_s);
        return;
    }
    // Reset so that a click on an earlier notice cannot hide a dismissal of this one.
    m_activatedId = 0;
    const QString body = lines.join(u'\n');
    QDBusMessage call = serviceCall(u"Notify"_s);
    // Notify's arguments in order: app name, replaces id (0 opens a new notice), icon, summary,
    // body, actions as key and label pairs ("default" is a click on the notice), hints (urgency 1
    // is normal) and timeout in milliseconds.
    call << kAppName << m_shownId << u"x-office-calendar"_s << title << (m_markup ? body.toHtmlEscaped() : body)
         << QStringList {u"default"_s, u"Erinnerungen"_s} << QVariantMap {{u"urgency"_s, QVariant::fromValue<uchar>(1)}}
         << qint32(timeoutMs);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* pending) {
        const QDBusPendingReply<uint> reply = *pending;
        pending->deleteLater();
        if (reply.isError()) {
            // Clearing the id makes later signals be ignored and makes the next Notify open a new
            // notice.
            m_shownId = 0;
            emit failed(reply.error().message());
            return;
        }
        m_shownId = reply.value();
    });
}

void DesktopNotifications::onActionInvoked(uint id, const QString& action)
{
    Q_UNUSED(action)
    if (id == 0 || id != m_shownId)
        return;
    // Services close a clicked notice themselves; that close is not the
    // user's dismissal.
    m_activatedId = id;
    emit activated();
}

void DesktopNotifications::onClosed(uint id, uint reason)
{
    if (id == 0 || id != m_shownId)
        return;
    // The notice is gone, so the next show opens a new one instead of replacing it.
    m_shownId = 0;
    // Only a close by the user counts. Expiry, closes by a call, and the close that follows a
    // click stay silent.
    if (reason == kClosedByUser && id != m_activatedId)
        emit dismissed();
}

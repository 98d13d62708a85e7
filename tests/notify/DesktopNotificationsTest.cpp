/*
 * Checks DesktopNotifications against a fake notification service on a private session bus; the
 * fixture skips each test when no bus daemon is available. startService exports the fake under the
 * notification path and name on its own connection, while the client uses another connection. The
 * tests follow a notice out to the service, the replacement of the shown notice, and how clicks
 * and close reasons come back as activated or dismissed signals. They also cover body escaping for
 * a service that reads markup, and failure without a service.
 */
#include "notify/DesktopNotifications.h"

#include "common/FakeNotificationService.h"
#include "common/PrivateSessionBus.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class DesktopNotificationsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An empty address means the private bus could not be started.
        if (m_bus.address().isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed; the desktop notices cannot be tried";
    }

    void startService()
    {
        QDBusConnection server = m_bus.connect(u"service"_s);
        // Exporting all slots and signals lets the client call the fake's methods and receive its
        // signals as it would from a real service.
        ASSERT_TRUE(server.registerObject(DesktopNotifications::kPath, &m_service,
                                          QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
        // Claiming the service name is what routes the client's calls to the fake; the test
        // without a service omits this step.
        ASSERT_TRUE(server.registerService(DesktopNotifications::kService));
    }

    PrivateSessionBus m_bus;
    FakeNotificationService m_service;
};

TEST_F(DesktopNotificationsTest, theNoticeGoesToTheServiceAndItsClickAndCloseComeBack)
{
    startService();
    DesktopNotifications notifications(m_bus.connect(u"client"_s));
    QSignalSpy activated(&notifications, &DesktopNotifications::activated);
    QSignalSpy dismissed(&notifications, &DesktopNotifications::dismissed);
    QSignalSpy failed(&notifications, &DesktopNotifications::failed);

    // The last argument is the timeout in milliseconds, which reaches the service unchanged.
    notifications.show(u"Geburtstage / Jahrestage"_s, {u"Anna Muster"_s, u"Müller & Söhne"_s}, 30000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_service.notices.size() == 1; }));
    const FakeNotificationService::Notice& notice = m_service.notices.first();
    EXPECT_EQ(notice.app, u"TavrinSMS"_s);
    EXPECT_EQ(notice.summary, u"Geburtstage / Jahrestage"_s);
    EXPECT_EQ(notice.body, u"Anna Muster\nMüller & Söhne"_s) << "no markup: the text as it is";
    EXPECT_EQ(notice.timeout, 30000);
    // The "default" action is what makes a click on the notice itself reportable.
    EXPECT_TRUE(notice.actions.contains(u"default"_s));

    // The next notice replaces the one shown.
    QTest::qWait(200);
    // The pause lets the service's reply with the first notice's id arrive; the next notice then
    // asks to replace that id, which the test expects to be 41.
    notifications.show(u"Geburtstage / Jahrestage"_s, {u"Anna Muster"_s}, 30000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_service.notices.size() == 2; }));
    EXPECT_EQ(m_service.notices.last().replaces, 41u);

    // A click opens the dialog; the service's own close after it is no
    // dismissal.
    emit m_service.ActionInvoked(41, u"default"_s);
    // Close reason 2 means closed by the user, but right after a click on the same id it counts as
    // part of the activation, not as a dismissal.
    emit m_service.NotificationClosed(41, 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return activated.size() == 1; }));
    QTest::qWait(200);
    EXPECT_EQ(dismissed.size(), 0);

    notifications.show(u"Geburtstage / Jahrestage"_s, {u"Anna Muster"_s}, 30000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_service.notices.size() == 3; }));
    // After the third notice, a close for a foreign id and an expiry must both leave dismissed
    // untouched.
    QTest::qWait(200);
    emit m_service.NotificationClosed(99, 2); // someone else's notice
    emit m_service.NotificationClosed(41, 1); // expired
    QTest::qWait(200);
    EXPECT_EQ(dismissed.size(), 0);
    notifications.show(u"Geburtstage / Jahrestage"_s, {u"Anna Muster"_s}, 30000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_service.notices.size() == 4; }));
    QTest::qWait(200);
    emit m_service.NotificationClosed(41, 2); // closed by the user
    EXPECT_TRUE(QTest::qWaitFor([&] { return dismissed.size() == 1; }));
    EXPECT_EQ(failed.size(), 0);
}

TEST_F(DesktopNotificationsTest, aServiceReadingMarkupGetsTheNamesEscaped)
{
    m_service.capabilities << u"body-markup"_s;
    startService();
    DesktopNotifications notifications(m_bus.connect(u"client"_s));
    // The pause gives the client time to learn the service's capabilities before the notice goes
    // out, so the body gets escaped.
    QTest::qWait(300);
    notifications.show(u"Geburtstage / Jahrestage"_s, {u"Müller & Söhne <Hamburg>"_s}, 30000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_service.notices.size() == 1; }));
    // &, < and > become entities, as a markup body needs.
    EXPECT_EQ(m_service.notices.first().body, u"Müller &amp; Söhne &lt;Hamburg&gt;"_s);
}

TEST_F(DesktopNotificationsTest, withoutAServiceTheNoticeFails)
{
    DesktopNotifications notifications(m_bus.connect(u"client"_s));
    QSignalSpy failed(&notifications, &DesktopNotifications::failed);
    notifications.show(u"Geburtstage / Jahrestage"_s, {u"Anna Muster"_s}, 30000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return failed.size() == 1; }));
    // The failure carries a non-empty message.
    EXPECT_FALSE(failed.first().first().toString().isEmpty());

    // A connection under a name that was never opened is not connected, and the failure is
    // signalled at once from show(), with no waiting on the event loop.
    DesktopNotifications unconnected(QDBusConnection(u"nowhere"_s));
    QSignalSpy alsoFailed(&unconnected, &DesktopNotifications::failed);
    unconnected.show(u"Geburtstage / Jahrestage"_s, {u"Anna Muster"_s}, 30000);
    EXPECT_EQ(alsoFailed.size(), 1);
}

} // namespace

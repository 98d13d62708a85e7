/*
 * Runs the main window's reminder check against a fixed clock with own contacts and one vCard in
 * an external store, and checks where and how the notice appears. A worker thread checks at start
 * and again once the clock has moved on. Its result goes to the program's popup or, when routed to
 * the desktop, over a private D-Bus session to a fake notification service whose action opens the
 * reminder dialog. Other tests click the popup, close the window during a check, and run without a
 * notification service so the notice is logged.
 */
#include "common/FakeNotificationService.h"
#include "common/PrivateSessionBus.h"
#include "contacts/ContactSourceSetting.h"
#include "contacts/widgets/ReminderDialog.h"
#include "notify/DesktopNotifications.h"
#include "notify/ReminderThread.h"
#include "notify/widgets/NotifierPopup.h"
#include "settings/ContactFolderSelection.h"
#include "shell/ContactSearchController.h"
#include "shell/MainWindowFixture.h"
#include "shell/ReminderController.h"

#include <QElapsedTimer>
#include <QGroupBox>
#include <QScreen>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <random>

using namespace Qt::StringLiterals;

namespace {

// On 16 December 2026 Bernd Bauer (own contacts) has his birthday and
// Clara Christ (the external store) her birthday, stored without a year,
// and her anniversary; Anna Adler's birthday is tomorrow.
class RemindersWindowTest : public ::testing::Test, protected MainWindowFixture
{
protected:
    void SetUp() override
    {
        // Fixes the clock at 9:00, so the birthdays below fall on today and tomorrow.
        clock.set(QDateTime(QDate(2026, 12, 16), QTime(9, 0)));
        const auto contact = [](const char* name, QDate birthday) {
            OwnContactRecord record;
            record.fileAs = QString::fromUtf8(name);
            record.mobile = u"0171 1"_s;
            record.birthday = birthday;
            return record;
        };
        addOwnContacts(u"Kunden"_s,
                       {contact("Adler, Anna", QDate(1996, 12, 17)), contact("Bauer, Bernd", QDate(1970, 12, 16))});

        // BDAY in the --MMDD form carries no year. This contact has two dates that fall today.
        ASSERT_TRUE(writeFile(paths.userDataDir + u"/Tavrin/contacts/Firma/Kunden/c.vcf"_s,
                              "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Clara Christ\r\nTEL;TYPE=cell:0171 3\r\n"
                              "BDAY:--1216\r\nANNIVERSARY:20001216\r\nEND:VCARD\r\n"));
        settings.setValue(contactSourceSwitch(ContactSource::Outlook), true);
        // The external store is read only for the folders in this saved selection.
        ASSERT_TRUE(ContactFolderSelection::save(settings.userFile(), {u"Kunden"_s}));
    }

    ReminderController& reminders() { return *window().reminders(); }
    NotifierPopup& popup() { return *reminders().popup(); }
    QStringList noticeLines() { return popup().visibleLines(); }
};

TEST_F(RemindersWindowTest, aBirthdayTodayIsAnnouncedRightAfterTheStartForOwnAndExternalContacts)
{
    start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup().isVisible(); })) << "the first check runs at once";
    EXPECT_EQ(popup().title(), u"Geburtstage / Jahrestage"_s);
    QStringList lines = noticeLines();
    lines.sort();
    // Three lines: one own contact plus both dates of the vCard contact. The birthday that falls
    // tomorrow is not listed.
    EXPECT_EQ(lines, (QStringList {u"Bauer, Bernd"_s, u"Clara Christ"_s, u"Clara Christ"_s}))
        << "both of Clara's dates are today: she is named twice";
    EXPECT_EQ(popup().accessibleName(), u"Geburtstage / Jahrestage"_s);
    EXPECT_EQ(popup().motion().waitInterval(), ReminderController::kNoticeMs);
    // The popup must not take focus from the window.
    EXPECT_NE(QApplication::activeWindow(), &popup());

    // It rises at the bottom right of the screen the window is on.
    const QRect screen = window().screen()->geometry();
    // Waits because the popup moves into place rather than appearing at its final spot.
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup().geometry().bottom() == screen.bottom(); }));
    EXPECT_EQ(popup().geometry().right(), screen.right());
}

TEST_F(RemindersWindowTest, aClickOnTheBodyKeepsRemindersOnAndTheCloseButtonSwitchesThemOff)
{
    start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup().isVisible(); }));
    ReminderThread& worker = reminders().worker();
    ASSERT_TRUE(QTest::qWaitFor([&] { return worker.lastCheck().isValid(); }));

    // A point inside the body, away from the close button at the top right.
    QTest::mouseClick(&popup(), Qt::LeftButton, {}, QPoint(100, 50));
    // Gives the click time to take effect before checking that the worker is still active.
    QTest::qWait(200);
    EXPECT_TRUE(worker.isActive());
    popup().dismiss();

    // A minute later the notice is back.
    const QDateTime firstCheck = worker.lastCheck();
    // Moving the clock 61 seconds is enough for the worker to run its next check.
    clock.advanceMSecs(61 * 1000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return worker.lastCheck() > firstCheck; }));
    EXPECT_TRUE(popup().isVisible());

    // Ten pixels from the right edge near the top, where the close button sits.
    QTest::mouseClick(&popup(), Qt::LeftButton, {}, QPoint(popup().width() - 10, 14));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !worker.isActive(); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !popup().isVisible(); }));

    const QDateTime lastCheck = worker.lastCheck();
    clock.advanceMSecs(5 * 61 * 1000);
    // Wall-clock wait that gives a still-running worker the chance to check after the clock jump.
    QTest::qWait(600);
    EXPECT_EQ(worker.lastCheck(), lastCheck) << "no further checks in this run";
    EXPECT_FALSE(popup().isVisible());
}

TEST_F(RemindersWindowTest, closingTheWindowWhileTheWorkerWaitsForItNeitherHangsNorTouchesWhatIsGone)
{
    // A fixed seed makes the random timings the same on every run of the test.
    std::mt19937 random(20261216);
    std::uniform_int_distribution<int> busyMs(0, 300);
    for (int run = 0; run < 15; ++run) {
        MainWindow& started = restart();
        // The window thread is busy (no events) while the worker asks for
        // its check; sometimes the check has run, sometimes not.
        QThread::msleep(busyMs(random));
        // Every third run also lets events through, so the check sometimes completes before the
        // close.
        if (run % 3 == 0)
            QTest::qWait(busyMs(random));
        QElapsedTimer closing;
        closing.start();
        started.close();
        // Five seconds is the limit beyond which a close counts as hanging.
        EXPECT_LT(closing.elapsed(), 5000) << run;
        EXPECT_TRUE(started.reminders()->worker().isFinished()) << run;
    }
    // The last window goes with its queued hand-overs still pending.
    restart();
    // Gives the worker time to post its results to a window that is already being torn down.
    QThread::msleep(250);
}

TEST_F(RemindersWindowTest, onWaylandTheNoticeGoesToTheDesktopAndItsClickOpensTheReminderDialog)
{
    PrivateSessionBus bus;
    // Without a bus daemon there is no address, and the desktop route cannot be exercised.
    if (bus.address().isEmpty())
        GTEST_SKIP() << "dbus-daemon is not installed; the desktop notices cannot be tried";
    FakeNotificationService service;
    // Separate server and client connections on the same private bus.
    QDBusConnection server = bus.connect(u"service"_s);
    ASSERT_TRUE(server.registerObject(DesktopNotifications::kPath, &service,
                                      QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
    ASSERT_TRUE(server.registerService(DesktopNotifications::kService));

    // The route and notifier are set before start, so the first check already goes to the desktop.
    window().reminders()->setRoute(ReminderController::Route::Desktop);
    window().reminders()->setDesktopNotifications(
        new DesktopNotifications(bus.connect(u"client"_s), window().reminders()));
    QStringList dialogEntries;
    window().contactSearch()->setDialogRunner([&](QDialog& dialog) {
        dialog.show();
        if (auto* reminderDialog = qobject_cast<ReminderDialog*>(&dialog))
            dialogEntries << reminderDialog->group()->title();
        dialog.close();
    });
    start();

    ASSERT_TRUE(QTest::qWaitFor([&] { return !service.notices.isEmpty(); }));
    const FakeNotificationService::Notice& notice = service.notices.first();
    EXPECT_EQ(notice.summary, u"Geburtstage / Jahrestage"_s);
    // Three body lines, matching the three lines the popup shows in the other test.
    EXPECT_EQ(notice.body.split(u'\n').size(), 3);
    EXPECT_EQ(notice.timeout, ReminderController::kNoticeMs);
    EXPECT_FALSE(popup().isVisible()) << "the program's own window is not used";

    // Emits the notification service's ActionInvoked signal with the action key default, as for a
    // click on the notice body.
    emit service.ActionInvoked(41, u"default"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogEntries.isEmpty(); }));
    // Four dates: the three today plus the birthday tomorrow.
    EXPECT_EQ(dialogEntries.first(), u"Termine (4)"_s);
    EXPECT_TRUE(reminders().worker().isActive());
}

TEST_F(RemindersWindowTest, withoutANotificationServiceTheNoticeIsLogged)
{
    PrivateSessionBus bus;
    if (bus.address().isEmpty())
        GTEST_SKIP() << "dbus-daemon is not installed; the desktop notices cannot be tried";
    // No fake service is registered on this bus, so the desktop notice cannot be delivered.
    window().reminders()->setRoute(ReminderController::Route::Desktop);
    window().reminders()->setDesktopNotifications(
        new DesktopNotifications(bus.connect(u"client"_s), window().reminders()));
    start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return logText().contains(u"Geburtstage / Jahrestage: "_s); }));
    EXPECT_TRUE(logText().contains(u"Bauer, Bernd"_s));
    EXPECT_TRUE(logText().contains(u"Hinweis nicht angezeigt"_s));
}

} // namespace

/*
 * Runs whole send jobs from the main window against the gateway simulator. Each test checks what
 * reaches the gateway, what the window shows and what it records. Simulator flags make chosen
 * numbers slow, refused, garbled or dropped. The test then triggers a send and compares the
 * recorded request bodies, the job outcomes, the captured reports, the status panels, the prompts
 * and the day log. The cases cover personalised texts, message types and fax parts, refusal codes,
 * missing credentials, stopping a job, broken or unreachable gateways, and closing the window
 * while a job runs.
 */
#include "common/ChildLookup.h"
#include "common/ContactFixtures.h"
#include "common/QtPrinters.h"
#include "contacts/RecipientListModel.h"
#include "contacts/widgets/RecipientListView.h"
#include "gateway/SimProcess.h"
#include "messaging/widgets/SendProgressPanel.h"
#include "settings/SettingsKeys.h"
#include "shell/AddressBookController.h"
#include "shell/DistributionListController.h"
#include "shell/MainCommands.h"
#include "shell/SendJobFixture.h"

#include <QAction>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using Command = MainCommands::Command;

namespace {

// An empty subclass, so these tests run under their own fixture name.
class SendJobTest : public SendJobFixture
{
};

} // namespace

TEST_F(SendJobTest, personalisedSmsToThreeRecipientsSendsThreeTextsAndShowsTheBalance)
{
    // With no flags the simulator accepts every number.
    startWith({});
    // [VORNAME] is replaced by each recipient's first name. The emoji and the umlauts check that
    // the text reaches the gateway unchanged.
    messageEdit()->setPlainText(u"Hallo [VORNAME], 😀 Grüße"_s);
    addRecipient(u"Adler, Anna"_s, u"0171 1"_s, u"Anna"_s);
    addRecipient(u"Bauer, Bernd"_s, u"0171 2"_s, u"Bernd"_s);
    addRecipient(u"Царь, Иван"_s, u"0171 3"_s, u"Иван"_s);

    const SendOutcome outcome = send();
    const QList<QJsonObject> bodies = requests();
    // One request per recipient, in list order.
    ASSERT_EQ(bodies.size(), 3);
    EXPECT_EQ(bodies[0][u"msg"_s].toString(), u"Hallo Anna, 😀 Grüße"_s);
    EXPECT_EQ(bodies[1][u"msg"_s].toString(), u"Hallo Bernd, 😀 Grüße"_s);
    EXPECT_EQ(bodies[2][u"msg"_s].toString(), u"Hallo Иван, 😀 Grüße"_s) << "sent as typed, in UTF-8";
    EXPECT_EQ(bodies[2][u"dnr"_s].toString(), u"0171 3"_s);
    EXPECT_EQ(bodies[0][u"apikey"_s].toString(), u"KEY-0815"_s);

    EXPECT_EQ(outcome.sent, 3);
    EXPECT_EQ(panel(StatusPanelId::SendState).text, u"3 SMS wurden versendet"_s);
    EXPECT_EQ(panel(StatusPanelId::SendState).tone, PanelTone::Success);
    // The balance comes from the simulator's answer and is shown in the account panel after the
    // job.
    EXPECT_EQ(panel(StatusPanelId::Account).text, u"Guthaben: 99,73 Euro"_s);
    EXPECT_TRUE(reports.isEmpty()) << "no report when everyone got it";
    ASSERT_EQ(sentSms.size(), 1);
    EXPECT_EQ(sentSms[0].size(), 3);
    // The history entry pairs the list name with the number exactly as it was typed.
    EXPECT_EQ(sentSms[0][2], (SentRecipient {u"Царь, Иван"_s, u"0171 3"_s}));
    EXPECT_EQ(messageEdit()->toPlainText(), u"Hallo [VORNAME], 😀 Grüße"_s) << "MessageSendClearOK is off";
    EXPECT_TRUE(messageEdit()->isEnabled());
    EXPECT_TRUE(action(Command::SendMessage)->isEnabled()) << "ready for the next job";
    EXPECT_EQ(window().recipientList().count(), 3) << "a job leaves the list as it is";

    // Ten seconds later the send state is cleared again.
    controller().messageSentTimer().setInterval(0);
    // With the interval set to 0, restarting the timer runs the clearing at once instead of after
    // ten seconds.
    controller().messageSentTimer().start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel(StatusPanelId::SendState).text.isEmpty(); }, 5000));
    EXPECT_EQ(panel(StatusPanelId::SendState).tone, PanelTone::Plain);
}

TEST_F(SendJobTest, messageTypeFollowsEachCommandAndFaxCarriesCoverSheetAndPdfsInOrder)
{
    startWith({});
    // The flash setting is stored and then applied before send() checks that the flash command is
    // enabled.
    ASSERT_TRUE(m_window.settings.setValue(SettingsKeys::kFlashSMSOK, true));
    window().applyStoredSettings(); // as the options dialog does after a change
    messageEdit()->setPlainText(u"Blitz"_s);
    addRecipient(u"Adler, Anna"_s, u"0171 1"_s);
    send(Command::SendFlashMessage);
    // This goes through the send button instead of send(), so the wait is for the second outcome.
    QTest::mouseClick(child<QPushButton>(window(), u"sendButton"_s), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcomes.size() == 2; }, 30000));

    // The compose area of the window hands a fax over the same way.
    MessageDraft fax;
    fax.mode = ComposeMode::Fax;
    fax.faxSubject = u"Rechnung"_s;
    fax.faxBody = u"Anbei zwei Seiten."_s;
    // Two PDF attachments, each given as a name and its data, in the order the fax must carry
    // them.
    fax.attachments = {FaxPart::pdf(u"eins.pdf"_s, u"JVBERi0x"_s), FaxPart::pdf(u"zwei.pdf"_s, u"JVBERi0y"_s)};
    // The provider stands in for the compose area. It captures fax by reference, which holds
    // because fax lives until the end of the test.
    controller().setDraftProvider([&] { return fax; });
    const SendOutcome faxed = send();
    // Switched back to a plain SMS draft, to check that the message type does not stay on fax.
    controller().setDraftProvider([&] {
        MessageDraft sms;
        sms.smsText = u"wieder Text"_s;
        return sms;
    });
    send();

    const QList<QJsonObject> bodies = requests();
    ASSERT_EQ(bodies.size(), 4);
    EXPECT_EQ(bodies[0][u"msgtype"_s].toString(), u"flash"_s);
    EXPECT_EQ(bodies[1][u"msgtype"_s].toString(), u"text"_s) << "the send button sends a normal SMS";
    EXPECT_EQ(bodies[2][u"msgtype"_s].toString(), u"fax"_s);
    // A fax request carries its content in the fax array, not in msg.
    EXPECT_FALSE(bodies[2].contains(u"msg"_s));
    const QJsonArray parts = bodies[2][u"fax"_s].toArray();
    // Three parts: the cover sheet with subject and body first, then the PDFs in attachment order.
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts[0][u"faxsubject"_s].toString(), u"Rechnung"_s);
    EXPECT_EQ(parts[0][u"faxbody"_s].toString(), u"Anbei zwei Seiten."_s);
    EXPECT_EQ(parts[1][u"faxname"_s].toString(), u"eins.pdf"_s);
    EXPECT_EQ(parts[1][u"faxdata"_s].toString(), u"JVBERi0x"_s);
    EXPECT_EQ(parts[2][u"faxname"_s].toString(), u"zwei.pdf"_s);
    EXPECT_EQ(faxed.statusText(), u"Fax(e) wurde(n) versendet"_s);
    EXPECT_EQ(bodies[3][u"msgtype"_s].toString(), u"text"_s) << "after a fax an SMS is text again";
    // The three entries come from the flash job, the send-button job and the last text job.
    EXPECT_EQ(sentSms.size(), 3) << "the fax adds nothing to the history";
}

TEST_F(SendJobTest, refusalsAreReportedWithTheirCodesAndKeepTheText)
{
    // 0100 gets an invalid key, 0200 no credit, 0300 an invalid number and 0400 an unknown answer.
    // 0500 has no flag and is accepted.
    startWith({u"--invalid-key-number"_s, u"0100"_s, u"--no-credit-number"_s, u"0200"_s, u"--invalid-number"_s,
               u"0300"_s, u"--unknown-number"_s, u"0400"_s});
    // Clearing after a send is on here, so the text survives only because of the failures.
    ASSERT_TRUE(m_window.settings.setValue(SettingsKeys::kMessageSendClearOK, true));
    ASSERT_TRUE(m_window.settings.setValue(SettingsKeys::kSenderNr, u"Sendora"_s));
    messageEdit()->setPlainText(u"Termin morgen"_s);
    // A 70-character name, which the report shortens to 60 characters.
    const QString longName(70, u'L');
    addRecipient(longName, u"0100"_s);
    addRecipient(u"Kein Guthaben"_s, u"0200"_s);
    addRecipient(u"Falsche Nummer"_s, u"0300"_s);
    addRecipient(u"Unbekannt"_s, u"0400"_s);
    addRecipient(u"Erreicht"_s, u"0500"_s);

    const SendOutcome outcome = send();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_FALSE(progressBesideReport) << "the progress and its stop button are gone when the report opens";
    // The gateway's codes 10, 20 and 30 appear as given; an unknown answer is recorded as -1.
    EXPECT_EQ(reports[0], (QList<FailureRecord> {{QString(60, u'L'), u"0100"_s, 10},
                                                 {u"Kein Guthaben"_s, u"0200"_s, 20},
                                                 {u"Falsche Nummer"_s, u"0300"_s, 30},
                                                 {u"Unbekannt"_s, u"0400"_s, -1}}));
    // Only 0500 went through, hence the singular status text.
    EXPECT_EQ(panel(StatusPanelId::SendState).text, u"1 SMS wurde versendet"_s);
    ASSERT_EQ(reportHeaders.size(), 1);
    EXPECT_EQ(reportHeaders[0], u"Versand am 07.03.2024 um 12:00 · Absender: Sendora · Nachricht: „Termin morgen“"_s)
        << "the printed page says which message it is about";
    EXPECT_EQ(outcome.sentSms, (QList<SentRecipient> {{u"Erreicht"_s, u"0500"_s}}));
    EXPECT_EQ(messageEdit()->toPlainText(), u"Termin morgen"_s) << "one failure keeps the text";
    // The day log tells what became of each number, without the text.
    const QString log = m_window.logText();
    // One log line per number with its return code; the accepted number logs 0.
    for (const char* line : {"Empfänger [0100] Rückgabewert 10", "Empfänger [0300] Rückgabewert 30",
                             "Empfänger [0400] Rückgabewert -1", "Empfänger [0500] Rückgabewert 0"})
        EXPECT_TRUE(log.contains(QString::fromUtf8(line))) << line;
    // The message text itself is kept out of the log.
    EXPECT_FALSE(log.contains(u"Termin morgen"_s));

    // A second job to the accepted number only, which checks the other branch of clearing after a
    // send.
    window().recipientList().clear();
    addRecipient(u"Erreicht"_s, u"0500"_s);
    send();
    EXPECT_TRUE(messageEdit()->toPlainText().isEmpty()) << "without a failure the text is cleared";
    // Still one report, because a job without failures opens none.
    EXPECT_EQ(reports.size(), 1);
}

TEST_F(SendJobTest, missingCredentialsShowErrorElevenAndSendNothing)
{
    startWith({});
    messageEdit()->setPlainText(u"Hallo"_s);
    addRecipient(u"Adler, Anna"_s, u"0171 1"_s);
    struct Case
    {
        const char* user;
        const char* password;
        const char* key;
        bool sends;
    };
    // A user without a password, a password without a user, or nothing at all must fail. A user
    // with a password, or a key alone, sends.
    const Case cases[] = {
        {"4711", "", "", false},      {"", "geheim", "", false}, {"", "", "", false},
        {"4711", "geheim", "", true}, {"", "", "NUR-KEY", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user + std::string("/") + c.password + "/" + c.key);
        ASSERT_TRUE(m_window.settings.setValue(SettingsKeys::kUser, QString::fromUtf8(c.user)));
        ASSERT_TRUE(m_window.settings.setValue(SettingsKeys::kPassword, QString::fromUtf8(c.password)));
        ASSERT_TRUE(m_window.settings.setValue(SettingsKeys::kApikey, QString::fromUtf8(c.key)));
        // Cleared each round, so the comparison sees only this attempt's prompt.
        m_window.prompts.informations.clear();
        // A sending case must add exactly one recorded request, and a failing case none.
        const size_t before = m_sim->recordedLines().size();
        const qsizetype finished = outcomes.size();
        // Triggered directly instead of through send(), because a failing case never finishes a
        // job to wait for.
        action(Command::SendMessage)->trigger();
        if (c.sends) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return outcomes.size() > finished; }, 30000));
            EXPECT_EQ(m_sim->recordedLines().size(), before + 1);
            EXPECT_TRUE(m_window.prompts.informations.isEmpty());
        } else {
            EXPECT_EQ(m_window.prompts.informations, QStringList {MessageSendJob::missingCredentialsText()});
            EXPECT_EQ(m_sim->recordedLines().size(), before);
            // The credential check stops the job before it counts as running.
            EXPECT_FALSE(controller().isRunning());
            EXPECT_TRUE(messageEdit()->isEnabled()) << "the window is usable again";
            EXPECT_TRUE(action(Command::SendMessage)->isEnabled());
        }
    }
}

TEST_F(SendJobTest, aJobStoppedHalfwaySendsNoFurtherRequestWhileTheWindowKeepsAnswering)
{
    // 0100 is answered slowly, which keeps the job on its first recipient long enough to look at
    // the window and stop it.
    startWith({u"--slow"_s, u"0100:1500"_s});
    messageEdit()->setPlainText(u"Hallo"_s);
    for (const QString& number : {u"0100"_s, u"0200"_s, u"0300"_s, u"0400"_s})
        addRecipient(u"Empfänger "_s + number, number);
    DistributionListController& savedLists = *window().distributionLists();
    // A saved list makes the load and delete menus enabled before the job, so the test can see
    // them being locked.
    ASSERT_EQ(savedLists.lists().create(u"Kunden"_s, window().recipientList().entries()).status,
              NewListResult::Created);
    savedLists.readLists();
    QAction* loadSaved = window().commands()->menu(MainCommands::Menu::LoadSavedList)->menuAction();
    QAction* deleteSaved = window().commands()->menu(MainCommands::Menu::DeleteSavedList)->menuAction();
    ASSERT_TRUE(loadSaved->isEnabled() && deleteSaved->isEnabled());

    action(Command::SendMessage)->trigger();
    SendProgressPanel* progress = window().sendProgress();
    ASSERT_TRUE(QTest::qWaitFor([&] { return progress->isVisible(); }, 5000));
    // The progress counts the recipients in list order, starting at 1.
    EXPECT_EQ(progress->text(), u"Empfänger 1 von 4"_s);
    EXPECT_FALSE(messageEdit()->isEnabled());
    EXPECT_FALSE(window().addressBook()->recipientListView()->isEnabled());
    EXPECT_FALSE(action(Command::SendMessage)->isEnabled());
    EXPECT_FALSE(action(Command::ComposeModeButton)->isEnabled());
    EXPECT_FALSE(action(Command::ClearRecipients)->isEnabled());
    EXPECT_FALSE(loadSaved->isEnabled()) << "loading would replace the recipients";
    EXPECT_FALSE(deleteSaved->isEnabled()) << "deleting the loaded list would empty them";
    EXPECT_EQ(panel(StatusPanelId::SendState).text, u"sende Daten..."_s);

    // The stop happens while the first request is still pending. That request completes and counts
    // as sent, and the other three are never written, giving 1 sent and 3 not sent.
    QTest::mouseClick(progress->stopButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !outcomes.isEmpty(); }, 30000));
    const SendOutcome outcome = outcomes.first();
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(outcome.sent, 1);
    EXPECT_EQ(outcome.notSent, 3);
    EXPECT_EQ(m_sim->recordedLines().size(), 1u) << "nothing after the current recipient";
    EXPECT_EQ(m_window.prompts.informations,
              QStringList {u"Der Versand wurde angehalten: 3 von 4 Empfängern wurden nicht angeschrieben."_s});
    EXPECT_FALSE(progress->isVisible());
    EXPECT_TRUE(messageEdit()->isEnabled());
    EXPECT_TRUE(window().addressBook()->recipientListView()->isEnabled());
    EXPECT_TRUE(action(Command::ClearRecipients)->isEnabled()) << "commands get their earlier state back";
    EXPECT_TRUE(loadSaved->isEnabled());
    EXPECT_TRUE(deleteSaved->isEnabled());
}

TEST_F(SendJobTest, aGatewayThatIsSlowAnswersGarbageOrHangsUpNeverCountsAsSent)
{
    // 0100's delay makes the job last more than five seconds. 0200 gets an unparseable answer,
    // 0300 a closed connection, and 0400 the given status.
    startWith({u"--slow"_s, u"0100:5600"_s, u"--garbage"_s, u"0200"_s, u"--close"_s, u"0300"_s, u"--status"_s,
               u"0400:500"_s});
    messageEdit()->setPlainText(u"Hallo"_s);
    for (const QString& number : {u"0100"_s, u"0200"_s, u"0300"_s, u"0400"_s})
        addRecipient(number, number);

    // The window's event loop keeps running during the job.
    int ticks = 0;
    // Ticks every 50 ms, so more than 20 ticks means the event loop ran for more than a second
    // during the job.
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, &ticker, [&] { ++ticks; });
    ticker.start(50);
    const SendOutcome outcome = send();
    ticker.stop();
    EXPECT_GT(ticks, 20) << "a job of more than five seconds left the window answering";

    ASSERT_EQ(reports.size(), 1);
    // None of these answers carries a gateway code, so each is recorded as -1.
    EXPECT_EQ(reports[0], (QList<FailureRecord> {{u"0100"_s, u"0100"_s, -1},
                                                 {u"0200"_s, u"0200"_s, -1},
                                                 {u"0300"_s, u"0300"_s, -1},
                                                 {u"0400"_s, u"0400"_s, -1}}));
    EXPECT_EQ(outcome.sent, 0);
    EXPECT_EQ(panel(StatusPanelId::SendState).text, u"0 SMS wurden versendet"_s);
    // No recipient reached turns the send state into an alert.
    EXPECT_EQ(panel(StatusPanelId::SendState).tone, PanelTone::Alert);
    EXPECT_TRUE(sentSms.isEmpty());
}

TEST_F(SendJobTest, anUnreachableGatewayIsAConnectionErrorOfTheJob)
{
    QTcpServer placeholder; // a port that was free a moment ago and nobody listens on now
    ASSERT_TRUE(placeholder.listen(QHostAddress::LocalHost));
    const quint16 port = placeholder.serverPort();
    // Closing the listener leaves a port that refuses connections. m_sim stays null in this test,
    // so requests() must not be called here.
    placeholder.close();
    // The config is written directly instead of through startWith, because no simulator is
    // started.
    m_window.writeKonfig(u"[gateway]\nhost=127.0.0.1:%1\n"_s.arg(port).toUtf8());
    startWindow();
    messageEdit()->setPlainText(u"Hallo"_s);
    addRecipient(u"Adler, Anna"_s, u"0171 1"_s);
    addRecipient(u"Bauer, Bernd"_s, u"0171 2"_s);

    const SendOutcome outcome = send();
    EXPECT_EQ(outcome.jobError, SendOutcome::JobError::Connection);
    EXPECT_EQ(panel(StatusPanelId::SendState).text, u"Fehler bei der Internetverbindung!"_s);
    EXPECT_EQ(panel(StatusPanelId::SendState).tone, PanelTone::Alert);
    EXPECT_EQ(m_window.prompts.errors, QStringList {u"Fehler bei der Internetverbindung!"_s});
    // Both recipients are listed as not reached, even though the job failed as a whole.
    ASSERT_EQ(reports.size(), 1) << "the report still lists who did not get it";
    EXPECT_EQ(reports[0].size(), 2);
    // Either the panel is empty or it shows something other than a balance.
    EXPECT_TRUE(panel(StatusPanelId::Account).text.isEmpty()
                || !panel(StatusPanelId::Account).text.startsWith(u"Guthaben"_s))
        << "no answer, no balance";
}

TEST_F(SendJobTest, closingDuringAJobAsksAndKeepsWhatWasSent)
{
    startWith({u"--slow"_s, u"0100:1500"_s});
    messageEdit()->setPlainText(u"Hallo"_s);
    for (const QString& number : {u"0100"_s, u"0200"_s, u"0300"_s})
        addRecipient(u"Empfänger "_s + number, number);

    action(Command::SendMessage)->trigger();
    // The job counts as running right after the trigger, before any answer arrives.
    ASSERT_TRUE(controller().isRunning());
    // The close question is answered with no, so close() must return false.
    m_window.prompts.confirmAnswer = false;
    EXPECT_FALSE(window().close()) << "the user chose to stay";
    EXPECT_TRUE(controller().isRunning());
    EXPECT_FALSE(m_window.settings.stored(SettingsKeys::kMainWindowGeometry).has_value())
        << "the window's size is kept only by a close that goes ahead";
    ASSERT_EQ(m_window.prompts.questions.size(), 1);
    // The close question ends in a space and a question mark.
    EXPECT_TRUE(m_window.prompts.questions[0].endsWith(u" ?"_s));

    // This time the close goes ahead. It ends the job after the request already in flight to 0100.
    m_window.prompts.confirmAnswer = true;
    EXPECT_TRUE(window().close());
    EXPECT_FALSE(controller().isRunning());
    EXPECT_TRUE(m_window.settings.stored(SettingsKeys::kMainWindowGeometry).has_value());
    ASSERT_EQ(outcomes.size(), 1);
    EXPECT_EQ(outcomes[0].sent, 1);
    EXPECT_EQ(m_sim->recordedLines().size(), 1u);
    ASSERT_EQ(sentSms.size(), 1) << "the history gets the recipient that was served";
    EXPECT_EQ(sentSms[0], (QList<SentRecipient> {{u"Empfänger 0100"_s, u"0100"_s}}));
    // During a close the outcome goes to the log instead of a report dialog.
    EXPECT_TRUE(reports.isEmpty()) << "no dialog while the window closes";
    EXPECT_TRUE(m_window.logText().contains(
        u"Versand beim Beenden angehalten: 1 von 3 Empfängern gesendet, 2 nicht angeschrieben"_s))
        << m_window.logText().toStdString();
}

/*
 * Gives each send test a gateway simulator of its own and a started main window that points at it,
 * and records everything the send controller hands out. startWith launches the simulator, writes
 * its port into the gateway section of the config and then calls startWindow. startWindow stores
 * the API key, starts the window, and routes the report presenter and the jobFinished and smsSent
 * signals into the recording lists. Tests fill the message and the recipients, trigger a command
 * through send, and read back the recorded request bodies through requests.
 */
#pragma once

#include "common/ChildLookup.h"
#include "common/ContactFixtures.h"
#include "gateway/SimProcess.h"
#include "messaging/widgets/SendProgressPanel.h"
#include "settings/SettingsKeys.h"
#include "shell/MainCommands.h"
#include "shell/MainWindowFixture.h"
#include "shell/SendJobController.h"

#include <QAction>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// A started main window that sends to a local gateway of its own, with the
// send error reports it showed recorded instead of opened.
class SendJobFixture : public ::testing::Test
{
protected:
    void startWith(const QStringList& simArguments, const QByteArray& konfig = {})
    {
        m_sim = std::make_unique<SimProcess>(m_simDir.path(), simArguments);
        ASSERT_TRUE(m_sim->start()) << m_sim->standardError().toStdString();
        m_window.writeKonfig(QStringLiteral("[gateway]\nhost=127.0.0.1:%1\n").arg(m_sim->httpPort()).toUtf8() + konfig);
        startWindow();
    }

    void startWindow()
    {
        // Stored before start(); the tests expect this key as the apikey field of every request.
        ASSERT_TRUE(m_window.settings.setValue(SettingsKeys::kApikey, QStringLiteral("KEY-0815")));
        m_window.start();
        // Replaces the report dialog. It records the failures, the header line, whether keeping
        // the failed recipients was offered, and whether the progress panel was still visible at
        // that moment, then answers with keepFailedAnswer.
        controller().setReportPresenter([this](const SendReport& report, bool offerKeepFailed) {
            reports << report.failures;
            reportHeaders << report.headerLine();
            keepFailedOffered << offerKeepFailed;
            progressBesideReport = !window().sendProgress()->isHidden();
            return keepFailedAnswer;
        });
        SendJobController* job = &controller();
        // The controller is the context object, so these recorders are disconnected when it is
        // destroyed.
        QObject::connect(job, &SendJobController::jobFinished, job, [this](const SendOutcome& o) { outcomes << o; });
        QObject::connect(job, &SendJobController::smsSent, job,
                         [this](const QList<SentRecipient>& r) { sentSms << r; });
    }

    using Command = MainCommands::Command;

    SendJobController& controller() { return *m_window.window().sendJob(); }
    MainWindow& window() { return m_window.window(); }
    QPlainTextEdit* messageEdit() { return child<QPlainTextEdit>(window(), QStringLiteral("messageEdit")); }
    QAction* action(Command command) { return window().commands()->action(command); }
    const StatusPanel& panel(StatusPanelId id) { return window().statusPanels().panel(id); }

    void addRecipient(const QString& name, const QString& number, const QString& firstName = {})
    {
        // The pre-increment gives entries the ids 1, 2, 3 and so on within one test; the number is
        // passed twice.
        ContactEntryPtr entry = contactEntry(++m_lastId, name, number, number);
        entry->setFirstName(firstName);
        window().recipientList().appendEntry(entry);
        // The signal is emitted by hand after the append; addPerson in SendSafetyWindowTest does
        // not do this.
        emit window().recipientList().listChanged();
    }

    // Runs one job from the given command and waits for its end.
    SendOutcome send(Command command = Command::SendMessage)
    {
        // A finished job is detected by the outcome count growing past this value, so an earlier
        // outcome is never mistaken for this one.
        const qsizetype before = outcomes.size();
        EXPECT_TRUE(action(command)->isEnabled());
        action(command)->trigger();
        EXPECT_TRUE(QTest::qWaitFor([&] { return outcomes.size() > before; }, 60000));
        // After a timeout value() returns a default SendOutcome instead of reading past the end of
        // the list.
        return outcomes.value(before);
    }

    // Each recorded simulator line is one request body. from skips the earlier ones, and a line
    // that is not a JSON object yields an empty QJsonObject.
    QList<QJsonObject> requests(size_t from = 0) const
    {
        QList<QJsonObject> bodies;
        const std::vector<std::string> lines = m_sim->recordedLines();
        for (size_t i = from; i < lines.size(); ++i)
            bodies << QJsonDocument::fromJson(QByteArray::fromStdString(lines[i])).object();
        return bodies;
    }

    // The window goes first, so that its kept-alive connection does not hold
    // up the gateway's stop.
    QTemporaryDir m_simDir;
    std::unique_ptr<SimProcess> m_sim;
    MainWindowFixture m_window;
    int m_lastId = 0;
    QList<QList<FailureRecord>> reports;
    QList<bool> keepFailedOffered;
    QStringList reportHeaders;
    // Returned by the report presenter as the user's answer to keeping only the failed recipients.
    bool keepFailedAnswer = false;
    // Holds the visibility of the progress panel at the last report.
    bool progressBesideReport = false;
    QList<SendOutcome> outcomes;
    QList<QList<SentRecipient>> sentSms;
};

#pragma once

#include "gateway/SendJob.h"
#include "messaging/MessageDraft.h"
#include "messaging/MessageSendJob.h"
#include "messaging/RecentJobs.h"
#include "messaging/SendOutcome.h"
#include "messaging/SendReport.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <optional>

class Clock;
class GatewayClient;
class LogWriter;
class QActionGroup;
class MainCommands;
class QAction;
class QWidget;
class RecipientListModel;
class SendJobRunner;
class SendProgressPanel;
class Settings;
class StatusPanels;
class UserPrompts;
struct KonfigIni;
struct SendResult;

// Runs the send commands of the main window: reads the settings, asks for a
// proxy password when one is needed, prepares the job from the composed
// message and the recipient list, asks before what the user may not mean (a
// send time that has passed, empty placeholders, the same message again, a
// large job), sends it off the window thread while the window keeps
// answering, and reports the outcome in the status bar, in the send error
// report and through signals for the history and the compose area. Nothing
// that would change the message, the recipients, the saved lists or the
// mode can be reached while a job runs, whoever sets the commands' states
// meanwhile; afterwards each command has the state last given to it.
class SendJobController : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        const KonfigIni& konfig; // the window's, read at start-up
        Settings& settings;
        LogWriter& log;
        UserPrompts& prompts;
        StatusPanels& panels;
        MainCommands& commands;
        RecipientListModel& recipients;
        SendProgressPanel& progress;
        std::function<GatewayClient*()> client; // null before start-up made it
        std::function<QString()> appVersion;
        const Clock& clock;
    };

    using DraftProvider = std::function<MessageDraft()>;
    using ProxyPasswordPrompt = std::function<std::optional<QString>()>;
    // Shows the send error report; true when the user chose to keep only the
    // recipients who were missed, which is offered when `offerKeepFailed`.
    using ReportPresenter = std::function<bool(const SendReport& report, bool offerKeepFailed)>;

    SendJobController(Parts parts, QWidget* window);
    ~SendJobController() override;

    // What the compose area holds when a job starts.
    void setDraftProvider(DraftProvider provider) { m_draft = std::move(provider); }
    // Asked once per job while konfig.ini wants a proxy password and none is known.
    void setProxyPasswordPrompt(ProxyPasswordPrompt prompt) { m_proxyPrompt = std::move(prompt); }
    // The program's own files with their versions.
    void setProgramFileProvider(MessageSendJob::ProgramFileProvider provider) { m_programFiles = std::move(provider); }
    // Shows the send error report; the window's default opens the dialog modally.
    void setReportPresenter(ReportPresenter presenter) { m_presentReport = std::move(presenter); }

    bool isRunning() const;

    // The window is about to close: without a job, true at once. During a job
    // the user is asked; on yes the job stops after the current recipient and
    // its outcome is taken in (history, log) before this returns true.
    bool confirmClose();

    // Ends a running job after the current recipient without asking and takes
    // in its outcome; the window calls it before it frees the gateway client.
    void shutDown();

    QTimer& messageSentTimer() { return m_messageSentTimer; }

public slots:
    void send();
    void sendFlash();
    void stop();

signals:
    // The SMS recipients that were served, for the recipient history.
    void smsSent(const QList<SentRecipient>& recipients);
    // MessageSendClearOK is on and nobody was missed: the compose area clears
    // the SMS text, the fax body and the fax subject.
    void clearMessageRequested();
    void runningChanged(bool running);
    void jobFinished(const SendOutcome& outcome);
    // The send time had passed and the user chose to send now: the message
    // goes out at once from now on.
    void sendTimeDropped();
    // Nothing to log in with: the user chose to open the options.
    void optionsRequested();
    // After a partly failed job the user chose to keep only these rows of
    // the recipient list (as they stood during the job): those whose
    // request failed or was never made.
    void keepOnlyRecipientsRequested(const QList<int>& rows);

private:
    void run(bool flash);
    void lock();
    void unlock();
    // The questions before a job; false when the user chose "Abbrechen".
    bool confirmSendTime(MessageDraft& draft);
    bool confirmBlankPlaceholders(const MessageDraft& draft, const QList<MessageRecipient>& recipients);
    bool confirmRepeat(const SendJob& job);
    bool confirmLargeJob(const SendJob& job);
    void showProgress(int done, int total);
    void takeResult(const SendResult& result);
    void finish(const SendOutcome& outcome);
    void logUnreportedOutcome(const SendOutcome& outcome) const;
    void debug(const QString& line) const;

    Parts m_parts;
    QPointer<QWidget> m_window;
    DraftProvider m_draft;
    ProxyPasswordPrompt m_proxyPrompt;
    MessageSendJob::ProgramFileProvider m_programFiles;
    ReportPresenter m_presentReport;

    SendJobRunner* m_runner = nullptr;
    // Holds every command that must not run during a job: a disabled group
    // keeps its actions disabled whatever their owners set meanwhile, and
    // gives each the state last set when it is enabled again.
    QActionGroup* m_lockedCommands = nullptr;
    bool m_locked = false;
    bool m_closing = false;

    // The job under way: one send job prepares it and evaluates its results.
    std::optional<MessageSendJob> m_sendJob;
    ComposeMode m_mode = ComposeMode::Sms;
    SendSettings m_settings;
    SendJob m_job;
    QString m_messageLine; // for the printed report
    int m_total = 0;
    QList<int> m_missedRows; // of the last job, for "Nur fehlgeschlagene behalten"

    RecentJobs m_recentJobs;

    QTimer m_messageSentTimer;
};

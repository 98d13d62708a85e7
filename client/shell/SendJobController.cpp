/*
 * Drives one send job at a time: run gathers the settings, the draft and the recipients, locks the
 * commands, asks its questions and hands the prepared SendJob to a SendJobRunner, whose finished
 * signal brings takeResult and finish, which report the outcome, unlock and emit the signals the
 * window listens to. m_locked, m_closing and the optional MessageSendJob tie these phases
 * together: every early return from run goes through unlock, which also drops the MessageSendJob,
 * and shutDown sets m_closing so that a job still behind an open question never starts and a
 * finished one is logged instead of shown.
 */
#include "shell/SendJobController.h"

#include "base/Clock.h"
#include "base/KonfigIni.h"
#include "base/LogWriter.h"
#include "base/UserPrompts.h"
#include "contacts/RecipientListModel.h"
#include "gateway/GatewayClient.h"
#include "messaging/SendJobRunner.h"
#include "messaging/SendSafety.h"
#include "messaging/SendTime.h"
#include "messaging/widgets/SendErrorReportDialog.h"
#include "messaging/widgets/SendProgressPanel.h"
#include "notify/StatusPanels.h"
#include "settings/Settings.h"
#include "settings/SettingsKeys.h"
#include "shell/MainCommands.h"

#include <QAction>
#include <QActionGroup>
#include <QLocale>
#include <QMenu>
#include <QWidget>

namespace {

using Command = MainCommands::Command;
using Menu = MainCommands::Menu;

// Ten seconds after finish shows an outcome, the send state panel is emptied and set back to the
// plain tone.
constexpr int kMessageSentClearMs = 10000;

// What would change the message, the recipients, the saved lists or the
// compose mode, or start other work, while a job runs. The send commands
// follow the compose area's own rule.
constexpr Command kLockedCommands[] = {
    Command::EnterNumber,
    Command::EnterNumberButton,
    Command::ShowHistory,
    Command::HistoryButton,
    Command::RemoveRecipient,
    Command::ClearRecipients,
    Command::EmptyRecipientList,
    Command::SaveList,
    Command::SaveListFromFileMenu,
    Command::ClearMessage,
    Command::PasteFromClipboard,
    Command::SetSendTime,
    Command::SendTimeButton,
    Command::ComposeModeButton,
    Command::RemoveFaxAttachment,
    Command::SearchContact,
    Command::SearchContactButton,
    Command::MarketingSelection,
    Command::MarketingSelectionButton,
    Command::Reminders,
    Command::RemindersButton,
    Command::Options,
    Command::ProxyPassword,
    Command::CheckForUpdates,
    Command::SynchronizeContacts,
    Command::NewOwnContact,
    Command::NewOwnContactButton,
    Command::NewContactInTree,
    Command::EditOwnContact,
    Command::DeleteOwnContact,
    Command::NewFolder,
    Command::RenameFolder,
    Command::DeleteFolder,
    Command::ImportContacts,
    Command::SortAscending,
    Command::SortDescending,
};
// Locked through their menu actions: disabling a menu's action makes its whole submenu
// unreachable.
constexpr Menu kLockedMenus[] = {Menu::LoadSavedList, Menu::DeleteSavedList, Menu::History, Menu::InsertTextBlock,
                                 Menu::InsertPlaceholder};

} // namespace

SendJobController::SendJobController(Parts parts, QWidget* window)
    : QObject(window)
    , m_parts(std::move(parts))
    , m_window(window)
    , m_runner(new SendJobRunner(this))
{
    // The default presenter runs the report dialog modally; m_window is a QPointer, so a window
    // already deleted gives the dialog no parent instead of a dangling one.
    m_presentReport = [this](const SendReport& report, bool offerKeepFailed) {
        SendErrorReportDialog dialog(report, m_parts.prompts, m_window);
        dialog.offerKeepFailed(offerKeepFailed);
        return dialog.exec() == SendErrorReportDialog::KeepFailedResult;
    };

    // Single shot and restarted by each finish, so a second job within ten seconds postpones the
    // clearing.
    m_messageSentTimer.setSingleShot(true);
    m_messageSentTimer.setInterval(kMessageSentClearMs);
    connect(&m_messageSentTimer, &QTimer::timeout, this, [this] {
        m_parts.panels.setText(StatusPanelId::SendState, QString());
        m_parts.panels.setTone(StatusPanelId::SendState, PanelTone::Plain);
    });

    m_lockedCommands = new QActionGroup(this);
    // No exclusion, since these unrelated commands share the group only to be switched off
    // together and checkable ones must keep their own checked state.
    m_lockedCommands->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    for (const Command command : kLockedCommands)
        m_lockedCommands->addAction(m_parts.commands.action(command));
    for (const Menu menu : kLockedMenus)
        m_lockedCommands->addAction(m_parts.commands.menu(menu)->menuAction());

    connect(m_runner, &SendJobRunner::progressed, this, &SendJobController::showProgress);
    connect(m_runner, &SendJobRunner::finished, this, &SendJobController::takeResult);
    connect(&m_parts.progress, &SendProgressPanel::stopRequested, this, &SendJobController::stop);

    MainCommands& c = m_parts.commands;
    connect(c.action(Command::SendMessage), &QAction::triggered, this, &SendJobController::send);
    connect(c.action(Command::SendFlashMessage), &QAction::triggered, this, &SendJobController::sendFlash);
}

SendJobController::~SendJobController() = default;

bool SendJobController::isRunning() const
{
    return m_runner->isRunning();
}

void SendJobController::send()
{
    run(false);
}

void SendJobController::sendFlash()
{
    run(true);
}

void SendJobController::stop()
{
    m_runner->requestStop();
}

void SendJobController::debug(const QString& line) const
{
    m_parts.log.writeDebug(m_parts.konfig.debugLevel, line);
}

void SendJobController::lock()
{
    // Repeated calls do nothing, so runningChanged fires once per change of state.
    if (m_locked)
        return;
    m_locked = true;
    m_lockedCommands->setEnabled(false);
    emit runningChanged(true);
}

void SendJobController::unlock()
{
    if (!m_locked)
        return;
    m_locked = false;
    // The MessageSendJob lives only while locked; each run that gets far enough emplaces a new
    // one.
    m_sendJob.reset();
    m_lockedCommands->setEnabled(true);
    m_parts.progress.end();
    // The owners compute their commands' states afresh from what is there now.
    emit runningChanged(false);
}

void SendJobController::run(bool flash)
{
    // The getter itself may be empty, or return null before start-up created the client; either
    // ends the run before anything is locked.
    GatewayClient* client = m_parts.client ? m_parts.client() : nullptr;
    // m_locked also covers the time before the runner starts, while a question is open, so a
    // second trigger during a prompt is ignored.
    if (isRunning() || m_locked || m_closing || !client || !m_draft)
        return;

    lock();

    const KonfigIni& konfig = m_parts.konfig;
    // Prompted only when the client holds no proxy password; a prompt closed without OK still lets
    // the job go on with what is known.
    if (konfig.proxyPasswordRequired && client->options().proxy.password.isEmpty() && m_proxyPrompt) {
        if (const std::optional<QString> password = m_proxyPrompt())
            client->setProxyPassword(*password);
    }
    debug(QStringLiteral("senden..."));

    // Read afresh for each job, so option changes between jobs apply; m_settings is kept for
    // finish, which reads clearAfterSend and senderNr.
    m_settings = SendSettings::read(m_parts.settings);
    if (!m_settings.hasCredentials()) {
        // unlock comes after the question but before optionsRequested, so the options open with
        // the commands enabled again.
        const bool openOptions =
            m_parts.prompts.offerAction(MessageSendJob::missingCredentialsText(), QStringLiteral("Optionen…"));
        unlock();
        if (openOptions)
            emit optionsRequested();
        return;
    }

    MessageDraft draft = m_draft();
    if (const QString refusal = MessageSendJob::refusal(draft, m_settings); !refusal.isEmpty()) {
        m_parts.prompts.showError(refusal);
        unlock();
        return;
    }
    if (!confirmSendTime(draft)) {
        unlock();
        return;
    }

    m_parts.panels.setText(StatusPanelId::SendState, QString());
    m_mode = draft.mode;
    m_missedRows.clear();
    // The report line falls back in order: the SMS text in SMS mode, else the fax subject, then
    // the fax body when not blank, then the first attachment's PDF name, or a default attachment's
    // when there is none.
    m_messageLine = SendReport::firstLineOf(draft.mode == ComposeMode::Sms          ? draft.smsText
                                            : !draft.faxSubject.trimmed().isEmpty() ? draft.faxSubject
                                            : !draft.faxBody.trimmed().isEmpty()    ? draft.faxBody
                                                                                 : draft.attachments.value(0).pdfName);
    const RecipientListModel& list = m_parts.recipients;
    QList<MessageRecipient> recipients;
    recipients.reserve(list.count());
    for (const ContactEntryPtr& entry : list.entries())
        recipients.append(MessageRecipient::of(*entry, draft.mode));
    // An empty list skips every question and the runner and goes straight to finish with an empty
    // outcome, which reports it and unlocks.
    if (recipients.isEmpty()) {
        m_total = 0;
        SendOutcome nothing;
        nothing.mode = m_mode;
        finish(nothing);
        return;
    }
    if (!confirmBlankPlaceholders(draft, recipients)) {
        unlock();
        return;
    }

    // The MessageSendJob must stay until takeResult, which evaluates the result through it.
    const MessageSendJob& job = m_sendJob.emplace(konfig, m_parts.appVersion ? m_parts.appVersion() : QString(),
                                                  m_parts.log.sink(), m_programFiles);
    // Shows each recipient number while it is prepared, so a long list shows progress before
    // anything is sent.
    SendJob gatewayJob = job.prepare(draft, flash, recipients, m_settings, [this](int n) {
        m_parts.panels.setText(StatusPanelId::SendState, QStringLiteral("bereite Empfänger %1 vor").arg(n));
    });
    // Short-circuit: a declined repeat question skips the large job question; declining either one
    // empties the preparation text left in the panel.
    if (!confirmRepeat(gatewayJob) || !confirmLargeJob(gatewayJob)) {
        m_parts.panels.setText(StatusPanelId::SendState, QString());
        unlock();
        return;
    }

    // The program was asked to end while a question was open: nothing goes out.
    if (m_closing) {
        m_parts.panels.setText(StatusPanelId::SendState, QString());
        unlock();
        return;
    }
    // Every request counts, none of the list's repeats.
    m_total = int(gatewayJob.recipients.size());
    // A copy kept for takeResult, which maps the results back to list rows and remembers the job
    // in m_recentJobs; gatewayJob itself is moved into the runner.
    m_job = gatewayJob;
    m_parts.panels.setText(StatusPanelId::SendState, QStringLiteral("sende Daten..."));
    debug(QStringLiteral("an webbrowser senden"));
    m_parts.progress.begin(m_total);
    m_runner->start(*client, std::move(gatewayJob));
}

bool SendJobController::confirmSendTime(MessageDraft& draft)
{
    if (!SendTime::hasPassed(draft.sendDate, m_parts.clock.now()))
        return true;
    // On "Jetzt senden" the time is cleared in the draft used for this job, and sendTimeDropped
    // lets the compose area drop it too.
    if (!m_parts.prompts.ask({SendTime::passedQuestion(draft.sendDate), QStringLiteral("Jetzt senden"), {}}).accepted)
        return false;
    draft.sendDate.clear();
    emit sendTimeDropped();
    return true;
}

bool SendJobController::confirmBlankPlaceholders(const MessageDraft& draft, const QList<MessageRecipient>& recipients)
{
    const QList<SendSafety::BlankRecipient> blanks = SendSafety::blankRecipients(draft, recipients);
    if (blanks.isEmpty())
        return true;
    const QString question = SendSafety::blankPlaceholderQuestion(blanks, int(recipients.size()));
    return m_parts.prompts.ask({question, QStringLiteral("Senden"), {}}).accepted;
}

bool SendJobController::confirmRepeat(const SendJob& job)
{
    const QString question = m_recentJobs.repeatQuestion(job, m_parts.clock.now());
    // An empty question means the job is no recent repeat, so nothing is asked.
    return question.isEmpty() || m_parts.prompts.ask({question, QStringLiteral("Nochmals senden"), {}}).accepted;
}

bool SendJobController::confirmLargeJob(const SendJob& job)
{
    // Asked only while kConfirmLargeJobOK is true; ticking "Nicht mehr fragen" on an accepted job
    // turns it off for good.
    if (!SendSafety::isLarge(job) || !m_parts.settings.value(SettingsKeys::kConfirmLargeJobOK))
        return true;
    const UserPrompts::Answer answer = m_parts.prompts.ask(
        {SendSafety::largeJobQuestion(job), QStringLiteral("Senden"), QStringLiteral("Nicht mehr fragen")});
    // Only a job that goes ahead settles the question for the future.
    if (answer.accepted && answer.checked && !m_parts.settings.setValue(SettingsKeys::kConfirmLargeJobOK, false))
        m_parts.log.write(QStringLiteral("Einstellung ConfirmLargeJobOK konnte nicht gespeichert werden"));
    return answer.accepted;
}

void SendJobController::showProgress(int done, int total)
{
    // Progress reported once the runner no longer runs is dropped, so the panel stays as finish
    // left it.
    if (isRunning())
        m_parts.progress.setProgress(done, total);
}

void SendJobController::takeResult(const SendResult& result)
{
    m_parts.panels.setText(StatusPanelId::SendState, QStringLiteral("empfange Daten..."));
    m_recentJobs.remember(m_job, result, m_parts.clock.now());
    // Positions in the list from 1: the failed ones, and those a stop left out.
    for (const RecipientResult& r : result.recipients) {
        // Example: a job with ids 1 to 5 stopped after three results, of which id 2 failed, gives
        // the rows 1, 3 and 4, since id minus one is the zero-based row.
        if (!r.sent())
            m_missedRows << r.recipient.id - 1;
    }
    for (qsizetype i = result.recipients.size(); i < m_job.recipients.size(); ++i)
        m_missedRows << m_job.recipients.at(i).id - 1;
    // Needed only between start and result, so cleared once the rows are taken.
    m_job = {};
    const SendOutcome outcome = m_sendJob->evaluate(m_mode, m_total, result);
    m_parts.panels.setText(StatusPanelId::SendState, QString());

    // German number formatting; an empty text leaves the account panel as it was.
    const QString balance = outcome.balanceText(QLocale(QLocale::German, QLocale::Germany));
    if (!balance.isEmpty())
        m_parts.panels.setText(StatusPanelId::Account, balance);

    if (!outcome.sentSms.isEmpty())
        emit smsSent(outcome.sentSms);
    finish(outcome);
}

void SendJobController::logUnreportedOutcome(const SendOutcome& outcome) const
{
    LogWriter& log = m_parts.log;
    log.write(QStringLiteral("Versand beim Beenden angehalten: %1 von %2 Empfängern gesendet, %3 nicht angeschrieben")
                  .arg(outcome.sent)
                  .arg(outcome.total)
                  .arg(outcome.notSent));
    for (const FailureRecord& failure : outcome.failures)
        log.write(
            QStringLiteral("nicht gesendet an %1 [%2] Fehler: %3").arg(failure.name, failure.number).arg(failure.code));
}

void SendJobController::finish(const SendOutcome& outcome)
{
    // The requests are over: no progress or stop button beside the report.
    m_parts.progress.end();
    // Started along with the new panel text, so the outcome stays visible for ten seconds.
    m_messageSentTimer.start();
    m_parts.panels.setText(StatusPanelId::SendState, outcome.statusText());
    m_parts.panels.setTone(StatusPanelId::SendState, outcome.statusKind() == SendOutcome::StatusKind::Success
                                                         ? PanelTone::Success
                                                         : PanelTone::Alert);

    if (m_closing) {
        // No dialog any more: the log keeps what became of every recipient.
        logUnreportedOutcome(outcome);
    } else {
        // Not closing: a job error, the failure report and the stop notice follow in this order,
        // each as its own modal dialog.
        if (outcome.jobError != SendOutcome::JobError::None)
            m_parts.prompts.showError(outcome.jobErrorText());
        if (!outcome.failures.isEmpty() && m_presentReport) {
            const SendReport report {outcome.failures, m_parts.clock.now(), m_settings.senderNr, m_messageLine};
            // Keeping only the missed ones makes sense when someone was reached.
            const bool offerKeep = outcome.sent > 0 && !m_missedRows.isEmpty();
            // The presenter is called whenever failures exist and a presenter is set; its answer
            // counts only when keeping was offered.
            if (m_presentReport(report, offerKeep) && offerKeep)
                emit keepOnlyRecipientsRequested(m_missedRows);
        }
        if (outcome.stopped) {
            m_parts.prompts.showInformation(
                QStringLiteral("Der Versand wurde angehalten: %1 von %2 Empfängern wurden nicht angeschrieben.")
                    .arg(outcome.notSent)
                    .arg(outcome.total));
        }
    }

    // sent must be above zero, so a job that reached nobody, an empty list for instance, never
    // clears the message.
    const bool everyoneServed = outcome.sent > 0 && outcome.failures.isEmpty() && !outcome.stopped
                                && outcome.jobError == SendOutcome::JobError::None;
    if (m_settings.clearAfterSend && everyoneServed)
        emit clearMessageRequested();

    // unlock comes before jobFinished, so its listeners find the commands already enabled and the
    // MessageSendJob gone.
    unlock();
    emit jobFinished(outcome);
}

bool SendJobController::confirmClose()
{
    if (!isRunning())
        return true;
    // A no keeps the job running and the window open.
    if (!m_parts.prompts.confirm(QStringLiteral("Der Versand läuft noch. Soll er nach dem aktuellen Empfänger "
                                                "angehalten und das Programm beendet werden ?")))
        return false;
    shutDown();
    return true;
}

void SendJobController::shutDown()
{
    // Also when no job runs: one being prepared behind an open question
    // must not start any more.
    m_closing = true;
    // Without a running job only the flag matters: run checks it after its questions, and finish
    // then logs instead of showing dialogs.
    if (!isRunning())
        return;
    m_runner->requestStop();
    m_runner->finishNow();
}

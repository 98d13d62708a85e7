/*
 * Drives the self-update from the main window. checkNow builds an UpdateQuery from the stored send
 * settings and the files in the program folder, sends it through the gateway on a worker thread,
 * and queryAnswered either reports that the version is current or starts the show timer;
 * takeOffers feeds offers from a send job into the same timer. showPanel resets the step to
 * Download, and each "Weiter" in runStep moves it on: Download, then Downloading (download on a
 * worker thread), then HandOver, which starts the updater and quits. While a worker runs, m_busy
 * blocks new queries, takeOffers and cancel. m_worker holds that thread so the destructor can wait
 * for it.
 */
#include "shell/UpdateController.h"

#include "base/InstallKind.h"
#include "base/KonfigIni.h"
#include "base/UserPrompts.h"
#include "gateway/GatewayClient.h"
#include "messaging/SendSettings.h"
#include "notify/StatusPanels.h"
#include "shell/MainCommands.h"
#include "update/ProgramFileInventory.h"
#include "update/UpdateDownloads.h"
#include "update/UpdateHandOver.h"
#include "update/UpdateQuery.h"
#include "update/widgets/UpdatePanel.h"

#include <QAction>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>

#include <memory>

using namespace Qt::StringLiterals;
using Command = MainCommands::Command;

namespace {

// Runs `work` on a thread of its own and `done` on the window thread after
// it; `context` going away drops `done`.
template <typename Result>
QThread* runOffThread(QObject* context, std::function<Result()> work, std::function<void(const Result&)> done)
{
    // The worker lambda writes the result and the finished handler reads it later, so both lambdas
    // share ownership of it and it lives as long as the one that runs last.
    auto result = std::make_shared<Result>();
    QThread* thread = QThread::create([result, work = std::move(work)] { *result = work(); });
    // With `context` as receiver the handler is queued onto the context's thread and is dropped if
    // the context is destroyed before the thread finishes.
    QObject::connect(thread, &QThread::finished, context, [result, done = std::move(done)] { done(*result); });
    // The thread deletes itself after finishing; callers keep it in a QPointer, which turns null
    // at that point.
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
    return thread;
}

} // namespace

UpdateController::UpdateController(Parts parts, QObject* parent)
    : QObject(parent)
    , m_parts(std::move(parts))
    , m_panel(new UpdatePanel(m_parts.coveredArea))
{
    // A 10 ms single shot: showPanel then runs from the event loop after the current slot has
    // returned, not inside it.
    m_showTimer.setSingleShot(true);
    m_showTimer.setInterval(10);
    connect(&m_showTimer, &QTimer::timeout, this, &UpdateController::showPanel);
    connect(m_parts.commands.action(Command::CheckForUpdates), &QAction::triggered, this, &UpdateController::checkNow);
    connect(m_panel->continueButton(), &QPushButton::clicked, this, &UpdateController::runStep);
    connect(m_panel->cancelButton(), &QPushButton::clicked, this, &UpdateController::cancel);
}

UpdateController::~UpdateController()
{
    // The gateway client and the folders the work uses outlive this.
    if (m_worker)
        m_worker->wait();
}

void UpdateController::setBusy(bool busy)
{
    // The window lock is optional; m_busy alone is what the slots check.
    m_busy = busy;
    if (m_parts.lockWindow)
        m_parts.lockWindow(busy);
}

void UpdateController::debugLog(const QString& line) const
{
    // Writes only at a debug level above zero and only when a log sink is set.
    if (m_parts.konfig.debugLevel > 0 && m_parts.log)
        m_parts.log(line);
}

bool UpdateController::packageManaged() const
{
    return isPackageManaged(m_parts.programFile());
}

void UpdateController::checkNow()
{
    // A query or a download is already using the gateway client.
    if (m_busy)
        return;
    QAction* command = m_parts.commands.action(Command::CheckForUpdates);
    // Stays disabled until queryAnswered enables it again, on the path without a gateway as well.
    command->setEnabled(false);
    // A panel that earlier offers were about to show is not shown now; the new answer decides.
    m_showTimer.stop();
    debugLog(u"starte Updateanfrage"_s);

    // The API key and the secure flag come from the stored send settings; test mode comes from the
    // ini's doNotSend.
    const SendSettings stored = SendSettings::read(m_parts.settings);
    m_parts.panels.setText(StatusPanelId::SendState, {});
    debugLog(u"TVersenden.Create"_s);
    UpdateQuery query;
    query.apiKey = stored.apiKey;
    query.appVersion = m_parts.appVersion();
    query.secure = stored.secure;
    query.testMode = m_parts.konfig.doNotSend;
    debugLog(u"Dateien lesen"_s);
    // The file list lets the gateway decide which program files have newer versions.
    query.programFiles = collectProgramFiles(m_parts.paths.programDir);

    GatewayClient* gateway = m_parts.gateway();
    // Without a gateway client the query is answered at once with no offers, which leads to the
    // "current version" message and enables the command again.
    if (!gateway) {
        queryAnswered({});
        return;
    }
    setBusy(true);
    m_parts.panels.setText(StatusPanelId::SendState, u"sende Daten..."_s);
    // The job is built here on the window thread and copied into the worker; only gateway->send
    // runs off the thread, and the second lambda runs on the window thread afterwards.
    m_worker = runOffThread<QList<ProgramFile>>(
        this, [gateway, job = query.job()] { return gateway->send(job).updateOffers(); },
        [this](const QList<ProgramFile>& offers) {
            setBusy(false);
            m_parts.panels.setText(StatusPanelId::SendState, u"empfange Daten..."_s);
            debugLog(u"Rückgabewerte parsen fertig"_s);
            queryAnswered(offers);
        });
}

void UpdateController::queryAnswered(const QList<ProgramFile>& offers)
{
    // The answer replaces any offers kept from earlier.
    m_offers = offers;
    m_parts.panels.setText(StatusPanelId::SendState, {});
    // An empty answer only informs; otherwise the panel opens through the timer.
    if (m_offers.isEmpty())
        m_parts.prompts.showInformation(u"Sie benutzen die aktuelle Version!"_s);
    else
        m_showTimer.start();
    m_parts.commands.action(Command::CheckForUpdates)->setEnabled(true);
    emit queryFinished();
}

void UpdateController::takeOffers(const QList<ProgramFile>& offers)
{
    if (m_busy)
        return;
    // While busy the current offers stay as they are, and the new ones are dropped.
    m_offers = offers;
    if (!m_offers.isEmpty())
        m_showTimer.start();
}

void UpdateController::showPanel()
{
    m_showTimer.stop();
    // Every showing starts again at the Download step, including after an earlier cancel or an
    // incomplete run.
    m_step = Step::Download;
    m_panel->setProgressText(u"Anzahl Downloads: %1"_s.arg(m_offers.size()));
    // With 3 offers the range is 0..3. With none, qMax keeps it at 0..1, because a QProgressBar
    // with equal bounds shows a busy indicator.
    m_panel->overallBar()->setRange(0, qMax(1, static_cast<int>(m_offers.size())));
    m_panel->overallBar()->setValue(0);
    m_panel->continueButton()->setEnabled(true);
    m_panel->cancelButton()->setEnabled(true);
    m_panel->setNote({});
    // The disabled "Weiter" button here is backed up by runStep, which also refuses to download
    // for a package-managed install.
    if (packageManaged()) {
        // The package manager owns the program folder: show what is
        // offered, and write nothing.
        QStringList names;
        for (const ProgramFile& offer : std::as_const(m_offers))
            names << u"%1 %2"_s.arg(offer.name, offer.version);
        m_panel->setNote(u"Angeboten: %1\nDiese Installation wird über die Paketverwaltung des Systems "
                         u"aktualisiert."_s.arg(names.join(u", "_s)));
        m_panel->continueButton()->setEnabled(false);
    }
    m_panel->cover(m_parts.coveredArea);
    m_panel->continueButton()->setFocus();
}

void UpdateController::runStep()
{
    // Disabled on each press; handOver's failure paths and cancel enable it again. In the
    // Downloading step a press does nothing.
    m_panel->continueButton()->setEnabled(false);
    if (m_step == Step::Download && !packageManaged())
        download();
    else if (m_step == Step::HandOver)
        handOver();
}

void UpdateController::download()
{
    // From here until the worker answers, runStep ignores further presses.
    m_step = Step::Downloading;
    const bool debug = m_parts.konfig.debugLevel > 0;
    // The gateway is looked up once here; if there is none, each download call does nothing.
    auto downloads = std::make_shared<UpdateDownloads>(
        m_parts.paths.programDir,
        [gateway = m_parts.gateway()](const QString& url, const QString& name, const QString& storeAs) {
            if (gateway)
                gateway->download(url, name, QString(), storeAs);
        },
        m_parts.log, debug);
    if (!downloads->createTempDir()) {
        m_parts.prompts.showError(u"System kann das Verzeichnis \n\r"_s + downloads->tempDir() + u"\n\r"_s
                                  + u"nicht erzeugen."_s);
    }

    setBusy(true);
    // Cancel stays disabled while the worker runs; cancel() would also return early because m_busy
    // is set.
    m_panel->cancelButton()->setEnabled(false);
    m_panel->overallBar()->setRange(0, qMax(1, static_cast<int>(m_offers.size())));
    QPointer<UpdatePanel> panel = m_panel;
    // Called on the worker thread: it copies the values and queues the widget update onto the
    // panel's thread, because widgets are only touched there.
    const UpdateDownloads::Progress progress = [panel](const QString& label, int overall, bool fileBusy) {
        QMetaObject::invokeMethod(
            panel,
            [panel, label, overall, fileBusy] {
                panel->setProgressText(label);
                panel->overallBar()->setValue(overall);
                panel->fileBar()->setEnabled(fileBusy);
            },
            Qt::QueuedConnection);
    };
    // The worker gets its own copy of the offers and shares ownership of the downloads object with
    // this lambda.
    m_worker = runOffThread<int>(
        this, [downloads, offers = m_offers, progress] { return downloads->run(offers, progress); },
        [this](const int& started) {
            setBusy(false);
            // The count adds up across runs. If a first run started 2 downloads and a later one
            // started 0, the total is still 2, so the hand-over happens.
            m_downloadsStarted += started;
            m_panel->cancelButton()->setEnabled(true);
            emit downloadsFinished();
            // With no download started so far, the step stays at Downloading and "Weiter" stays
            // disabled until cancel and a new showing.
            if (m_downloadsStarted > 0) {
                m_step = Step::HandOver;
                handOver();
            }
        });
}

void UpdateController::handOver()
{
    const QString& programDir = m_parts.paths.programDir;
    debugLog(u"starte: "_s + UpdateHandOver::updaterPath(programDir));
    // The program ends only for an updater that can take over; otherwise it
    // stays and says why, and "Weiter" tries again.
    if (const QString problem = UpdateHandOver::problem(programDir); !problem.isEmpty()) {
        m_parts.prompts.showError(u"Das Update kann nicht abgeschlossen werden.\n%1"_s.arg(problem));
        // m_step is still HandOver, so the next "Weiter" calls handOver again.
        m_panel->continueButton()->setEnabled(true);
        return;
    }
    // Runs only after both checks pass and before the updater starts, so the data is stored by the
    // time quit ends the program.
    if (m_parts.storeBeforeHandOver)
        m_parts.storeBeforeHandOver();
    if (!UpdateHandOver::start(programDir)) {
        m_parts.prompts.showError(
            u"Das Update kann nicht abgeschlossen werden.\n"
            u"Das Aktualisierungsprogramm %1 lässt sich nicht starten."_s.arg(UpdateHandOver::updaterPath(programDir)));
        m_panel->continueButton()->setEnabled(true);
        return;
    }
    // Reached only when the updater started.
    m_parts.quit();
}

void UpdateController::cancel()
{
    // Ignored while a worker runs.
    if (m_busy)
        return;
    // Prepares the button for the next showing; the step itself is reset by showPanel.
    m_panel->continueButton()->setEnabled(true);
    m_panel->hide();
}

#pragma once

#include "base/AppPaths.h"
#include "base/LogSink.h"
#include "gateway/ProgramFile.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class GatewayClient;
class KonfigIni;
class MainCommands;
class Settings;
class StatusPanels;
class UpdatePanel;
class UserPrompts;
class QThread;
class QWidget;

// The self-update: "Jetzt nach Updates suchen" asks the gateway which of
// the program's files are newer; offers (also those that come with a send
// job) bring up the update panel over the window. "Weiter" downloads every
// offer into temp/ (kept only with the offered checksum), unpacks the
// updater's own package, starts the updater and ends the program, which
// the updater then starts again. Downloads run off the window thread; the
// panel shows their progress. A program installed by the package manager
// only shows what is offered.
class UpdateController : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        const KonfigIni& konfig;
        Settings& settings;
        UserPrompts& prompts;
        StatusPanels& panels;
        MainCommands& commands;
        LogSink log;
        AppPaths paths;
        std::function<QString()> programFile;
        std::function<GatewayClient*()> gateway;
        std::function<QString()> appVersion;
        // Keeps what the program must not lose when it ends for the updater.
        std::function<void()> storeBeforeHandOver;
        // Ends the program at once (no questions, no closing steps).
        std::function<void()> quit;
        // Takes the menus and tool bars out of use while the gateway client
        // works for the update (a send job would use it at the same time).
        std::function<void(bool locked)> lockWindow;
        QWidget* coveredArea;
    };

    UpdateController(Parts parts, QObject* parent = nullptr);
    ~UpdateController() override;

    UpdatePanel* panel() const { return m_panel; }
    const QList<ProgramFile>& offers() const { return m_offers; }
    int downloadsStarted() const { return m_downloadsStarted; }
    bool busy() const { return m_busy; }

public slots:
    // The update query on demand.
    void checkNow();
    // Offers that came with a send job.
    void takeOffers(const QList<ProgramFile>& offers);
    // "Weiter".
    void runStep();
    // "Abbrechen".
    void cancel();

signals:
    // A query or the downloads ended (for tests and the status bar).
    void queryFinished();
    void downloadsFinished();

private:
    enum class Step { Download = 1, Downloading = 2, HandOver = 3 };

    void showPanel();
    void setBusy(bool busy);
    void queryAnswered(const QList<ProgramFile>& offers);
    void download();
    void handOver();
    void debugLog(const QString& line) const;
    bool packageManaged() const;

    Parts m_parts;
    UpdatePanel* m_panel;
    QTimer m_showTimer;
    QList<ProgramFile> m_offers;
    Step m_step = Step::Download;
    int m_downloadsStarted = 0;
    bool m_busy = false;
    QPointer<QThread> m_worker;
};

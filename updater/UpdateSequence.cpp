/*
 * Runs the update as a chain of timer ticks. start arms the step timer, and takeStep acts on
 * m_step. checkRunning polls until no served program runs, then sets m_step to Installing and arms
 * the step timer again. Only these two handlers advance m_step. The timers repeat unless stopped,
 * so each handler stops its own timer first and restarts a timer only when another tick is wanted.
 */
#include "updater/UpdateSequence.h"

#include "updater/PackageInstaller.h"
#include "updater/ProductRestart.h"
#include "updater/ServedProducts.h"

#include <utility>

UpdateSequence::UpdateSequence(QString programDir, QStringList restartParameters, const SettingsFile& machine,
                               ProgramStarter& starter, Timing timing, QObject* parent)
    : QObject(parent)
    , m_programDir(std::move(programDir))
    , m_restartParameters(std::move(restartParameters))
    , m_machine(machine)
    , m_starter(starter)
{
    m_stepTimer.setInterval(timing.beforeStep);
    m_checkTimer.setInterval(timing.runningCheck);
    connect(&m_stepTimer, &QTimer::timeout, this, &UpdateSequence::takeStep);
    connect(&m_checkTimer, &QTimer::timeout, this, &UpdateSequence::checkRunning);
}

void UpdateSequence::start()
{
    m_step = Step::Waiting;
    m_stepTimer.start();
}

void UpdateSequence::stop()
{
    m_stepTimer.stop();
    m_checkTimer.stop();
}

void UpdateSequence::takeStep()
{
    m_stepTimer.stop();
    switch (m_step) {
    case Step::Waiting:
        setStatus(QStringLiteral("Prüfe Update-Files"));
        m_checkTimer.start();
        // Both texts are emitted one after the other; a label connected to statusChanged ends up
        // showing the second.
        setStatus(QStringLiteral("Prüfe ob Anwendung noch aktiv ist ..."));
        break;
    case Step::Installing: {
        setStatus(QStringLiteral("Applikation ist beendet"));
        const PackageInstaller::Result installation = PackageInstaller(m_programDir).installAll();
        if (!installation.ok) {
            emit installationFailed(installation.error);
            // No timer is started again, so m_step stays at Installing and the sequence ends here.
            return;
        }
        m_step = Step::Restarting;
        m_stepTimer.start();
        break;
    }
    case Step::Restarting:
        restartProducts(m_restartParameters, m_programDir, m_machine, m_starter);
        emit finished();
        break;
    }
}

void UpdateSequence::checkRunning()
{
    m_checkTimer.stop();
    if (servedProgramRunning(m_programDir)) {
        setStatus(QStringLiteral("Applikation läuft noch !!! "));
        m_checkTimer.start();
        return;
    }
    m_step = Step::Installing;
    m_stepTimer.start();
    setStatus(QStringLiteral("Applikation läuft nicht mehr"));
}

void UpdateSequence::setStatus(const QString& text)
{
    emit statusChanged(text);
}

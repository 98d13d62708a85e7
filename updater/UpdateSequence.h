#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>

class ProgramStarter;
class SettingsFile;

// The pause before each step, and between two looks whether a served
// program still runs.
struct UpdateTiming
{
    std::chrono::milliseconds beforeStep {300};
    std::chrono::milliseconds runningCheck {800};
};

// The updater's course, driven by two single-shot timers on the one
// thread: a short pause before each step, and the running check that looks
// again and again while a served program still shows its window. Waiting,
// then installing every package, then restarting the served products; the
// window shows the status texts and closes on `finished`. Every tick stops
// its own timer first, so no two ticks ever overlap. When the installation
// fails, the course stops where it is: nothing is restarted and no timer
// runs, and the window stays with the error until the user closes it.
class UpdateSequence : public QObject
{
    Q_OBJECT

public:
    enum class Step {
        Waiting = 0,
        Installing = 10,
        Restarting = 99,
    };

    using Timing = UpdateTiming;

    UpdateSequence(QString programDir, QStringList restartParameters, const SettingsFile& machine,
                   ProgramStarter& starter, Timing timing = {}, QObject* parent = nullptr);

    // Once the window is shown.
    void start();
    // The user closed the window: nothing more is installed or started.
    void stop();

    Step step() const { return m_step; }
    bool timerRunning() const { return m_stepTimer.isActive() || m_checkTimer.isActive(); }

signals:
    void statusChanged(const QString& text);
    void installationFailed(const QString& error);
    void finished();

private:
    void takeStep();
    void checkRunning();
    void setStatus(const QString& text);

    QString m_programDir;
    QStringList m_restartParameters;
    const SettingsFile& m_machine;
    ProgramStarter& m_starter;
    Step m_step = Step::Waiting;
    QTimer m_stepTimer;
    QTimer m_checkTimer;
};

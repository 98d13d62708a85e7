#pragma once

#include <QObject>

#include <array>
#include <csignal>

class QSocketNotifier;

// Turns the signals with which a desktop session or a terminal asks the
// program to end (SIGTERM at log-out and shutdown, SIGHUP, SIGINT) into a
// Qt signal on the main thread, so that the program can close its window as
// "Beenden" does instead of dying on the spot. The handler only writes to a
// socket pair; one instance per process.
class TerminationSignal : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignal(QObject* parent = nullptr);
    ~TerminationSignal() override;

    // True once a signal has arrived (also while the event loop was not
    // running yet, as during the start-up sequence).
    bool wasRequested() const { return m_requested; }

signals:
    void requested(int signalNumber);

private:
    void readSignal();

    static constexpr std::array<int, 3> kSignals {SIGTERM, SIGHUP, SIGINT};
    std::array<struct sigaction, kSignals.size()> m_previous {};
    QSocketNotifier* m_notifier = nullptr;
    bool m_installed = false;
    bool m_requested = false;
};

#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

class Clock;

// The birthday reminder worker. Every 200 ms it looks whether a check is
// due (the first one at once, then at most once a minute) and has the
// window thread do it: find who is due today and, if anyone, announce the
// names. It waits until the window thread has done each part, and never
// touches the contacts or the notice itself.
//
// Stopping is cooperative and never waits for the window thread: a worker
// waiting for a hand-over gives it up, and a hand-over still queued then
// does nothing when it comes round.
class ReminderThread : public QThread
{
    Q_OBJECT

public:
    static constexpr int kTickMs = 200;
    static constexpr qint64 kCheckIntervalMs = 60 * 1000;

    // Both run on the window thread. The check returns the names of who is
    // due today; the notice gets them one per line, each line ended by CR LF.
    using Check = std::function<QStringList()>;
    using Notice = std::function<void(const QString& names)>;

    // `windowSide` lives on the window thread and carries the hand-overs;
    // it must outlive the running worker (stop() first).
    ReminderThread(const Clock& clock, QObject* windowSide, Check check, Notice notice, QObject* parent = nullptr);
    ~ReminderThread() override;

    // Reminders are on from the start; switched off, the worker checks no
    // more until the program starts again.
    bool isActive() const { return m_active.load(); }
    void setActive(bool active) { m_active.store(active); }

    // The names of the last check that found any, CR LF after each.
    QString lastNames() const;
    // When the last check ran; invalid before the first one.
    QDateTime lastCheck() const;

    // Asks the worker to end and waits until it has (within one pass of its
    // loop). Safe to call more than once, and before the worker started.
    void stop();

protected:
    void run() override;

private:
    struct Sync;

    bool checkIsDue() const;
    // Runs `work` on the window thread and waits for it; false when the
    // worker was stopped meanwhile.
    bool handOver(std::function<void()> work);

    const Clock& m_clock;
    QObject* m_windowSide;
    Check m_check;
    Notice m_notice;
    std::atomic_bool m_active {true};
    std::shared_ptr<Sync> m_sync;
    QString m_names;       // guarded by m_sync->mutex
    QDateTime m_lastCheck; // guarded by m_sync->mutex
};

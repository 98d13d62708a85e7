/*
 * Runs a polling loop on its own thread that hands each due check, and any notice, to the window
 * thread and blocks until that work has run. The two threads share only the Sync record, the
 * active flag and the two guarded results. Sync is held by shared_ptr so that queued hand-overs
 * can still lock it after the worker object is gone. stop() sets the flag, wakes every waiter and
 * joins the thread.
 */
#include "notify/ReminderThread.h"

#include "base/Clock.h"

#include <QMutex>
#include <QMutexLocker>
#include <QWaitCondition>

using namespace Qt::StringLiterals;

// Shared with the hand-overs on the window thread, which may outlive the
// worker object.
struct ReminderThread::Sync
{
    // Guards stopping, the counters and the worker's m_names and m_lastCheck.
    QMutex mutex;
    QWaitCondition wake;
    // Once set, it is never cleared.
    bool stopping = false;
    // Number of the last hand-over posted; each one takes the next number.
    quint64 posted = 0;
    // Number of the last hand-over that ran on the window thread.
    quint64 finished = 0;
};

ReminderThread::ReminderThread(const Clock& clock, QObject* windowSide, Check check, Notice notice, QObject* parent)
    : QThread(parent)
    , m_clock(clock)
    , m_windowSide(windowSide)
    , m_check(std::move(check))
    , m_notice(std::move(notice))
    , m_sync(std::make_shared<Sync>())
{
}

ReminderThread::~ReminderThread()
{
    stop();
}

QString ReminderThread::lastNames() const
{
    QMutexLocker lock(&m_sync->mutex);
    return m_names;
}

QDateTime ReminderThread::lastCheck() const
{
    QMutexLocker lock(&m_sync->mutex);
    return m_lastCheck;
}

void ReminderThread::stop()
{
    {
        QMutexLocker lock(&m_sync->mutex);
        m_sync->stopping = true;
        m_sync->wake.wakeAll();
    }
    wait();
}

bool ReminderThread::checkIsDue() const
{
    const QDateTime last = lastCheck();
    return !last.isValid() || m_clock.now() > last.addMSecs(kCheckIntervalMs);
}

void ReminderThread::run()
{
    const std::shared_ptr<Sync> sync = m_sync;
    for (;;) {
        {
            QMutexLocker lock(&sync->mutex);
            // The flag is read before and after the timed wait, so a stop just before or during it
            // ends the loop without a further check.
            if (!sync->stopping)
                sync->wake.wait(&sync->mutex, kTickMs);
            if (sync->stopping)
                return;
        }
        if (!m_active.load() || !checkIsDue())
            continue;

        auto names = std::make_shared<QStringList>();
        // The list lives in a shared_ptr, so the window thread writes into storage that stays
        // valid even if the worker gave up waiting.
        if (!handOver([names, check = m_check] { *names = check(); }))
            return;
        if (!names->isEmpty()) {
            QString text;
            for (const QString& name : std::as_const(*names))
                text += name + u"\r\n"_s;
            {
                QMutexLocker lock(&sync->mutex);
                m_names = text;
            }
            if (!handOver([text, notice = m_notice] { notice(text); }))
                return;
        }
        QMutexLocker lock(&sync->mutex);
        // Recorded also when nobody was due, so the next check comes a minute later; a stop during
        // a hand-over skips this.
        m_lastCheck = m_clock.now();
    }
}

bool ReminderThread::handOver(std::function<void()> work)
{
    const std::shared_ptr<Sync> sync = m_sync;
    quint64 ticket = 0;
    {
        QMutexLocker lock(&sync->mutex);
        if (sync->stopping)
            return false;
        ticket = ++sync->posted;
    }
    QMetaObject::invokeMethod(
        m_windowSide,
        [sync, ticket, work = std::move(work)] {
            {
                QMutexLocker lock(&sync->mutex);
                if (sync->stopping)
                    return;
            }
            work();
            QMutexLocker lock(&sync->mutex);
            sync->finished = ticket;
            sync->wake.wakeAll();
        },
        Qt::QueuedConnection);

    QMutexLocker lock(&sync->mutex);
    while (sync->finished < ticket && !sync->stopping)
        sync->wake.wait(&sync->mutex);
    // True only when this hand-over ran; a stop that ended the wait gives false.
    return sync->finished >= ticket;
}

#include "messaging/SendJobRunner.h"

#include "base/ProgressPace.h"
#include "gateway/GatewayClient.h"

#include <QThread>

SendJobRunner::SendJobRunner(QObject* parent)
    : QObject(parent)
{
}

SendJobRunner::~SendJobRunner()
{
    if (m_thread) {
        m_stop = true;
        m_thread->wait();
    }
}

bool SendJobRunner::start(GatewayClient& client, SendJob job)
{
    if (m_thread)
        return false;
    m_stop = false;
    m_done = 0;
    m_progressPending = false;
    m_total = int(job.recipients.size());
    m_result = {};
    GatewayClient::Observer observer;
    observer.stopRequested = [this] { return m_stop.load(); };
    // The window hears of the first and the last recipient and in between at
    // most every kProgressIntervalMs, and at most one progress event waits in
    // its queue, showing the latest count when it is handled: a fast job
    // neither floods the queue nor keeps the window busy painting.
    auto pace = std::make_shared<ProgressPace>(kProgressIntervalMs);
    observer.recipientDone = [this, pace](int done, const RecipientResult&) {
        m_done = done;
        if (done != 1 && done != m_total && !pace->due())
            return;
        if (m_progressPending.exchange(true))
            return;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_progressPending = false;
                emit progressed(m_done.load(), m_total);
            },
            Qt::QueuedConnection);
    };
    m_thread.reset(QThread::create([this, &client, job = std::move(job), observer = std::move(observer)] {
        m_result = client.send(job, observer);
    }));
    m_thread->setObjectName(QStringLiteral("send job"));
    const int generation = ++m_generation;
    connect(
        m_thread.get(), &QThread::finished, this,
        [this, generation] {
            if (generation == m_generation)
                deliver();
        },
        Qt::QueuedConnection);
    m_thread->start();
    return true;
}

void SendJobRunner::requestStop()
{
    m_stop = true;
}

void SendJobRunner::finishNow()
{
    if (!m_thread)
        return;
    m_thread->wait();
    deliver();
}

void SendJobRunner::deliver()
{
    // The queued call after finishNow() finds nothing left to deliver.
    if (!m_thread)
        return;
    m_thread->wait();
    m_thread.reset();
    const SendResult result = std::move(m_result);
    m_result = {};
    emit finished(result);
}

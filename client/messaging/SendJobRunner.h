#pragma once

#include "gateway/SendJob.h"
#include "gateway/SendResult.h"

#include <QObject>

#include <atomic>
#include <memory>

class GatewayClient;
class QThread;

// Runs one gateway job on a worker thread, so the window keeps answering
// while the requests go out one after another in list order. Progress and
// the result arrive as signals on the thread that owns the runner. While a
// job runs the caller must leave the gateway client alone.
class SendJobRunner : public QObject
{
    Q_OBJECT

public:
    // The most progressed() waits between two recipients' reports.
    static constexpr qint64 kProgressIntervalMs = 50;

    explicit SendJobRunner(QObject* parent = nullptr);
    // Stops after the current recipient and waits; the result is dropped.
    ~SendJobRunner() override;

    bool isRunning() const { return m_thread != nullptr; }
    int total() const { return m_total; }

    // False when a job is still running.
    bool start(GatewayClient& client, SendJob job);

    // The job ends after the recipient whose request is under way; the
    // result then lists only the recipients that were sent to.
    void requestStop();
    bool stopRequested() const { return m_stop.load(); }

    // Waits for the job to end and emits finished() before returning (used
    // when the window closes during a job). Nothing happens without a job.
    void finishNow();

signals:
    void progressed(int done, int total);
    void finished(const SendResult& result);

private:
    void deliver();

    std::unique_ptr<QThread> m_thread;
    SendResult m_result; // written by the worker, read after it ended
    std::atomic<bool> m_stop {false};
    std::atomic<int> m_done {0};
    std::atomic<bool> m_progressPending {false};
    int m_total = 0;
    int m_generation = 0; // the job whose end a queued delivery belongs to
};

#pragma once

#include <QElapsedTimer>

#include <functional>

// Decides when a long task shows its progress: at most once per interval,
// so that a fast task does not spend its time painting. Measured on a
// monotonic clock that tests may replace.
class ProgressPace
{
public:
    // Milliseconds on a clock that never goes back.
    using Clock = std::function<qint64()>;

    // The interval starts now; an empty clock means the system's.
    explicit ProgressPace(qint64 intervalMs, Clock clock = {});

    // True once the interval has passed since the start or since it last
    // said so; then the next interval starts.
    bool due();

private:
    qint64 now() const;

    qint64 m_intervalMs;
    Clock m_clock;
    QElapsedTimer m_timer;
    qint64 m_last = 0;
};

/*
 * Compares each reading of the injected or system clock with the last moment due() returned true,
 * counting from construction.
 */
#include "base/ProgressPace.h"

ProgressPace::ProgressPace(qint64 intervalMs, Clock clock)
    : m_intervalMs(intervalMs)
    , m_clock(std::move(clock))
{
    if (!m_clock)
        m_timer.start();
    m_last = now();
}

qint64 ProgressPace::now() const
{
    return m_clock ? m_clock() : m_timer.elapsed();
}

bool ProgressPace::due()
{
    const qint64 time = now();
    if (time - m_last < m_intervalMs)
        return false;
    m_last = time;
    return true;
}

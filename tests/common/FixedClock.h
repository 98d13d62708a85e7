#pragma once

#include "base/Clock.h"

#include <QDateTime>
#include <QMutex>
#include <QMutexLocker>

// A clock that stands still until the test moves it. Safe to read from a
// worker thread while the test moves it.
class FixedClock final : public Clock
{
public:
    explicit FixedClock(QDateTime now = QDateTime(QDate(2024, 3, 7), QTime(12, 0)))
        : m_now(std::move(now))
    {
    }

    QDateTime now() const override
    {
        QMutexLocker lock(&m_mutex);
        return m_now;
    }

    void set(const QDateTime& now)
    {
        QMutexLocker lock(&m_mutex);
        m_now = now;
    }
    void advanceMSecs(qint64 msecs)
    {
        QMutexLocker lock(&m_mutex);
        m_now = m_now.addMSecs(msecs);
    }

private:
    mutable QMutex m_mutex;
    QDateTime m_now;
};

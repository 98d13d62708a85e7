#pragma once

#include "base/Clock.h"

#include <QDateTime>

// A clock that stands still until the test moves it.
class FixedClock final : public Clock
{
public:
    explicit FixedClock(QDateTime now = QDateTime(QDate(2024, 3, 7), QTime(12, 0)))
        : m_now(std::move(now))
    {
    }

    QDateTime now() const override { return m_now; }

    void set(const QDateTime& now) { m_now = now; }
    void advanceMSecs(qint64 msecs) { m_now = m_now.addMSecs(msecs); }

private:
    QDateTime m_now;
};

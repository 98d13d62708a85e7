#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

// The one source of "now" and "today", so that date rules can be tested on
// fixed days.
class Clock
{
public:
    // Now as the wall clock shows it, without a time zone attached.
    struct WallTime
    {
        QDate date;
        QTime time;
    };

    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
    // For stamping many lines a second: the system clock reads it without
    // the time-zone check that every local QDateTime makes.
    virtual WallTime wallTime() const
    {
        const QDateTime at = now();
        return {at.date(), at.time()};
    }
};

class SystemClock final : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    WallTime wallTime() const override;
};

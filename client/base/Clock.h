#pragma once

#include <QDate>
#include <QDateTime>

// The one source of "now" and "today", so that date rules can be tested on
// fixed days.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
};

class SystemClock final : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

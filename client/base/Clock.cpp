#include "base/Clock.h"

#include <algorithm>
#include <ctime>

Clock::WallTime SystemClock::wallTime() const
{
    timespec now {};
    std::tm local {};
    if (clock_gettime(CLOCK_REALTIME, &now) != 0 || !localtime_r(&now.tv_sec, &local))
        return Clock::wallTime();
    // A leap second shows as the last second of its minute.
    return {QDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday),
            QTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59), int(now.tv_nsec / 1000000))};
}

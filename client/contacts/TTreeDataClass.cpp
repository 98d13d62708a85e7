/*
 * Converts between QDate and a count of days since 30 December 1899, where 0 stands for "no date".
 */
#include "contacts/TTreeDataClass.h"

#include <cmath>

namespace {

const QDate kDayZero(1899, 12, 30);

} // namespace

double dateToDays(const QDate& date)
{
    // Day zero itself also maps to 0, so 30.12.1899 reads back as no date.
    return date.isValid() ? static_cast<double>(kDayZero.daysTo(date)) : 0.0;
}

QDate daysToDate(double days)
{
    // Infinite, NaN, zero or out-of-range counts give an invalid date. floor drops any fraction of
    // a day: 1.75 gives 31.12.1899, and -0.5 gives 29.12.1899.
    if (!std::isfinite(days) || days == 0.0 || std::fabs(days) > 3.0e6)
        return {};
    return kDayZero.addDays(static_cast<qint64>(std::floor(days)));
}

/*
 * Builds yearless dates in the placeholder year, then prints them with or without the year
 * depending on hasYear().
 */
#include "contacts/ContactDate.h"

ContactDate ContactDate::withoutYear(int month, int day)
{
    return ContactDate(QDate(kStoredUnknownYear, month, day));
}

QString ContactDate::toText() const
{
    if (!isValid())
        return {};
    return m_date.toString(hasYear() ? QStringLiteral("dd.MM.yyyy") : QStringLiteral("dd.MM."));
}

#include "contacts/vcard/VCardDate.h"

namespace {

// Reads exactly `count` digits at `pos`; -1 when they are not all digits.
int digitsAt(QStringView text, qsizetype pos, qsizetype count)
{
    if (pos + count > text.size())
        return -1;
    int value = 0;
    for (qsizetype i = pos; i < pos + count; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// A time after the date ("T10:00:00Z", "T100000+0200") is not needed, but
// it must look like one so that text that merely starts with a date is not
// taken for it.
bool isTimePart(QStringView text)
{
    if (text.isEmpty())
        return true;
    if (text.front() != u'T' && text.front() != u't')
        return false;
    for (const QChar c : text.mid(1)) {
        const bool ok =
            c.isDigit() || c == u':' || c == u'+' || c == u'-' || c == u'Z' || c == u'z' || c == u'.' || c == u',';
        if (!ok || c.unicode() > 127)
            return false;
    }
    return true;
}

// Month and day at `pos`, as "MMDD" or, when `extended`, "MM-DD"; what
// follows must be a time.
bool readMonthAndDay(QStringView text, qsizetype pos, bool extended, VCardDate& date)
{
    date.month = digitsAt(text, pos, 2);
    pos += 2;
    if (extended) {
        if (pos >= text.size() || text.at(pos) != u'-')
            return false;
        ++pos;
    }
    date.day = digitsAt(text, pos, 2);
    return date.month >= 0 && date.day >= 0 && isTimePart(text.mid(pos + 2));
}

bool hasDashAt(QStringView text, qsizetype pos)
{
    return pos < text.size() && text.at(pos) == u'-';
}

} // namespace

bool VCardDate::isValid() const
{
    if (year < 0 || year > 9999)
        return false;
    // A day without a year may be 29 February; any leap year checks that.
    return QDate::isValid(year == 0 ? 2000 : year, month, day);
}

QDate VCardDate::toDate() const
{
    return isValid() && hasYear() ? QDate(year, month, day) : QDate();
}

VCardDate VCardDate::parse(QStringView text, int omittedYear)
{
    text = text.trimmed();
    VCardDate date;
    bool read = false;
    if (text.startsWith(u"--")) {
        read = readMonthAndDay(text, 2, hasDashAt(text, 4), date);
    } else {
        date.year = digitsAt(text, 0, 4);
        const bool extended = hasDashAt(text, 4);
        read = date.year >= 0 && readMonthAndDay(text, extended ? 5 : 4, extended, date);
        if (read && omittedYear != 0 && date.year == omittedYear)
            date.year = 0;
    }
    if (!read || !date.isValid())
        return {};
    return date;
}

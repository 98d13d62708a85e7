#include "database/SqlRow.h"

#include <cmath>
#include <limits>

SqlRow::SqlRow(QSharedPointer<const QStringList> columns, QVariantList values)
    : m_columns(std::move(columns))
    , m_values(std::move(values))
{
}

const QStringList& SqlRow::columns() const
{
    static const QStringList none;
    return m_columns ? *m_columns : none;
}

qsizetype SqlRow::indexOf(QStringView column) const
{
    const QStringList& names = columns();
    // Callers nearly always spell the column as the table does.
    for (qsizetype i = 0; i < names.size() && i < m_values.size(); ++i) {
        if (names.at(i) == column)
            return i;
    }
    for (qsizetype i = 0; i < names.size() && i < m_values.size(); ++i) {
        if (names.at(i).compare(column, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant SqlRow::value(QStringView column) const
{
    const qsizetype i = indexOf(column);
    return i < 0 ? QVariant() : m_values.at(i);
}

const QVariant& SqlRow::valueAt(qsizetype position) const
{
    static const QVariant null;
    return position >= 0 && position < m_values.size() ? m_values.at(position) : null;
}

QStringView SqlRow::convertedText(qsizetype position) const
{
    const QVariant& value = valueAt(position);
    if (value.isNull())
        return {};
    m_converted.append(value.toString());
    return m_converted.constLast();
}

bool SqlRow::isNull(QStringView column) const
{
    return value(column).isNull();
}

QString SqlRow::text(QStringView column) const
{
    return textOf(value(column));
}

qint32 SqlRow::integer(QStringView column) const
{
    return integerOf(value(column));
}

QDateTime SqlRow::dateTime(QStringView column) const
{
    return dateTimeOf(value(column));
}

QDate SqlRow::date(QStringView column) const
{
    return dateOf(value(column));
}

QString SqlRow::textOf(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

qint32 SqlRow::integerOf(const QVariant& v)
{
    if (v.isNull())
        return 0;
    bool ok = false;
    const qlonglong number = v.toLongLong(&ok);
    if (ok && number >= std::numeric_limits<qint32>::min() && number <= std::numeric_limits<qint32>::max())
        return static_cast<qint32>(number);
    return 0;
}

QDateTime SqlRow::zeroDate()
{
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

QDateTime SqlRow::dateTimeOf(const QVariant& v)
{
    if (v.isNull())
        return zeroDate();

    const int type = v.metaType().id();
    if (type == QMetaType::QDateTime)
        return v.toDateTime();
    if (type == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    if (type == QMetaType::Double || type == QMetaType::Int || type == QMetaType::LongLong) {
        const double days = v.toDouble();
        if (!std::isfinite(days) || std::abs(days) > 3.0e6)
            return zeroDate();
        // Whole days and the time of day apart, so that a daylight-saving
        // change between 1899 and the date does not shift the wall time.
        const double whole = std::floor(days);
        qint64 msecs = std::llround((days - whole) * 86400000.0);
        QDate date = zeroDate().date().addDays(static_cast<qint64>(whole));
        if (msecs >= 86400000) {
            date = date.addDays(1);
            msecs = 0;
        }
        return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(msecs)));
    }

    const QString stored = v.toString().trimmed();
    QDateTime result = QDateTime::fromString(stored, Qt::ISODateWithMs);
    if (!result.isValid())
        result = QDateTime::fromString(stored, Qt::ISODate);
    if (!result.isValid()) {
        const QDate date = QDate::fromString(stored, Qt::ISODate);
        if (date.isValid())
            result = QDateTime(date, QTime(0, 0));
    }
    return result.isValid() ? result : zeroDate();
}

namespace {

// The form the program stores, "yyyy-MM-ddTHH:mm:ss.zzz", or its date
// alone, read digit by digit: a read of the own contacts does this for
// every row. Whatever is not exactly that, or lies out of range, is left
// to the general readers, which take every form Qt's ISO readers take.
QDate fixedFormDate(QStringView text)
{
    if (text.size() != 10 && text.size() != 23)
        return {};
    bool digits = true;
    const auto number = [text, &digits](qsizetype at, int count) {
        int value = 0;
        for (qsizetype i = at; i < at + count; ++i) {
            const unsigned digit = text[i].unicode() - u'0';
            digits = digits && digit <= 9;
            value = value * 10 + int(digit);
        }
        return value;
    };
    const int year = number(0, 4);
    const int month = number(5, 2);
    const int day = number(8, 2);
    if (text[4] != u'-' || text[7] != u'-')
        return {};
    if (text.size() == 23) {
        if (text[10] != u'T' || text[13] != u':' || text[16] != u':' || text[19] != u'.')
            return {};
        const int hour = number(11, 2);
        const int minute = number(14, 2);
        const int second = number(17, 2);
        number(20, 3);
        if (hour > 23 || minute > 59 || second > 59)
            return {};
    }
    if (!digits || year < 1)
        return {};
    return QDate(year, month, day);
}

} // namespace

QDate SqlRow::dateOf(const QVariant& v)
{
    // A server's DATE column arrives as a date: no local time to ask for it.
    if (v.metaType().id() == QMetaType::QDate && !v.isNull())
        return v.toDate();
    if (v.metaType().id() == QMetaType::QString && !v.isNull()) {
        const QStringView text = QStringView(*static_cast<const QString*>(v.constData())).trimmed();
        if (const QDate date = fixedFormDate(text); date.isValid())
            return date;
    }
    // Anything else the way the full read takes it ("24:00" is the next
    // day's start there), so that both always name the same day.
    return dateTimeOf(v).date();
}

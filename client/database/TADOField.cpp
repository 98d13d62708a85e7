/*
 * Holds one named value and reads it as text, a 32-bit whole number or a date-time, with NULL read
 * as an empty string, 0 and the zero date of 30.12.1899.
 */
#include "database/TADOField.h"

#include <cmath>
#include <limits>

TADOField::TADOField(QString name, QVariant value)
    : m_name(std::move(name))
    , m_value(std::move(value))
    , m_exists(true)
{
}

bool TADOField::IsNull() const
{
    return m_value.isNull();
}

QString TADOField::AsString() const
{
    return IsNull() ? QString() : m_value.toString();
}

qint32 TADOField::AsInteger() const
{
    if (IsNull())
        return 0;
    bool ok = false;
    // toLongLong fails for text that is no number; a value outside the 32-bit range, such as
    // 3000000000, also gives 0.
    const qlonglong number = m_value.toLongLong(&ok);
    if (ok && number >= std::numeric_limits<qint32>::min()
        && number <= std::numeric_limits<qint32>::max())
        return static_cast<qint32>(number);
    return 0;
}

QDateTime TADOField::zeroDate()
{
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

QDateTime TADOField::AsDateTime() const
{
    if (IsNull())
        return zeroDate();

    const int type = m_value.metaType().id();
    if (type == QMetaType::QDateTime)
        return m_value.toDateTime();
    if (type == QMetaType::QDate)
        return QDateTime(m_value.toDate(), QTime(0, 0));
    if (type == QMetaType::Double || type == QMetaType::Int || type == QMetaType::LongLong) {
        // A day count that is not finite or lies beyond ±3,000,000 gives the zero date.
        const double days = m_value.toDouble();
        if (!std::isfinite(days) || std::abs(days) > 3.0e6)
            return zeroDate();
        // Whole days and the time of day apart, so that a daylight-saving
        // change between 1899 and the date does not shift the wall time.
        const double whole = std::floor(days);
        // E.g. 1.75 gives whole 1 and 64800000 ms, so 31.12.1899 18:00; a fraction that rounds to
        // a full day moves to midnight of the next day.
        qint64 msecs = std::llround((days - whole) * 86400000.0);
        QDate date = zeroDate().date().addDays(static_cast<qint64>(whole));
        if (msecs >= 86400000) {
            date = date.addDays(1);
            msecs = 0;
        }
        return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(msecs)));
    }

    const QString text = m_value.toString().trimmed();
    // First with milliseconds, then without, then a bare date read as midnight; anything else
    // gives the zero date.
    QDateTime value = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!value.isValid())
        value = QDateTime::fromString(text, Qt::ISODate);
    if (!value.isValid()) {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (date.isValid())
            value = QDateTime(date, QTime(0, 0));
    }
    return value.isValid() ? value : zeroDate();
}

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

bool SqlRow::isNull(QStringView column) const
{
    return value(column).isNull();
}

QString SqlRow::text(QStringView column) const
{
    const QVariant v = value(column);
    return v.isNull() ? QString() : v.toString();
}

qint32 SqlRow::integer(QStringView column) const
{
    const QVariant v = value(column);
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

QDateTime SqlRow::dateTime(QStringView column) const
{
    const QVariant v = value(column);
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

QDate SqlRow::date(QStringView column) const
{
    const QVariant v = value(column);
    if (v.metaType().id() == QMetaType::QString && !v.isNull()) {
        const QString stored = v.toString();
        const QStringView text = QStringView(stored).trimmed();
        if (text.size() == 10 || (text.size() == 23 && text[10] == u'T')) {
            const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
            const bool timeReadable = text.size() == 10 || QTime::fromString(text.mid(11), Qt::ISODateWithMs).isValid();
            if (date.isValid() && timeReadable)
                return date;
        }
    }
    return dateTime(column).date();
}

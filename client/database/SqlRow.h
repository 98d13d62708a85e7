#pragma once

#include <QDateTime>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

// One row of a result, read the way the program's stored data has always
// been read: columns are found by name without regard to case, or by their
// position in the statement's column list (the ...At() forms, for readers of
// many rows); NULL reads as "", 0 and 30.12.1899 00:00 (the date-time zero
// of the stored dates); a column the row lacks reads like NULL and says so
// through contains().
class SqlRow
{
public:
    SqlRow() = default;
    SqlRow(QSharedPointer<const QStringList> columns, QVariantList values);

    bool contains(QStringView column) const { return indexOf(column) >= 0; }
    bool isNull(QStringView column) const;
    QVariant value(QStringView column) const;

    QString text(QStringView column) const;
    // 0 for NULL and for values that are no whole number in the 32-bit range.
    qint32 integer(QStringView column) const;
    // Dates are stored as ISO text ("yyyy-MM-ddTHH:mm:ss.zzz"); a number is
    // read as the day count since 30.12.1899 of older files. NULL and
    // unreadable text give the zero date.
    QDateTime dateTime(QStringView column) const;
    // The date part of dateTime(); the stored ISO forms are read without
    // building a local date-time, which costs a time-zone lookup per row.
    QDate date(QStringView column) const;

    // By position; a position the row lacks reads like NULL.
    qsizetype size() const { return m_values.size(); }
    const QVariant& valueAt(qsizetype position) const;
    bool isNullAt(qsizetype position) const { return valueAt(position).isNull(); }
    QString textAt(qsizetype position) const { return textOf(valueAt(position)); }
    // textAt() without a copy, for readers of many rows: the stored string
    // itself, or a conversion the row keeps. Valid until the row is refilled.
    QStringView textViewAt(qsizetype position) const
    {
        // NULL is a string of no characters too.
        if (position >= 0 && position < m_values.size()
            && m_values.at(position).metaType() == QMetaType::fromType<QString>())
            return *static_cast<const QString*>(m_values.at(position).constData());
        return convertedText(position);
    }
    qint32 integerAt(qsizetype position) const { return integerOf(valueAt(position)); }
    QDate dateAt(qsizetype position) const { return dateOf(valueAt(position)); }

    // The rules above for one value.
    static QString textOf(const QVariant& value);
    static qint32 integerOf(const QVariant& value);
    static QDateTime dateTimeOf(const QVariant& value);
    static QDate dateOf(const QVariant& value);

    const QStringList& columns() const;
    static QDateTime zeroDate();

private:
    friend class SqlStatement; // refills one row object while it reads
    qsizetype indexOf(QStringView column) const;
    QStringView convertedText(qsizetype position) const;

    QSharedPointer<const QStringList> m_columns;
    QVariantList m_values;
    mutable QStringList m_converted; // for textViewAt(): values that are no strings, as text
};

// Rows are moved, not copied, when a result list grows.
Q_DECLARE_TYPEINFO(SqlRow, Q_RELOCATABLE_TYPE);

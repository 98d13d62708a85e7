#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

// One column of the current row of a query, read the way ADO hands it out:
// NULL reads as "", 0 and 30.12.1899 00:00 (the date-time zero of the
// stored dates). A field asked for by a name the row lacks reads like NULL
// and says so through exists().
class TADOField
{
public:
    TADOField() = default;
    TADOField(QString name, QVariant value);

    bool exists() const { return m_exists; }
    bool IsNull() const;
    const QString& FieldName() const { return m_name; }
    const QVariant& Value() const { return m_value; }

    QString AsString() const;
    // 0 for NULL and for text that is no whole number in the 32-bit range.
    qint32 AsInteger() const;
    // Dates are stored as ISO text ("yyyy-MM-ddTHH:mm:ss.zzz"); a number is
    // read as Jet's day count since 30.12.1899. NULL and unreadable text give
    // the zero date.
    QDateTime AsDateTime() const;

    static QDateTime zeroDate();

private:
    QString m_name;
    QVariant m_value;
    bool m_exists = false;
};

#pragma once

#include <QList>
#include <QString>
#include <QVariant>

class SqlRow;
class SqlStatement;

// Some columns of one row, held for writing them into another database:
// NULL stays apart from the empty text, and every value takes one form
// whatever the engine handed over (a date as a date, not as ISO text or a
// day count), so that the same contents read from a file and from a server
// compare equal.
class RowValues
{
public:
    enum class Type { Text, Date };
    struct Column
    {
        QString name;
        Type type = Type::Text;
    };

    RowValues(QList<Column> columns, const SqlRow& row);

    const QVariant& value(qsizetype position) const { return m_values.at(position); }
    // Binds each value to the parameter named like its column.
    void bindTo(SqlStatement& statement) const;
    // Equal for two rows exactly when every value is, NULL only to NULL.
    QString key() const;

private:
    QList<Column> m_columns;
    QVariantList m_values;
};

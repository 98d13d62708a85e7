#include "database/RowValues.h"

#include "database/SqlRow.h"
#include "database/SqlStatement.h"

using namespace Qt::StringLiterals;

RowValues::RowValues(QList<Column> columns, const SqlRow& row)
    : m_columns(std::move(columns))
{
    m_values.reserve(m_columns.size());
    for (const Column& column : std::as_const(m_columns)) {
        if (row.isNull(column.name)) {
            m_values.append(QVariant());
            continue;
        }
        switch (column.type) {
        case Type::Text:
            m_values.append(row.text(column.name));
            break;
        case Type::Date:
            m_values.append(row.date(column.name));
            break;
        }
    }
}

void RowValues::bindTo(SqlStatement& statement) const
{
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        statement.bind(m_columns.at(i).name, m_values.at(i));
}

QString RowValues::key() const
{
    // Each value with its length in front, so that no text can pass for
    // the end of one value and the start of the next.
    QString key;
    for (const QVariant& value : m_values) {
        if (value.isNull()) {
            key += u'~';
            continue;
        }
        const QString text =
            value.metaType().id() == QMetaType::QDate ? value.toDate().toString(Qt::ISODate) : value.toString();
        key += QString::number(text.size()) + u':' + text;
    }
    return key;
}

#include "database/TextBlockStore.h"

#include "database/SqlStatement.h"

using namespace Qt::StringLiterals;

TextBlockStore::TextBlockStore(DatabaseConnection& connection)
    : m_connection(connection)
{
}

std::optional<QList<TextBlockRecord>> TextBlockStore::list()
{
    SqlStatement statement(m_connection, u"SELECT * FROM textbaustein ORDER BY bezeichnung"_s);
    const std::optional<QList<SqlRow>> rows = statement.select();
    if (!rows) {
        m_lastError = statement.lastError();
        return std::nullopt;
    }
    QList<TextBlockRecord> blocks;
    blocks.reserve(rows->size());
    for (const SqlRow& row : *rows)
        blocks.append({row.integer(u"ID"), row.text(u"bezeichnung"), row.text(u"nachricht")});
    return blocks;
}

std::optional<qint32> TextBlockStore::insert(const QString& name, const QString& text)
{
    SqlStatement statement(m_connection,
                           u"Insert into textbaustein([bezeichnung],[nachricht]) VALUES(:param1, :param2)"_s);
    statement.bind(u"param1"_s, name);
    statement.bind(u"param2"_s, text);
    if (!statement.exec()) {
        m_lastError = statement.lastError();
        return std::nullopt;
    }
    return statement.lastInsertId().toInt();
}

bool TextBlockStore::updateText(qint32 id, const QString& text)
{
    SqlStatement statement(m_connection, u"UPDATE textbaustein SET Nachricht = :param1 WHERE ID= :param2 ;"_s);
    statement.bind(u"param1"_s, text);
    statement.bind(u"param2"_s, id);
    if (statement.exec())
        return true;
    m_lastError = statement.lastError();
    return false;
}

bool TextBlockStore::remove(qint32 id)
{
    SqlStatement statement(m_connection, u"DELETE FROM textbaustein WHERE ID=:ID;"_s);
    statement.bind(u"ID"_s, id);
    if (statement.exec())
        return true;
    m_lastError = statement.lastError();
    return false;
}

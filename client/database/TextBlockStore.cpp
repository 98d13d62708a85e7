/*
 * Reads and writes the textbaustein table through SqlStatement. TableStore's helpers turn failures
 * into lastError() and a missing row into rowGone().
 */
#include "database/TextBlockStore.h"

#include "database/SqlStatement.h"

using namespace Qt::StringLiterals;

TextBlockStore::TextBlockStore(DatabaseConnection& connection)
    : TableStore(connection)
{
}

std::optional<QList<TextBlockRecord>> TextBlockStore::list()
{
    SqlStatement statement(connection(), u"SELECT * FROM textbaustein ORDER BY bezeichnung"_s);
    return select<TextBlockRecord>(statement, [](const SqlRow& row) {
        return TextBlockRecord {row.integer(u"ID"), row.text(u"bezeichnung"), row.text(u"nachricht")};
    });
}

std::optional<qint32> TextBlockStore::insert(const QString& name, const QString& text)
{
    SqlStatement statement(connection(),
                           u"Insert into textbaustein([bezeichnung],[nachricht]) VALUES(:param1, :param2)"_s);
    statement.bind(u"param1"_s, name);
    statement.bind(u"param2"_s, text);
    // The new ID is lastInsertId read as an integer; the result is nullopt only when the insert
    // itself failed.
    return runInsert(statement);
}

bool TextBlockStore::updateText(qint32 id, const QString& text)
{
    SqlStatement statement(connection(), u"UPDATE textbaustein SET Nachricht = :param1 WHERE ID= :param2 ;"_s);
    statement.bind(u"param1"_s, text);
    statement.bind(u"param2"_s, id);
    // When no row was changed, runOnRow returns false with rowGone() set and lastError() empty.
    return runOnRow(statement);
}

bool TextBlockStore::remove(qint32 id)
{
    // The one statement of the table that carries its value in the text: an
    // integer key, never anything typed.
    SqlStatement statement(connection(), u"DELETE FROM textbaustein WHERE ID="_s + QString::number(id) + u";"_s);
    // run() does not check the affected count, so deleting an ID that no longer exists still
    // returns true.
    return run(statement);
}

/*
 * Builds once, from the text of the schema scripts, a map from the lower-cased "table.column" to
 * the length in each VARCHAR (n) declaration, and answers lookups from it. It also cuts text to
 * such a length without splitting a surrogate pair.
 */
#include "database/ColumnLengths.h"

#include "database/SqlScripts.h"

#include <QHash>
#include <QRegularExpression>

namespace {

QString key(const QString& table, const QString& column)
{
    // For example, ("Kontakte", "Name") gives "kontakte.name", so lookups ignore case.
    return table.toLower() + QLatin1Char('.') + column.toLower();
}

QHash<QString, int> readLengths()
{
    // The version script and both steps of every table, the group table included, are joined into
    // one text for the patterns below.
    QString scripts = SqlScripts::tabellenversion();
    QList<VersionedTable> tables = SqlScripts::tables();
    tables << SqlScripts::gruppen();
    for (const VersionedTable& table : std::as_const(tables))
        scripts += QLatin1Char('\n') + table.step1 + QLatin1Char('\n') + table.step2;

    // The body is taken lazily up to the first ')' that a ';' follows, so a table's columns are
    // read only from its own statement.
    static const QRegularExpression create(QStringLiteral(R"(CREATE\s+TABLE\s+\[?(\w+)\]?\s*\((.*?)\)\s*;)"),
                                           QRegularExpression::CaseInsensitiveOption
                                               | QRegularExpression::DotMatchesEverythingOption);
    // Without multiline mode, ^ is the start of the body, so a column is found only at the start
    // or after a comma.
    static const QRegularExpression column(QStringLiteral(R"((?:^|,)\s*\[?(\w+)\]?\s+VARCHAR\s*\(\s*(\d+)\s*\))"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression added(
        QStringLiteral(R"(ALTER\s+TABLE\s+\[?(\w+)\]?\s+ADD\s+(?:COLUMN\s+)?\[?(\w+)\]?\s+VARCHAR\s*\(\s*(\d+)\s*\))"),
        QRegularExpression::CaseInsensitiveOption);

    QHash<QString, int> lengths;
    for (const QRegularExpressionMatch& table : create.globalMatch(scripts)) {
        const QString body = table.captured(2);
        for (const QRegularExpressionMatch& c : column.globalMatch(body))
            lengths.insert(key(table.captured(1), c.captured(1)), c.captured(2).toInt());
    }
    // These matches are read after the CREATE ones, so an ALTER TABLE length replaces an earlier
    // one for the same column.
    for (const QRegularExpressionMatch& c : added.globalMatch(scripts))
        lengths.insert(key(c.captured(1), c.captured(2)), c.captured(3).toInt());
    return lengths;
}

} // namespace

namespace ColumnLengths {

int of(const QString& table, const QString& column)
{
    // The map is built on first use and kept; an unknown key gives 0.
    static const QHash<QString, int> lengths = readLengths();
    return lengths.value(key(table, column));
}

QString cut(const QString& text, int length)
{
    // A length of 0 or less, or text that already fits, is returned whole.
    if (length <= 0 || text.size() <= length)
        return text;
    qsizetype end = length;
    // Take five units with a surrogate pair at positions 2 and 3 and a length of 3: the cut would
    // split the pair, so only two units remain.
    if (text.at(end - 1).isHighSurrogate())
        --end;
    return text.left(end);
}

} // namespace ColumnLengths

/*
 * Trims the script, then cuts it at each "[EXEC]" marker; with no marker the whole trimmed text is
 * one statement.
 */
#include "database/SqlScriptSplit.h"

QStringList splitSqlScript(const QString& script)
{
    qsizetype begin = 0;
    qsizetype end = script.size();
    while (begin < end && script.at(begin).unicode() < 33)
        ++begin;
    while (end > begin && script.at(end - 1).unicode() < 33)
        --end;
    const QStringView text = QStringView(script).mid(begin, end - begin);
    if (text.isEmpty())
        return {};

    const QString marker = QStringLiteral("[EXEC]");
    if (!text.contains(marker))
        return {text.toString()};

    QStringList statements;
    qsizetype from = 0;
    // E.g. "a;[EXEC] b;[EXEC]x" gives "a;" and " b;"; the "x" behind the last marker is never
    // appended.
    for (qsizetype at = text.indexOf(marker); at >= 0; at = text.indexOf(marker, from)) {
        statements << text.mid(from, at - from).toString();
        from = at + marker.size();
    }
    return statements;
}

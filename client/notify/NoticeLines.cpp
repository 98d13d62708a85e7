/*
 * Splits a notice body into lines at CR LF or LF and keeps at most a given number of them.
 */
#include "notify/NoticeLines.h"

using namespace Qt::StringLiterals;

namespace NoticeLines {

QStringList split(const QString& text)
{
    QString plain = text;
    plain.replace(u"\r\n"_s, u"\n"_s);
    // One final break is dropped, so "a\nb\n" gives ["a", "b"]; an empty text gives no lines.
    if (plain.endsWith(u'\n'))
        plain.chop(1);
    if (plain.isEmpty())
        return {};
    return plain.split(u'\n');
}

QStringList visible(const QString& text, int count)
{
    QStringList lines = split(text);
    if (lines.size() > count)
        lines.resize(qMax(count, 0));
    return lines;
}

} // namespace NoticeLines

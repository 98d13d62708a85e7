/*
 * Measures message length with every line break weighted as two, derives the SMS part count from
 * that length, and cuts a text to a maximum without splitting a surrogate pair.
 */
#include "messaging/MessageLength.h"

#include <algorithm>

namespace {

bool isLineBreak(QChar c)
{
    // Qt's paragraph and line separators are counted like '\n', so text taken straight from an
    // editor document measures the same.
    return c == QLatin1Char('\n') || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

int unitLength(QChar c)
{
    return isLineBreak(c) ? 2 : 1;
}

} // namespace

namespace MessageLength {

int of(const QString& text)
{
    int length = 0;
    // Counts UTF-16 units, so a character outside the Basic Multilingual Plane counts as 2 through
    // its two surrogates.
    for (QChar c : text)
        length += unitLength(c);
    return length;
}

int maximumSms(qint32 stored)
{
    if (stored <= 0)
        return kMaximumSms;
    return std::min<qint32>(stored, kMaximumSms);
}

int parts(int length)
{
    if (length <= kSingleSms)
        return 1;
    // Parts of 153: 161..306 two, 307..459 three, ... up to six.
    return std::clamp((length + 152) / 153, 2, 6);
}

QString partText(int length)
{
    if (length <= kSingleSms)
        return {};
    return QStringLiteral("%1 SMS").arg(parts(length));
}

QString cutTo(const QString& text, int maximum)
{
    int length = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        const QChar c = text.at(end);
        // It counts as a pair only if a low surrogate really follows; a lone surrogate is measured
        // as one unit.
        const bool pair = c.isHighSurrogate() && end + 1 < text.size() && text.at(end + 1).isLowSurrogate();
        const int step = pair ? 2 : unitLength(c);
        // A pair that would cross the maximum is dropped whole, and the cut stops there.
        if (length + step > maximum)
            break;
        length += step;
        end += pair ? 2 : 1;
    }
    return text.left(end);
}

} // namespace MessageLength

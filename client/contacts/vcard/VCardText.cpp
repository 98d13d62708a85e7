/*
 * Two helpers for decoded vCard text. split cuts a structured value into views at separators that
 * are not escaped. unescape resolves the backslash escapes of each part. split must run first,
 * because unescaping turns "\;" into a plain ";" that would then split.
 */
#include "contacts/vcard/VCardText.h"

namespace VCardText {

QList<QStringView> split(QStringView value, QChar separator)
{
    QList<QStringView> parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value.at(i) == u'\\') {
            // The backslash skips its next character, so "a\;b;c" splits into "a\;b" and "c"; a
            // trailing backslash just ends the loop.
            ++i; // the escaped character never separates
        } else if (value.at(i) == separator) {
            parts.append(value.sliced(start, i - start));
            start = i + 1;
        }
    }
    // The last part is added unconditionally, so an empty value yields one empty part and a
    // trailing separator yields an empty last part.
    parts.append(value.sliced(start));
    return parts;
}

QString unescape(QStringView text)
{
    if (!text.contains(u'\\'))
        return text.toString();
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A backslash at the very end has nothing to escape and is copied.
        if (c != u'\\' || i + 1 == text.size()) {
            result.append(c);
            continue;
        }
        const QChar escaped = text.at(i + 1);
        if (escaped == u'n' || escaped == u'N') {
            result.append(u'\n');
            ++i;
        } else if (escaped == u'\\' || escaped == u',' || escaped == u';' || escaped == u':') {
            result.append(escaped);
            ++i;
        } else {
            result.append(c);
        }
    }
    return result;
}

} // namespace VCardText

#include "base/PhoneNumber.h"

#include "base/NumberRules.h"

#include <QRegularExpression>

namespace PhoneNumber {

QString comparable(const QString& number)
{
    QString text = number.trimmed();
    const bool international = text.startsWith(QLatin1Char('+')) || text.startsWith(u"00");
    // "+49 (0)171": the trunk zero in brackets is not dialled from abroad.
    if (international)
        text.remove(QStringLiteral("(0)"));

    QString digits;
    digits.reserve(text.size() + 1);
    for (const QChar c : std::as_const(text)) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    }
    if (digits.isEmpty())
        return digits;

    if (text.startsWith(QLatin1Char('+')))
        digits.prepend(QLatin1Char('+'));
    else if (digits.startsWith(u"00"))
        digits.replace(0, 2, QStringLiteral("+"));
    if (digits.startsWith(u"+49"))
        digits.replace(0, 3, QStringLiteral("0"));
    return digits;
}

namespace {

// Blanks of every kind (address books put no-break spaces between groups),
// dashes of every kind, slashes, dots and brackets.
bool isSeparator(QChar c)
{
    return c.isSpace() || c.category() == QChar::Punctuation_Dash || c == u'/' || c == u'.' || c == u'(' || c == u')'
           || c == u'[' || c == u']';
}

} // namespace

QString forSending(const QString& number)
{
    QString text = stripCallerIdCodes(number);
    // "+49 (0)171", "0049(0)171": the trunk zero is not dialled after a
    // country code.
    static const QRegularExpression trunkZero(QStringLiteral(R"(^(\s*(?:\+|00)\s*\d{1,3})[\s\-./]*\(\s*0\s*\))"));
    text.replace(trunkZero, QStringLiteral("\\1"));
    text.removeIf(isSeparator);
    return text;
}

} // namespace PhoneNumber

#include "base/PhoneNumber.h"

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

} // namespace PhoneNumber

/*
 * Converts between decimal amount texts and integer cents in both directions without any floating
 * point.
 */
#include "Money.h"

#include <QRegularExpression>

#include <cstdio>

std::optional<qint64> parseCents(QStringView text)
{
    // Ten digits of euros are far more than any account holds and keep the
    // cents well inside qint64.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,10})(?:\\.(\\d{1,2}))?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // The euro part has at most ten digits, so multiplying by 100 stays well inside qint64; for
    // "100.5" this gives 10000.
    qint64 cents = match.capturedView(1).toLongLong() * 100;
    const QStringView fraction = match.capturedView(2);
    if (!fraction.isEmpty())
        cents += fraction.toLongLong() * (fraction.size() == 1 ? 10 : 1);
    return cents;
}

std::string formatCents(qint64 cents)
{
    const bool negative = cents < 0;
    // Negating in unsigned arithmetic also covers the most negative qint64, whose magnitude has no
    // signed counterpart.
    const unsigned long long magnitude =
        negative ? 0ULL - static_cast<unsigned long long>(cents) : static_cast<unsigned long long>(cents);
    char text[32];
    std::snprintf(text, sizeof text, "%s%llu.%02llu", negative ? "-" : "", magnitude / 100, magnitude % 100);
    return text;
}

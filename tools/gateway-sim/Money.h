#pragma once

#include <QStringView>

#include <optional>
#include <string>

// Amounts are kept in integer cents so that a long run of small prices never
// drifts; they travel as decimal texts with two places.

// "100", "100.5", "100.00" -> cents; signs, other separators and more than
// two places are refused.
std::optional<qint64> parseCents(QStringView text);

// 9991 -> "99.91", 5 -> "0.05", -5 -> "-0.05".
std::string formatCents(qint64 cents);

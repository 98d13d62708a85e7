#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// The scrambler with which the password of the older login is stored. It only
// keeps the password from being read at a glance; it is no protection.
namespace Crypt {

inline constexpr quint32 kMultiplier = 52845;
inline constexpr quint32 kAddend = 22719;
// Unscramble reads no more than this many characters of a stored form.
inline constexpr qsizetype kMaxUnscrambledLength = 255;

// One stored character per plain character, every code in 0..255. A plain
// character with a code of 256 or more cannot be stored: std::nullopt.
std::optional<QString> Scramble(const QString& text, quint32 startKey);

// The first kMaxUnscrambledLength characters of a stored form in plain text.
QString Unscramble(const QString& stored, quint32 startKey);

} // namespace Crypt

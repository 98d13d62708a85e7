#pragma once

#include <QString>

// The one form in which phone numbers from any source are compared: the
// same line written as "+49 (0)171 123-45", "0049 171 12345" or
// "0171/12345" compares equal.
namespace PhoneNumber {

// Digits only, with a leading "+" kept for a foreign number: a leading
// "00" reads as "+", a German "+49" as the national "0", and a "(0)" after
// the country code is dropped. Empty when the text holds no digit.
QString comparable(const QString& number);

// The number as it is sent, from a number as a contact store writes it:
// caller-ID codes removed, then blanks, hyphens, slashes, dots and brackets,
// a "(0)" after the country code dropped, a leading "+" kept. So
// "+49 (0)171 123-45 67" is sent as "+491711234567". Other characters stay,
// so that a number with letters still fails the typed-number rule.
QString forSending(const QString& number);

} // namespace PhoneNumber

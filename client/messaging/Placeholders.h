#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

struct MessageRecipient;

// The placeholders as they stand in a text, in the order the menus offer them.
inline constexpr QStringView kFirstNamePlaceholder = u"[VORNAME]";
inline constexpr QStringView kLastNamePlaceholder = u"[NACHNAME]";
inline constexpr QStringView kSalutationPlaceholder = u"[ANREDE]";
inline constexpr QStringView kMaleEndingPlaceholder = u"[EXTM]";

// Personalisation of an SMS text: "[VORNAME]", "[NACHNAME]", "[ANREDE]" and
// "[EXTM]" are filled per recipient from the recipient's names and gender.
// Matching is exact and case-sensitive.
bool hasPlaceholders(const QString& text);

// Replaces every "[VORNAME]" with the first name, then every "[NACHNAME]"
// with the last name, every "[ANREDE]" with the salutation and every
// "[EXTM]" with "r" for a man (nothing otherwise: "geehrte[EXTM]" turns into
// "geehrter" or stays "geehrte").
QString fillPlaceholders(const QString& text, const MessageRecipient& recipient);

// The name placeholders that the text uses and that would come out empty
// (or blank) for this recipient, in the order "[VORNAME]", "[NACHNAME]",
// "[ANREDE]". "[EXTM]" is empty for a woman by design and never counts.
QStringList blankPlaceholders(const QString& text, const MessageRecipient& recipient);

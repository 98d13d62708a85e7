#pragma once

#include <QString>

struct ContactEntry;

// Personalisation of an SMS text: "[VORNAME]", "[NACHNAME]", "[ANREDE]" and
// "[EXTM]" are filled per recipient from the recipient's contact entry.
// Matching is exact and case-sensitive.
bool hasPlaceholders(const QString& text);

// Replaces every "[VORNAME]" with the first name, then every "[NACHNAME]"
// with the last name, every "[ANREDE]" with the salutation and every
// "[EXTM]" with "r" for a man (nothing otherwise: "geehrte[EXTM]" turns into
// "geehrter" or stays "geehrte").
QString fillPlaceholders(const QString& text, const ContactEntry& entry);

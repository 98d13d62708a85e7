#pragma once

#include <QString>
#include <QtGlobal>

class QDate;

// Small text rules about people and their numbers, shared by the contact
// sources and the dialogs.

enum class Gender : quint8 { Male = 0, Female = 1, Unknown = 2 };

// Removes leading and trailing characters with codes up to 32 (blanks and
// control characters), as the typed-number and command-line rules want it.
QString trimBlanksAndControls(const QString& text);

// A typed number is acceptable when it is not blank and consists of digits
// and '+' only; trailing blanks are tolerated, leading ones are not.
bool isPhoneNumber(const QString& text);

// Removes the caller-ID dialling codes "*31#" and "#31#" wherever they stand.
QString stripCallerIdCodes(const QString& text);

// Gender from a salutation such as "Herr", "Frau", "Fr." or "Frhr.".
Gender genderFromSalutation(QStringView text);

// Completed years of life on `today` for the given birth date; the birthday
// itself already counts.
int ageInYears(int day, int month, int year, const QDate& today);

#pragma once

#include <QString>

// What the user reads when the database refused something: a German
// sentence that says what failed, and the database's own message (often
// English and technical) below it for support.
inline QString databaseErrorText(const QString& sentence, const QString& detail)
{
    if (detail.trimmed().isEmpty())
        return sentence;
    return sentence + QStringLiteral("\n\nMeldung der Datenbank: ") + detail;
}

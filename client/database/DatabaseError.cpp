/*
 * Sorts a failed statement into one of a few kinds a user can act on, by the engine's result code,
 * and builds the text shown for it. describe(QSqlError) takes the kind from kindOf and the
 * driver's database text (or the full text when that is empty), and describe(Kind, text) puts the
 * kind's German sentence in front of the engine's text.
 */
#include "database/DatabaseError.h"

#include <QSqlError>

#include <sqlite3.h>

DatabaseError::Kind DatabaseError::kindOf(const QSqlError& error)
{
    if (!error.isValid())
        return Kind::None;
    bool isNumber = false;
    // The driver hands on the engine's result code; the low byte is the
    // primary code also when extended codes are switched on.
    const int code = error.nativeErrorCode().toInt(&isNumber) & 0xff;
    // A native code that is not a number, such as an empty one, gives Other.
    if (!isNumber)
        return Kind::Other;
    switch (code) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Kind::Locked;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return Kind::Damaged;
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return Kind::ReadOnly;
    default:
        return Kind::Other;
    }
}

QString DatabaseError::sentence(Kind kind)
{
    switch (kind) {
    case Kind::Locked:
        return QStringLiteral("Die Datenbank ist von einem anderen Programm gesperrt");
    case Kind::Damaged:
        return QStringLiteral("Die Datenbank ist beschädigt");
    case Kind::ReadOnly:
        return QStringLiteral("Die Datenbank ist schreibgeschützt");
    case Kind::None:
    case Kind::Other:
        break;
    }
    return {};
}

QString DatabaseError::describe(Kind kind, const QString& engineText)
{
    const QString text = sentence(kind);
    if (text.isEmpty())
        return engineText;
    if (engineText.isEmpty())
        return text;
    // Example: Locked with the engine text "database is locked" gives the sentence followed by "
    // (database is locked)".
    return text + QStringLiteral(" (") + engineText + u')';
}

QString DatabaseError::describe(const QSqlError& error)
{
    const QString database = error.databaseText();
    return describe(kindOf(error), database.isEmpty() ? error.text() : database);
}

#pragma once

#include <QString>
#include <QStringList>

// How a schema script becomes statements: blanks and control characters
// are cut from both ends; each "[EXEC]" ends the statement before it, and
// text behind the last marker is dropped; a script without any marker is
// one statement. Statements keep their own leading blanks.
QStringList splitSqlScript(const QString& script);

#pragma once

#include <QString>

// The lengths of the text columns, read from the schema scripts (their
// VARCHAR (n) in CREATE TABLE and ALTER TABLE ... ADD COLUMN), so that
// dialogs limit their fields to exactly what the database takes.
namespace ColumnLengths {

// Characters that the column takes; 0 for a column without a length (or
// one the scripts do not know). Names compare without regard to case.
int of(const QString& table, const QString& column);

// The text cut to at most `length` UTF-16 units without splitting a
// character made of two; a length of 0 or less leaves the text whole.
QString cut(const QString& text, int length);

} // namespace ColumnLengths

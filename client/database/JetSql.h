#pragma once

#include <QString>

class QSqlDatabase;

// The program's statements are written in the Jet dialect of the original
// database; SQLite runs them after this one translation step:
//   - "double-quoted" string literals become 'single-quoted' ones;
//   - a COUNTER column becomes INTEGER PRIMARY KEY AUTOINCREMENT (numbers are
//     never reused, as with Jet), keeping the name of its key constraint;
//   - a VARCHAR (n) column gets a CHECK on its length, so an over-long value
//     fails as Jet's insert would;
//   - every term of an ORDER BY sorts text as Jet does, German and without
//     regard to case, through the collation registerFunctions() adds;
//   - [bracketed] names, ':name' parameters, text, integer and DATE columns
//     and Count(...) ... having are understood by SQLite as they are.
//
// PostgreSQL runs them after its own step: literals as above; [bracketed]
// names become "quoted" ones in lower case (the case the server folds names
// without quotes to); a COUNTER column becomes an identity column; Lcase and
// Ucase become lower and upper; ORDER BY terms take the same collation
// (created by the schema check) with NULL first; an INSERT returns its row,
// from which the new number is read; a closing ';' is dropped. The program
// sorts only text columns, which is all the collation applies to there.
namespace JetSql {

enum class Dialect : quint8 { Sqlite, Postgres };

QString toSqlite(const QString& jetStatement);
QString toPostgres(const QString& jetStatement);
QString translate(const QString& jetStatement, Dialect dialect);

// The collation that sorts text as Jet does: German, case-insensitive.
inline constexpr char kTextCollation[] = "jet_german_ci";

// Registers Jet's text functions that SQLite lacks or knows only for ASCII
// (Lcase, Ucase) and the collation of its text order on an open SQLite
// connection. False when the connection is
// not an open SQLite one.
bool registerFunctions(const QSqlDatabase& connection);

} // namespace JetSql

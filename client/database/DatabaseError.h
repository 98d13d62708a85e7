#pragma once

#include <QString>

class QSqlError;

// What stopped a statement, in the terms a user can act on, with the
// engine's own text kept behind the German sentence for the hotline.
class DatabaseError
{
public:
    enum class Kind {
        None,
        Locked,   // another program holds the file; waiting may help
        Damaged,  // the file is not a readable database (any more)
        ReadOnly, // the file or its folder may not be written
        Other,
    };

    static Kind kindOf(const QSqlError& error);
    // The German sentence for a kind; empty for None and Other.
    static QString sentence(Kind kind);
    // The sentence with the engine's text in parentheses, or the engine's
    // text alone when the kind has no sentence.
    static QString describe(Kind kind, const QString& engineText);
    static QString describe(const QSqlError& error);
};

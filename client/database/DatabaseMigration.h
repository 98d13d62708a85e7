#pragma once

#include <QString>

// Moves the database file of an old installation from the program folder
// into the user's data folder. The copy goes to a temporary file beside
// the target and replaces the target only when complete; the source is
// deleted only after the copy has been read back and compared. Files that
// are not ours are neither taken nor overwritten, and a file in use (one
// with SQLite's journal beside it) is left for a later start.
class DatabaseMigration
{
public:
    enum class Outcome {
        Moved,      // copied, compared and the source deleted
        CopiedOnly, // copied to a missing target; the source could not be deleted
        Kept,       // nothing changed (see message)
        Failed,     // the copy failed; source and target are as they were
    };

    struct Result
    {
        Outcome outcome = Outcome::Kept;
        QString message; // a German log line; empty for Moved
    };

    static Result migrate(const QString& source, const QString& target);
};

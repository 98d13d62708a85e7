#pragma once

#include <QString>

// Tells whether a file at the database path is one of ours before anything
// writes to it. Ours: a SQLite file marked with our application id; or an
// unmarked one (application id 0), as files of earlier builds were, that is
// empty or holds at least one of the program's tables, where every table
// with one of our names has exactly the columns our builds gave it and the
// version table names only our tables. Everything else (an Access file, a
// SQLite file of another program, even one with a table called kontakte,
// garbage) is foreign and must not be changed, replaced or deleted. Reads
// the file only.
class DatabaseFileCheck
{
public:
    // "TSMS": the mark of our files in the SQLite header.
    static constexpr quint32 kApplicationId = 0x54534D53;

    enum class Kind {
        Missing,    // nothing at the path
        Ours,       // marked, or unmarked and ours by its content
        Foreign,    // not ours: leave it alone
        Unreadable, // cannot be read, so cannot be judged: leave it alone too
    };

    struct Verdict
    {
        Kind kind = Kind::Missing;
        bool marked = false; // carries our application id
        QString reason;      // for Foreign and Unreadable
    };

    static Verdict inspect(const QString& path);
};

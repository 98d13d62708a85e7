#pragma once

#include "base/LogSink.h"

#include <QString>

class Clock;

// The diagnostic log: one file per local day, "<logdir>/yyyy-MM-dd.log",
// one line "hh:mm:ss:zzz text" per call. The day's file stays open between
// lines and every line is written through at once, so the log is complete
// up to the last line even after a crash; a new day, another folder or a
// file deleted meanwhile opens the right file again.
// Errors are swallowed: a line that cannot be written is lost, quietly.
// Lines may come from any thread: every writer of the program appends under
// one lock, so lines never interleave within the file.
struct AppPaths;

class LogWriter
{
public:
    // Whether the folders above the log folder may be created: never for a
    // program folder, which is not ours to create; always for the user's
    // state folder.
    enum class MissingParents : quint8 { Leave, Create };

    // The clock must outlive the writer and every sink taken from it.
    LogWriter(QString logDir, const Clock& clock, MissingParents parents = MissingParents::Leave);
    // The program's day log: in the log folder of `paths`, whose parents it
    // creates where they are the user's (a package-managed installation).
    LogWriter(const AppPaths& paths, const Clock& clock);

    void write(const QString& text) const noexcept;

    // For lines that are only wanted when konfig.ini sets a debug level.
    void writeDebug(int debugLevel, const QString& text) const noexcept;

    // A callable that writes through a copy of this writer.
    LogSink sink() const;

    QString logDir() const { return m_logDir; }

private:
    QString m_logDir;
    const Clock* m_clock;
    MissingParents m_parents;
};

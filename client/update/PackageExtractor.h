#pragma once

#include <QString>
#include <QStringList>

// Unpacks an update package (a zip archive) into a folder, for the client
// (the updater's own package) and the updater (every other package).
//
// Nothing of a package is written unless every entry stays inside the
// target folder: an entry with an absolute path, a ".." part, or a symbolic
// link makes the whole package invalid. Each file is written to a temporary
// file beside its place and renamed over the old one, so a crash mid-file
// never leaves a half-written program file. Programs and libraries keep the
// execute bits the archive gives them, or get them when the archive carries
// no file modes (archives made on other systems): ELF files and "*.so*"
// files are made executable.
struct PackageExtraction
{
    enum class Outcome {
        Extracted,    // every entry was written
        NotAnArchive, // the file is no zip archive (also: empty, truncated)
        Refused,      // an entry would leave the target folder; nothing written
        Failed,       // writing an entry failed; the entries before it are in place
    };

    Outcome outcome = Outcome::NotAnArchive;
    QString error;       // what went wrong, for the log and the user
    QStringList written; // the files written, relative to the target folder

    bool ok() const { return outcome == Outcome::Extracted; }

    static PackageExtraction extract(const QString& zipPath, const QString& targetDir);
};

#pragma once

#include <QString>

// Our programs carry their four-part version as the bytes
// "\x01TAVRIN-FILEVERSION:" "major.minor.release.build" NUL (see
// cmake/version_marker.cpp.in). These read it back from the file on disk.

// "major.minor.release.build", or "0.0.0.0" when the file is missing,
// unreadable or carries no valid version.
QString readFileVersion(const QString& path);

// The version of the running program's own file.
QString ownFileVersion();

// What a program answers to --version: "NAME (Sendora) VERSION".
QString versionText(const QString& programName);

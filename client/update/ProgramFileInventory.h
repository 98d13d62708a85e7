#pragma once

#include "gateway/ProgramFile.h"

#include <QList>
#include <QString>

// The name under which the updater is installed beside the program.
inline const QString kUpdaterFileName = QStringLiteral("tavrincomreplace");

// The program's own files in programFolder as every gateway request reports
// them, each with the four-part version embedded in it: first the
// executables (regular files with the execute permission and no suffix),
// then the shared libraries ("*.so", "*.so.*"), each group sorted by name.
// Folders, hidden files and empty files are left out. A file whose version
// cannot be read (a foreign program, no read permission) is reported as
// "0.0.0.0". The updater is always reported, as "0.0.0.0" when it is
// missing, so that the gateway offers it. Built anew for every request.
QList<ProgramFile> collectProgramFiles(const QString& programFolder);

#pragma once

#include "gateway/ProgramFile.h"

#include <QList>
#include <QString>

// The name under which the updater is installed beside the program.
inline const QString kUpdaterFileName = QStringLiteral("tavrincomreplace");

// The program's own files in programFolder as every gateway request reports
// them, each with the four-part version embedded in it: first its programs
// (the client "TavrinSMS", the command line "tavrinsms-cli" and the updater,
// names compared without regard to letter case), then its own shared
// libraries ("libtavrin*.so*" and the product family's "TavrincomIE*.so*"),
// each group sorted by name. Whatever else shares the folder (a system's bin
// folder holds hundreds of programs) is none of the gateway's business.
// Folders, hidden files and empty files are left out. A file whose version
// cannot be read is reported as "0.0.0.0". The updater is always reported,
// as "0.0.0.0" when it is missing, so that the gateway offers it. Built anew
// for every request.
QList<ProgramFile> collectProgramFiles(const QString& programFolder);

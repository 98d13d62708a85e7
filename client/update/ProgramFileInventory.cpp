/*
 * Lists the program's installed files for a gateway request. It collects the program's own
 * executables, then its own shared libraries, each group in QDir name order. Each file that is not
 * empty is paired with the version read from it, and the updater is always appended if it is not
 * already listed.
 */
#include "update/ProgramFileInventory.h"

#include "base/FileVersion.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// Names and versions travel in fields of at most this many characters.
constexpr qsizetype kMaxFieldLength = 255;

// Reported for the updater when no file for it is listed.
const QString kNoVersion = QStringLiteral("0.0.0.0");

QFileInfoList filesIn(const QDir& folder, const QStringList& nameFilters)
{
    return folder.entryInfoList(nameFilters, QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
}

bool isOwnProgram(const QFileInfo& file)
{
    // The file name is lower-cased before the lookup, so any letter case matches; the file must
    // also be executable.
    static const QStringList kPrograms {QStringLiteral("tavrinsms"), QStringLiteral("tavrinsms-cli"), kUpdaterFileName};
    return file.isExecutable() && kPrograms.contains(file.fileName().toLower());
}

bool isOwnLibrary(const QFileInfo& file)
{
    const QString name = file.fileName().toLower();
    // Prefixes are matched on the lower-cased name; the *.so filters in the caller narrow the list
    // to libraries.
    return name.startsWith(u"libtavrin") || name.startsWith(u"tavrincomie");
}

} // namespace

QList<ProgramFile> collectProgramFiles(const QString& programFolder)
{
    QList<ProgramFile> files;
    if (programFolder.isEmpty())
        return files;
    const QDir folder(programFolder);

    QFileInfoList candidates;
    // An empty filter list returns every plain file, sorted by name; isOwnProgram picks the ones
    // that belong.
    for (const QFileInfo& file : filesIn(folder, {}))
        if (isOwnProgram(file))
            candidates.append(file);
    for (const QFileInfo& file : filesIn(folder, {QStringLiteral("*.so"), QStringLiteral("*.so.*")}))
        if (isOwnLibrary(file))
            candidates.append(file);

    for (const QFileInfo& file : std::as_const(candidates)) {
        // Empty files are skipped, so an empty updater is then reported as having no version.
        if (file.size() <= 0)
            continue;
        // Both fields are cut to the field width.
        files.append(ProgramFile::installed(file.fileName().left(kMaxFieldLength),
                                            readFileVersion(file.absoluteFilePath()).left(kMaxFieldLength)));
    }

    const bool updaterListed =
        std::ranges::any_of(files, [](const ProgramFile& file) { return file.name.toLower() == kUpdaterFileName; });
    if (!updaterListed)
        files.append(ProgramFile::installed(kUpdaterFileName, kNoVersion));
    return files;
}

/*
 * Unpacks the downloaded zip packages from the temp folder below the program folder into the
 * program folder, one at a time. installAll asks libraryOf which package carries the family's
 * library and places that package's extraction between an unregister and a register call. It then
 * sorts each package by the extraction outcome into installed, discarded or a stop.
 */
#include "updater/PackageInstaller.h"

#include "update/PackageExtractor.h"
#include "updater/LibraryRegistration.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>

#include <utility>

Q_LOGGING_CATEGORY(lcInstaller, "tavrin.updater.install")

namespace {

const QString kLibraryPackage = QStringLiteral("tavrincomie");

} // namespace

PackageInstaller::PackageInstaller(QString programDir)
    : m_programDir(std::move(programDir))
{
}

QString PackageInstaller::tempDir() const
{
    return QDir(m_programDir).filePath(QStringLiteral("temp"));
}

QString PackageInstaller::libraryOf(const QString& packageFileName) const
{
    // The stem is everything before the first point, so "TavrincomIE.zip" and "tavrincomie.1.zip"
    // both match. The library keeps the stem's own case: the second gives
    // <programDir>/tavrincomie.so.
    const QString stem = packageFileName.section(QLatin1Char('.'), 0, 0);
    if (stem.toLower() != kLibraryPackage)
        return {};
    return QDir(m_programDir).filePath(stem + QStringLiteral(".so"));
}

PackageInstaller::Result PackageInstaller::installAll() const
{
    Result result;
    // Hidden files are listed too, and QDir::Name sorts the list, which sets the order of
    // installation.
    const QFileInfoList packages =
        QDir(tempDir()).entryInfoList({QStringLiteral("*.zip")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& package : packages) {
        if (package.size() == 0)
            continue; // a download that has not arrived; the next update fetches it again
        const QString library = libraryOf(package.fileName());
        if (!library.isEmpty())
            callLibraryRegistration(library, LibraryCall::Unregister);

        const PackageExtraction extraction = PackageExtraction::extract(package.filePath(), m_programDir);
        // Whatever library lies there now, the new or (when the package
        // could not be unpacked) the old one, is registered again, so that
        // the family is never left without it.
        if (!library.isEmpty())
            callLibraryRegistration(library, LibraryCall::Register);
        switch (extraction.outcome) {
        case PackageExtraction::Outcome::Extracted:
            QFile::remove(package.filePath());
            result.installed << package.fileName();
            break;
        case PackageExtraction::Outcome::NotAnArchive:
        case PackageExtraction::Outcome::Refused:
            qCWarning(lcInstaller) << "discarded:" << extraction.error;
            QFile::remove(package.filePath());
            result.discarded << package.fileName();
            break;
        // Returning here leaves this package and every later one in the temp folder, while result
        // keeps the packages handled so far.
        case PackageExtraction::Outcome::Failed:
            result.ok = false;
            result.error = extraction.error;
            return result;
        }
    }
    return result;
}

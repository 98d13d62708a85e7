/*
 * Carries out the download step for a list of offers. Each offer is fetched into "temp" under a
 * suffix and renamed to its real name only when its checksum matches. An updater package is
 * extracted into the program folder right after it arrives. Progress and log lines go to callbacks
 * given at construction; log lines are written only when a sink exists, and debug lines only in
 * debug mode.
 */
#include "update/UpdateDownloads.h"

#include "update/DownloadCheck.h"
#include "update/PackageExtractor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// A download waits under this suffix until its checksum is known; the
// updater only ever looks at "*.zip".
constexpr auto kUncheckedSuffix = ".part"_L1;

} // namespace

UpdateDownloads::UpdateDownloads(QString programDir, Downloader download, LogSink log, bool debug)
    : m_programDir(std::move(programDir))
    , m_download(std::move(download))
    , m_log(std::move(log))
    , m_debug(debug)
{
}

QString UpdateDownloads::tempDir() const
{
    return QDir(m_programDir).filePath(u"temp"_s);
}

bool UpdateDownloads::createTempDir() const
{
    return QDir().mkpath(tempDir());
}

void UpdateDownloads::log(const QString& line) const
{
    if (m_log)
        m_log(line);
}

void UpdateDownloads::debugLog(const QString& line) const
{
    if (m_debug)
        log(line);
}

int UpdateDownloads::run(const QList<ProgramFile>& offers, const Progress& progress)
{
    debugLog(u"erzeuge temp-dir"_s);
    // The folder must exist before the downloader stores anything in it.
    createTempDir();
    // Overall value 0 with the file bar idle before the first offer.
    progress(u"Gesamtfortschritt: Prüfe Dateiversion"_s, 0, false);
    int started = 0;
    int done = 0;
    for (const ProgramFile& offer : offers) {
        // `done` counts offers from 1, so with three offers the labels read "(1 / 3)" to "(3 / 3)"
        // and the overall bar ends at 3.
        ++done;
        const QString step = u"Gesamtfortschritt: lade Datei (%1 / %2)"_s.arg(done).arg(offers.size());
        debugLog(step);
        // The file bar is busy while the offer is fetched and possibly unpacked, and is reset
        // after.
        progress(step, done, true);
        fetch(offer);
        ++started;
        const QString package = QDir(tempDir()).filePath(offer.updateName);
        // Letter case is ignored. The package exists only if fetch kept it, that is, if its
        // checksum matched.
        if (offer.updateName.compare(kUpdaterPackage, Qt::CaseInsensitive) == 0 && QFileInfo::exists(package))
            unpackUpdater(package, progress, done);
        progress(step, done, false);
    }
    progress(u"Gesamtfortschritt: Fertig"_s, done, false);
    return started;
}

void UpdateDownloads::fetch(const ProgramFile& offer)
{
    const QDir temp(tempDir());
    const QString target = temp.filePath(offer.updateName);
    debugLog(u"getfile: "_s + offer.updatePath + offer.updateName + u" -> "_s + target);
    // An old copy is removed first, so a failed fetch leaves no earlier file under the name that
    // installers look at.
    if (QFileInfo::exists(target))
        QFile::remove(target);

    // Stored under a name no installer looks at until the checksum says
    // it is the offered file.
    const QString uncheckedName = offer.updateName + kUncheckedSuffix;
    const QString unchecked = temp.filePath(uncheckedName);
    m_download(offer.updatePath, offer.updateName, uncheckedName);
    // Nothing arrived, so there is nothing to check or rename.
    if (!QFileInfo::exists(unchecked))
        return;
    // A wrong or empty offered checksum also deletes the download.
    if (!DownloadCheck::matches(unchecked, offer.updateHash)) {
        QFile::remove(unchecked);
        log(u"Prüfsumme falsch, Datei gelöscht: %1"_s.arg(target));
        return;
    }
    // The target was removed above, so the rename does not meet an existing file.
    if (!QFile::rename(unchecked, target)) {
        QFile::remove(unchecked);
        log(u"!!! %1 kann nicht abgelegt werden"_s.arg(target));
    }
}

void UpdateDownloads::unpackUpdater(const QString& package, const Progress& progress, int overall)
{
    debugLog(u"extrahiere tavrincomreplace.zip"_s);
    progress(u"Detailfortschritt: Extrahiere"_s, overall, true);
    const PackageExtraction extraction = PackageExtraction::extract(package, m_programDir);
    switch (extraction.outcome) {
    case PackageExtraction::Outcome::Extracted:
        // After a successful extraction the package is no longer needed.
        if (!QFile::remove(package))
            log(u"!!! %1 kann nicht gelöscht werden"_s.arg(package));
        break;
    case PackageExtraction::Outcome::NotAnArchive:
        debugLog(u"Fehler in Datei, lösche: "_s + package);
        QFile::remove(package);
        break;
    case PackageExtraction::Outcome::Refused:
        // An archive that would write outside the program folder is no
        // package of ours: nothing of it was written, and it goes.
        log(u"!!! "_s + extraction.error);
        QFile::remove(package);
        break;
    // The package is kept when writing failed part way.
    case PackageExtraction::Outcome::Failed:
        log(u"!!! "_s + extraction.error);
        break;
    }
    progress(u"Detailfortschritt"_s, overall, false);
}

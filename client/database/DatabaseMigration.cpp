/*
 * Moves an old database file to a new path, but only after checks on both ends: the source must be
 * ours, the target missing or ours, neither may have a SQLite journal beside it, and an existing
 * target is replaced only when a file can be created in the source's folder. copyVerified hashes
 * what it reads, writes a temporary file beside the target, syncs it, reads it back, compares the
 * hashes and renames it over the target. The source is removed last, so a failure at any earlier
 * step leaves it where it was.
 */
#include "database/DatabaseMigration.h"

#include "database/DatabaseFileCheck.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <unistd.h>

#include <filesystem>

namespace {

using Outcome = DatabaseMigration::Outcome;

DatabaseMigration::Result result(Outcome outcome, const QString& message = {})
{
    return {outcome, message};
}

bool hasJournal(const QString& path)
{
    // A "-wal" file is SQLite's write-ahead log and a "-journal" file its rollback journal; either
    // one beside the file means changes may not be in the main file yet.
    return QFileInfo::exists(path + QStringLiteral("-wal")) || QFileInfo::exists(path + QStringLiteral("-journal"));
}

// Whether files can be deleted from the folder at all: a source that must
// stay behind may only fill a missing target, or it would overwrite the
// user's newer data again on every start.
bool folderAllowsDeleting(const QString& folder)
{
    // The probe file is removed again when it goes out of scope, so only the attempt to create it
    // remains as the test.
    QTemporaryFile probe(folder + QStringLiteral("/.tavrinsms-probe-XXXXXX"));
    return probe.open();
}

// Copies into a temporary file beside the target, reads the copy back and
// compares it with what was read from the source, and only then renames it
// over the target: a half or wrong copy never replaces a good file.
bool copyVerified(const QString& source, const QString& target, QString& error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        error = in.errorString();
        return false;
    }
    QTemporaryFile out(QFileInfo(target).absolutePath() + QStringLiteral("/.tavrinsms-copy-XXXXXX"));
    if (!out.open()) {
        error = out.errorString();
        return false;
    }

    QCryptographicHash read(QCryptographicHash::Sha256);
    QByteArray chunk;
    // Reads in 64 KiB chunks. An empty read ends the loop both at the end of the file and on an
    // error, which is why in.error() is checked after the loop.
    while (!(chunk = in.read(1 << 16)).isEmpty()) {
        read.addData(chunk);
        if (out.write(chunk) != chunk.size()) {
            error = out.errorString();
            return false;
        }
    }
    if (in.error() != QFileDevice::NoError) {
        error = in.errorString();
        return false;
    }
    // The data is forced to disk before the rename makes it the target, so a crash cannot leave a
    // renamed but incomplete file.
    if (!out.flush() || ::fsync(out.handle()) != 0) {
        error = out.errorString();
        return false;
    }

    QFile copy(out.fileName());
    QCryptographicHash written(QCryptographicHash::Sha256);
    // A fresh QFile reads the copy back from disk. addData fails on a read error, and that is
    // reported like any other failure.
    if (!copy.open(QIODevice::ReadOnly) || !written.addData(&copy)) {
        error = copy.errorString();
        return false;
    }
    if (written.result() != read.result()) {
        error = QStringLiteral("die Kopie weicht vom Original ab");
        return false;
    }
    copy.close();
    out.close();

    std::error_code renameError;
    // The rename replaces an existing target in one step, so the target path always holds either
    // the old file or the complete copy.
    std::filesystem::rename(QFile::encodeName(out.fileName()).toStdString(), QFile::encodeName(target).toStdString(),
                            renameError);
    if (renameError) {
        error = QString::fromStdString(renameError.message());
        return false;
    }
    // The temporary file now exists under the target's name, so it must not be removed as a
    // temporary when out goes out of scope.
    out.setAutoRemove(false);
    return true;
}

} // namespace

DatabaseMigration::Result DatabaseMigration::migrate(const QString& source, const QString& target)
{
    const QString prefix = QStringLiteral("Datenbank ") + source;

    const DatabaseFileCheck::Verdict from = DatabaseFileCheck::inspect(source);
    if (from.kind == DatabaseFileCheck::Kind::Missing)
        return result(Outcome::Kept);
    if (from.kind != DatabaseFileCheck::Kind::Ours)
        return result(Outcome::Kept, prefix + QStringLiteral(" ist keine Sendora-Datenbank und wird nicht übernommen (")
                                         + from.reason + u')');

    const DatabaseFileCheck::Verdict to = DatabaseFileCheck::inspect(target);
    if (to.kind != DatabaseFileCheck::Kind::Missing && to.kind != DatabaseFileCheck::Kind::Ours)
        return result(Outcome::Kept, QStringLiteral("Datenbank ") + target
                                         + QStringLiteral(" ist keine Sendora-Datenbank und wird nicht überschrieben"));
    if (hasJournal(source) || hasJournal(target))
        return result(Outcome::Kept, prefix + QStringLiteral(" ist in Gebrauch und wird nicht übernommen"));

    const bool deletable = folderAllowsDeleting(QFileInfo(source).absolutePath());
    // Example: when the folder refuses the probe and the target exists, nothing is done; when the
    // target is missing, the copy goes ahead and ends as CopiedOnly below.
    if (!deletable && to.kind != DatabaseFileCheck::Kind::Missing)
        return result(Outcome::Kept, prefix + QStringLiteral(" kann nicht gelöscht werden und ersetzt die Datenbank ")
                                         + target + QStringLiteral(" nicht"));

    QString error;
    if (!copyVerified(source, target, error))
        return result(Outcome::Failed, prefix + QStringLiteral(" konnte nicht nach ") + target
                                           + QStringLiteral(" kopiert werden: ") + error);
    if (!deletable)
        return result(Outcome::CopiedOnly, prefix + QStringLiteral(" wurde nach ") + target
                                               + QStringLiteral(" kopiert, kann aber nicht gelöscht werden"));

    // The target is already complete at this point, so a failed removal is reported as CopiedOnly,
    // not as Failed.
    if (!QFile::remove(source))
        return result(Outcome::CopiedOnly, prefix + QStringLiteral(" wurde nach ") + target
                                               + QStringLiteral(" kopiert, konnte aber nicht gelöscht werden"));
    return result(Outcome::Moved);
}

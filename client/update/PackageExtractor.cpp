/*
 * Unpacks a zip package with libzip in two passes over one open archive. The scan pass turns each
 * entry's raw name into a clean relative path and reads its Unix mode. It refuses symbolic links
 * and paths that would leave the target, and it reads every file's data once so libzip verifies
 * it. Only if the scan succeeds does the write pass create folders and write each file through
 * QSaveFile. That pass reopens entries by the index kept in Plan and sets a mode taken from the
 * archive or from the file's first bytes.
 */
#include "update/PackageExtractor.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <zip.h>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>

namespace {

using Outcome = PackageExtraction::Outcome;

// Size of the stack buffer readWhole uses for each zip_fread call, so memory stays bounded
// whatever the entry size.
constexpr zip_uint64_t kChunkSize = 64 * 1024;

// zip_discard closes the archive without writing anything back, which fits an archive opened
// read-only.
struct ArchiveCloser
{
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct EntryCloser
{
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using Entry = std::unique_ptr<zip_file_t, EntryCloser>;

// What the pre-scan found out about one entry.
struct Plan
{
    // The entry's position in the archive; the write pass reopens the entry by this index rather
    // than by name.
    zip_uint64_t index = 0;
    QString name; // relative to the target folder, '/'-separated, clean
    // True when the raw name ends in a separator or the Unix mode says directory.
    bool folder = false;
    int unixMode = -1; // permission bits the archive gives, -1 when it gives none
};

// Builds the returned value; `written` stays empty for failures that happen before any file is
// written.
PackageExtraction result(Outcome outcome, const QString& error, const QStringList& written = {})
{
    PackageExtraction extraction;
    extraction.outcome = outcome;
    extraction.error = error;
    extraction.written = written;
    return extraction;
}

QString libzipError(zip_error_t* error)
{
    return QString::fromLocal8Bit(zip_error_strerror(error));
}

QString archiveError(zip_t* archive)
{
    return libzipError(zip_get_error(archive));
}

// Quotes the raw name, not the cleaned one, so the message shows what the archive really holds.
QString invalidEntry(const QString& name)
{
    return QStringLiteral("Ungültiger Eintrag im Paket: %1").arg(name);
}

// The entry's path below the target folder, or empty when it would leave
// it. Archives made on Windows may separate with backslashes.
QString safeRelativePath(const QString& rawName)
{
    QString name = rawName;
    // Separators are unified before the checks, so "..\\x" is caught as a ".." part too.
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Rejects absolute paths and drive-letter paths; for example, "C:/x" has ':' at position 1 and
    // yields an empty result.
    if (name.startsWith(QLatin1Char('/')) || (name.size() >= 2 && name.at(1) == QLatin1Char(':')))
        return {};
    QStringList parts;
    // Empty parts are skipped, so "a//b" becomes "a/b" and a trailing '/' on folder names
    // disappears.
    for (const QString& part : name.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        // Any ".." part refuses the entry, even "a/../b", which would stay inside; no resolving is
        // attempted.
        if (part == QLatin1String(".."))
            return {};
        if (part != QLatin1String("."))
            parts << part;
    }
    // Example: "./bin\\tool" gives "bin/tool"; "./" gives an empty name, which scan treats as the
    // target folder itself.
    return parts.join(QLatin1Char('/'));
}

bool isSymlinkMode(zip_uint32_t mode)
{
    return (mode & S_IFMT) == S_IFLNK;
}

bool isFolderMode(zip_uint32_t mode)
{
    return (mode & S_IFMT) == S_IFDIR;
}

// Reads an entry to its end, so that libzip checks its size and checksum.
// Empty when it reads cleanly, else why not.
QString readWhole(zip_t* archive, zip_uint64_t index, const std::function<bool(const char*, qint64)>& sink = {})
{
    const Entry entry(zip_fopen_index(archive, index, 0));
    if (!entry)
        return archiveError(archive);
    std::array<char, kChunkSize> buffer {};
    for (;;) {
        // Reads at most one buffer; a negative count is libzip's error, including a checksum
        // mismatch at the end.
        const zip_int64_t count = zip_fread(entry.get(), buffer.data(), buffer.size());
        if (count < 0)
            return libzipError(zip_file_get_error(entry.get()));
        if (count == 0)
            return {};
        // A sink that returns false stops reading and still yields an empty result, so the sink
        // must record its own error.
        if (sink && !sink(buffer.data(), count))
            return {};
    }
}

// Looks at every entry before anything is written: its name, its kind, and
// whether its data reads back intact.
Outcome scan(zip_t* archive, QList<Plan>& plans, QString& error)
{
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        // With ZIP_FL_ENC_GUESS, libzip returns the name as UTF-8, hence the fromUtf8 below.
        const char* rawName = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
        if (!rawName) {
            error = archiveError(archive);
            return Outcome::NotAnArchive;
        }
        const QString name = QString::fromUtf8(rawName);

        Plan plan;
        plan.index = index;
        plan.name = safeRelativePath(name);
        // Checked on the raw name, because safeRelativePath drops the trailing separator.
        plan.folder = name.endsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('\\'));

        zip_uint8_t opsys = ZIP_OPSYS_DEFAULT;
        zip_uint32_t attributes = 0;
        // Only entries marked as Unix carry a mode; it lives in the upper 16 bits of the external
        // attributes.
        if (zip_file_get_external_attributes(archive, index, 0, &opsys, &attributes) == 0 && opsys == ZIP_OPSYS_UNIX) {
            const zip_uint32_t mode = attributes >> 16;
            if (isSymlinkMode(mode)) {
                error = invalidEntry(name);
                return Outcome::Refused;
            }
            plan.folder = plan.folder || isFolderMode(mode);
            // Only the permission bits are kept; zero is taken to mean the archive gives no mode.
            if ((mode & 0777) != 0)
                plan.unixMode = static_cast<int>(mode & 0777);
        }
        // An empty clean name comes from an absolute path, a ".." part or a name of only dots.
        // Only a folder may be that empty name.
        if (plan.name.isEmpty() && !plan.folder) {
            error = invalidEntry(name);
            return Outcome::Refused;
        }
        if (plan.name.isEmpty())
            continue; // "./" and the like: the target folder itself
        // Every file's data is read here once, so a damaged entry is found before anything is
        // written. Folders have no data to check.
        if (!plan.folder) {
            if (const QString readError = readWhole(archive, index); !readError.isEmpty()) {
                error = QStringLiteral("Das Paket ist beschädigt (%1): %2").arg(name, readError);
                return Outcome::NotAnArchive;
            }
        }
        plans.append(plan);
    }
    return Outcome::Extracted;
}

bool looksLikeLibrary(const QString& fileName)
{
    // Matches "libx.so" and versioned names such as "libx.so.1.2".
    return fileName.endsWith(QLatin1String(".so")) || fileName.contains(QLatin1String(".so."));
}

// Modes from the archive keep at least owner read and write, never more
// than the permission bits; archives without modes make programs and
// libraries executable.
mode_t modeFor(const Plan& plan, const QByteArray& head)
{
    // Example: archive mode 0500 gives 0500 | 0600 = 0700.
    if (plan.unixMode >= 0)
        return static_cast<mode_t>(plan.unixMode) | S_IRUSR | S_IWUSR;
    // The first four bytes are compared against the ELF signature.
    const bool program = head.startsWith("\x7f"
                                         "ELF");
    return program || looksLikeLibrary(QFileInfo(plan.name).fileName()) ? 0755 : 0644;
}

QString notWritable(const QString& path, const QString& reason)
{
    return QStringLiteral("%1 kann nicht geschrieben werden: %2").arg(QDir::toNativeSeparators(path), reason);
}

// Writes one file through a temporary beside it; empty on success, else
// the error text.
QString writeFile(zip_t* archive, const Plan& plan, const QString& path)
{
    // Parent folders are made here, because the archive may list a file before its folder entry or
    // have none.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return notWritable(path, QStringLiteral("Der Ordner kann nicht angelegt werden."));
    // QSaveFile writes to a temporary file and only replaces `path` on commit.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return notWritable(path, file.errorString());
    QByteArray head;
    QString writeError;
    const QString readError = readWhole(archive, plan.index, [&](const char* data, qint64 size) {
        // Collects the first four bytes even when they span chunks, for modeFor's ELF check.
        if (head.size() < 4)
            head.append(data, std::min<qint64>(size, 4 - head.size()));
        if (file.write(data, size) != size) {
            writeError = file.errorString();
            return false;
        }
        return true;
    });
    // Checked before readError, because a sink abort makes readWhole report success.
    if (!writeError.isEmpty()) {
        file.cancelWriting();
        return notWritable(path, writeError);
    }
    if (!readError.isEmpty()) {
        file.cancelWriting();
        return notWritable(path, readError);
    }
    // The mode is set on the temporary file, so the file appears under its real name already with
    // its final permissions.
    if (::fchmod(file.handle(), modeFor(plan, head)) != 0) {
        file.cancelWriting();
        return notWritable(path, QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (!file.commit())
        return notWritable(path, file.errorString());
    return {};
}

} // namespace

PackageExtraction PackageExtraction::extract(const QString& zipPath, const QString& targetDir)
{
    const QFileInfo package(zipPath);
    const QString notAnArchive =
        QStringLiteral("Die Datei ist kein Zip-Archiv: %1").arg(QDir::toNativeSeparators(zipPath));
    // libzip opens an empty file as a new, empty archive.
    if (!package.isFile() || package.size() == 0)
        return result(Outcome::NotAnArchive, notAnArchive);

    int openError = 0;
    // ZIP_CHECKCONS makes libzip check the archive's structure strictly on open. encodeName gives
    // the path in the file system's encoding.
    const Archive archive(zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &openError));
    if (!archive)
        return result(Outcome::NotAnArchive, notAnArchive);

    QList<Plan> plans;
    QString error;
    // Nothing has been written yet when the scan fails. A NotAnArchive result gets the general
    // message followed by the detail; a Refused result gets only the entry message.
    if (const Outcome outcome = scan(archive.get(), plans, error); outcome != Outcome::Extracted)
        return result(outcome, outcome == Outcome::NotAnArchive ? notAnArchive + QLatin1Char('\n') + error : error);

    // An absolute, clean target, so each path below is the target plus a plan name already free of
    // "." and "..".
    const QString target = QDir::cleanPath(QDir(targetDir).absolutePath());
    QStringList written;
    for (const Plan& plan : std::as_const(plans)) {
        const QString path = target + QLatin1Char('/') + plan.name;
        // Folders are created but not listed in `written`, which holds files only.
        if (plan.folder) {
            if (!QDir().mkpath(path))
                return result(Outcome::Failed,
                              notWritable(path, QStringLiteral("Der Ordner kann nicht angelegt werden.")), written);
            continue;
        }
        // The first failing file stops the pass; the files written before it stay and are
        // reported.
        if (const QString writeError = writeFile(archive.get(), plan, path); !writeError.isEmpty())
            return result(Outcome::Failed, writeError, written);
        written << plan.name;
    }
    return result(Outcome::Extracted, {}, written);
}

/*
 * Writes a zip archive from a list of named entries with libzip. Each entry carries either a Unix
 * file mode in the upper 16 bits of its external attributes or DOS attributes of zero. It returns
 * false when the archive cannot be opened, an entry cannot be added, or closing fails. When an add
 * fails, the partial archive is discarded.
 */
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <zip.h>

#include <optional>

// Builds the zip archives that tests offer as update packages.
struct ZipEntry
{
    QString name;
    QByteArray data;
    std::optional<quint32> unixMode; // e.g. 0100755; none: no file mode stored
};

inline bool writeZip(const QString& path, const QList<ZipEntry>& entries)
{
    int error = 0;
    zip_t* archive = zip_open(path.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    for (const ZipEntry& entry : entries) {
        // libzip frees the buffer copy when the archive is written.
        void* copy = ::malloc(static_cast<size_t>(qMax<qsizetype>(entry.data.size(), 1)));
        ::memcpy(copy, entry.data.constData(), static_cast<size_t>(entry.data.size()));
        zip_source_t* source = zip_source_buffer(archive, copy, static_cast<zip_uint64_t>(entry.data.size()), 1);
        const zip_int64_t index =
            source ? zip_file_add(archive, entry.name.toUtf8().constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8)
                   : -1;
        if (index < 0) {
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
        // The mode goes in the upper 16 bits, e.g. 0100755 (0x81ED) is stored as 0x81ED0000.
        if (entry.unixMode)
            zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             *entry.unixMode << 16);
        else
            zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_DOS, 0);
    }
    return zip_close(archive) == 0;
}

#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>

#include <zip.h>

#include <sys/stat.h>

#include <list>
#include <optional>

// Builds a zip archive for a test with libzip, entry by entry, with the
// file modes (or none) that the test wants to see.
class TestZip
{
public:
    // An entry with a unix file mode, as archives made on Linux carry them.
    TestZip& file(const QString& name, const QByteArray& data, quint32 mode = S_IFREG | 0644)
    {
        m_entries.push_back({name, data, Kind::File, mode});
        return *this;
    }
    // An entry without file modes, as archives made on Windows are.
    TestZip& fileWithoutMode(const QString& name, const QByteArray& data)
    {
        m_entries.push_back({name, data, Kind::File, std::nullopt});
        return *this;
    }
    TestZip& folder(const QString& name)
    {
        m_entries.push_back({name, {}, Kind::Folder, S_IFDIR | 0755});
        return *this;
    }
    TestZip& symlink(const QString& name, const QByteArray& target)
    {
        m_entries.push_back({name, target, Kind::File, S_IFLNK | 0777});
        return *this;
    }

    // True when the archive was written; it must hold at least one entry
    // (libzip writes no file for an empty one).
    bool writeTo(const QString& path) const
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        int error = 0;
        zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        if (!archive)
            return false;
        for (const Entry& entry : m_entries) {
            const QByteArray name = entry.name.toUtf8();
            zip_int64_t index = -1;
            if (entry.kind == Kind::Folder) {
                index = zip_dir_add(archive, name.constData(), ZIP_FL_ENC_UTF_8);
            } else {
                zip_source_t* source =
                    zip_source_buffer(archive, entry.data.constData(), static_cast<zip_uint64_t>(entry.data.size()), 0);
                index = source ? zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8) : -1;
                if (index < 0 && source)
                    zip_source_free(source);
            }
            if (index < 0) {
                zip_discard(archive);
                return false;
            }
            const auto at = static_cast<zip_uint64_t>(index);
            const bool set =
                entry.mode ? zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_UNIX, *entry.mode << 16) == 0
                           : zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_DOS, 0) == 0;
            if (!set) {
                zip_discard(archive);
                return false;
            }
        }
        return zip_close(archive) == 0;
    }

private:
    enum class Kind { File, Folder };
    struct Entry
    {
        QString name;
        QByteArray data;
        Kind kind;
        std::optional<quint32> mode;
    };
    // A list, so that the buffers libzip reads at zip_close stay in place.
    std::list<Entry> m_entries;
};

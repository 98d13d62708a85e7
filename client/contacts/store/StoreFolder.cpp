/*
 * Reads one directory of the store without writing: its display name, its card files and its
 * subdirectories. Each folder carries the canonical paths of its ancestors, and `subfolders`
 * passes them down so that links back up the tree are skipped and the walk stops at a fixed depth.
 */
#include "contacts/store/StoreFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr qint64 kMaxDisplayNameBytes = 1024;

} // namespace

StoreFolder::StoreFolder(QString path, QStringList ancestors)
    : m_path(std::move(path))
    , m_ancestors(std::move(ancestors))
{
    // This folder's own real path is added, so a link that points at the folder itself is also
    // skipped by `subfolders`.
    m_ancestors.append(QFileInfo(m_path).canonicalFilePath());
}

QString StoreFolder::name() const
{
    QFile displayName(m_path + QStringLiteral("/displayname"));
    if (displayName.open(QIODevice::ReadOnly)) {
        // Only the first line of at most 1024 bytes counts, trimmed; an empty line falls back to
        // the directory's name.
        const QString text = QString::fromUtf8(displayName.read(kMaxDisplayNameBytes)).section(u'\n', 0, 0).trimmed();
        if (!text.isEmpty())
            return text;
    }
    return QFileInfo(m_path).fileName();
}

bool StoreFolder::readable() const
{
    const QFileInfo info(m_path);
    // The executable bit is needed to list a directory's entries, as well as the read bit.
    return info.isDir() && info.isReadable() && info.isExecutable();
}

std::optional<QStringList> StoreFolder::itemFiles() const
{
    if (!readable())
        return std::nullopt;
    QDir dir(m_path);
    // Only the two spellings ".vcf" and ".VCF" match; hidden files are included and the list is
    // sorted by file name.
    const QFileInfoList files = dir.entryInfoList({QStringLiteral("*.vcf"), QStringLiteral("*.VCF")},
                                                  QDir::Files | QDir::Readable | QDir::Hidden, QDir::Name);
    QStringList paths;
    paths.reserve(files.size());
    for (const QFileInfo& file : files)
        paths.append(file.filePath());
    return paths;
}

std::optional<bool> StoreFolder::holdsContacts() const
{
    const std::optional<QStringList> files = itemFiles();
    if (!files)
        return std::nullopt;
    return !files->isEmpty();
}

std::optional<QList<StoreFolder>> StoreFolder::subfolders() const
{
    if (!readable())
        return std::nullopt;
    QList<StoreFolder> folders;
    // The ancestor list includes this folder, so a folder with more than 32 entries returns an
    // empty list rather than nullopt: it reads as having no subfolders.
    if (m_ancestors.size() > kMaxDepth)
        return folders;
    const QFileInfoList dirs =
        QDir(m_path).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& dir : dirs) {
        const QString real = dir.canonicalFilePath();
        // Comparing canonical paths catches a link to any folder above as well as to this one.
        if (real.isEmpty() || m_ancestors.contains(real))
            continue; // a dangling link, or one back up the tree
        // The child gets this folder's ancestors, and its own constructor appends its real path.
        folders.append(StoreFolder(dir.filePath(), m_ancestors));
    }
    return folders;
}

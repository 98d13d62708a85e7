#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One folder of the external contact store: a directory of the "vdir"
// layout, as address-book synchronisers keep a server's address books on
// disk. A folder that holds ".vcf" files holds contacts, one item per file;
// its subdirectories are its subfolders. Nothing here ever writes.
class StoreFolder
{
public:
    // `ancestors` are the real paths of the folders above, so that a link
    // back up is never followed into a loop.
    explicit StoreFolder(QString path, QStringList ancestors = {});

    const QString& path() const { return m_path; }
    // The "displayname" a synchroniser keeps beside the cards, else the
    // directory's own name.
    QString name() const;

    // nullopt when the folder cannot be read (gone, no permission).
    std::optional<bool> holdsContacts() const;
    // The contact files, by file name; nullopt when the folder cannot be read.
    std::optional<QStringList> itemFiles() const;
    // Subfolders by name, without links that lead back to a folder above
    // (or to this one); nullopt when the folder cannot be read.
    std::optional<QList<StoreFolder>> subfolders() const;

    // The folders below which no store reads further.
    static constexpr int kMaxDepth = 32;

private:
    bool readable() const;

    QString m_path;
    QStringList m_ancestors; // real paths, this folder's last
};

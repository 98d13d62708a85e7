/*
 * Computes a file's SHA-256 as hex text with QCryptographicHash and compares it with the checksum
 * the gateway offered. Only matches() calls sha256Hex().
 */
#include "update/DownloadCheck.h"

#include <QCryptographicHash>
#include <QFile>

namespace DownloadCheck {

QString sha256Hex(const QString& filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {};
    return QString::fromLatin1(hash.result().toHex());
}

bool matches(const QString& filePath, const QString& offeredHash)
{
    const QString expected = offeredHash.trimmed();
    if (expected.isEmpty())
        return false;
    const QString actual = sha256Hex(filePath);
    // An unreadable file yields an empty hash, which never matches, even when the offered text is
    // non-empty.
    return !actual.isEmpty() && actual.compare(expected, Qt::CaseInsensitive) == 0;
}

} // namespace DownloadCheck

#pragma once

#include <QString>

// The gateway's checksum of an offered file: SHA-256 as hexadecimal text.
namespace DownloadCheck {

// The file's SHA-256 in lower-case hex; empty when it cannot be read.
QString sha256Hex(const QString& filePath);
// Whether the file has the offered checksum (letter case ignored). A
// missing checksum never matches.
bool matches(const QString& filePath, const QString& offeredHash);

} // namespace DownloadCheck

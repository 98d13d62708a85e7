#include "base/FileVersion.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <optional>
#include <string_view>

namespace {

constexpr std::string_view Marker("\001TAVRIN-FILEVERSION:");
constexpr int MaxPart = 65535;

const QString NoVersion = QStringLiteral("0.0.0.0");

// Four dot-separated decimal numbers ending in NUL, starting at `pos`.
std::optional<std::array<int, 4>> parseVersion(std::string_view data, std::size_t pos)
{
    std::array<int, 4> parts {};
    for (std::size_t part = 0; part < parts.size(); ++part) {
        int value = 0;
        int digits = 0;
        while (pos < data.size() && data[pos] >= '0' && data[pos] <= '9') {
            value = value * 10 + (data[pos] - '0');
            if (value > MaxPart)
                return std::nullopt;
            ++digits;
            ++pos;
        }
        if (digits == 0 || pos >= data.size())
            return std::nullopt;
        const char expected = part + 1 < parts.size() ? '.' : '\0';
        if (data[pos] != expected)
            return std::nullopt;
        ++pos;
        parts[part] = value;
    }
    return parts;
}

QString findVersion(std::string_view data)
{
    // The first marker is not necessarily ours: this very function's prefix
    // literal ends in NUL, so invalid occurrences are skipped.
    for (std::size_t pos = data.find(Marker); pos != std::string_view::npos; pos = data.find(Marker, pos + 1)) {
        if (const auto parts = parseVersion(data, pos + Marker.size()))
            return QStringLiteral("%1.%2.%3.%4").arg((*parts)[0]).arg((*parts)[1]).arg((*parts)[2]).arg((*parts)[3]);
    }
    return NoVersion;
}

} // namespace

QString readFileVersion(const QString& path)
{
    // Regular files only: opening a FIFO would block.
    if (!QFileInfo(path).isFile())
        return NoVersion;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() <= 0)
        return NoVersion;

    if (uchar* mapped = file.map(0, file.size())) {
        const QString version =
            findVersion(std::string_view(reinterpret_cast<const char*>(mapped), static_cast<std::size_t>(file.size())));
        file.unmap(mapped);
        return version;
    }
    // Some file systems cannot map; read the file instead.
    const QByteArray bytes = file.readAll();
    return findVersion(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

QString ownFileVersion()
{
    return readFileVersion(QCoreApplication::applicationFilePath());
}

QString versionText(const QString& programName)
{
    return programName + QStringLiteral(" (Sendora) ") + ownFileVersion();
}

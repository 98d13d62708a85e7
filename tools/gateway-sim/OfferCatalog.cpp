/*
 * Loads the update offers from a folder's manifest and answers which offers a request gets and
 * which files may be downloaded. load checks each manifest entry in turn, requires its file to be
 * a bare name present in the folder, and hashes that file. It stores the folder and offers only
 * when every entry has passed, so a failed load leaves the previous contents as they were.
 * offersFor compares request files against the parsed versions. downloadPath resolves names only
 * inside the canonical folder that load recorded, and refuses everything while that folder is
 * empty.
 */
#include "OfferCatalog.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// The manifest is a short list; anything larger is not one.
constexpr qint64 MaxManifestSize = 1024 * 1024;

const char* const ManifestName = "offers.json";

// Hashes the whole file with SHA-256 and returns lower-case hex, or nothing when the file cannot
// be opened or read.
std::optional<std::string> hashFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return std::nullopt;
    return hash.result().toHex().toStdString();
}

// Both texts are read as UTF-8 into QString, so non-ASCII letters also compare without regard to
// case.
bool equalIgnoringCase(const std::string& a, const std::string& b)
{
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

} // namespace

bool OfferCatalog::isPlainFileName(const std::string& name)
{
    // The three-character string_view includes the NUL byte, which a plain C string literal would
    // end at. A slash, backslash or NUL anywhere rejects the name, as do empty, "." and "..".
    return !name.empty() && name != "." && name != ".."
           && name.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos;
}

bool OfferCatalog::load(const QString& folder, QString& error)
{
    const QFileInfo folderInfo(folder);
    if (!folderInfo.isDir()) {
        error = QStringLiteral("offers folder not found: %1").arg(folder);
        return false;
    }
    // The canonical path has links and relative parts resolved; downloadPath compares against
    // exactly this form, which is why it is what m_folder stores.
    const QString canonicalFolder = folderInfo.canonicalFilePath();
    const QDir dir(canonicalFolder);
    const QString manifestPath = dir.filePath(QLatin1String(ManifestName));

    QFile manifest(manifestPath);
    if (!manifest.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read %1: %2").arg(manifestPath, manifest.errorString());
        return false;
    }
    // The size is checked before readAll, so an oversized manifest is never read into memory.
    if (manifest.size() > MaxManifestSize) {
        error = QStringLiteral("%1 is too large").arg(manifestPath);
        return false;
    }
    // Parsing without exceptions yields a discarded value for malformed JSON, which the next check
    // turns into an error.
    const json document = json::parse(manifest.readAll().toStdString(), nullptr, false);
    if (document.is_discarded() || !document.is_array()) {
        error = QStringLiteral("%1 is not a JSON array").arg(manifestPath);
        return false;
    }

    std::vector<Offer> offers;
    // The first bad entry ends the load, and its zero-based index appears in the message.
    for (std::size_t index = 0; index < document.size(); ++index) {
        const json& entry = document[index];
        const auto fail = [&](const QString& why) {
            error = QStringLiteral("%1, entry %2: %3").arg(manifestPath).arg(index).arg(why);
            return false;
        };
        if (!entry.is_object())
            return fail(QStringLiteral("not an object"));
        // A missing key and a non-string value both read as an empty text, so both fail the same
        // checks as an explicit empty string.
        const auto text = [&entry](const char* key) {
            const auto it = entry.find(key);
            return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
        };

        Offer offer;
        offer.filename = text("filename");
        offer.version = text("version");
        offer.file = text("file");
        if (offer.filename.empty())
            return fail(QStringLiteral("\"filename\" missing"));
        const std::optional<FourPartVersion> version = FourPartVersion::parse(offer.version);
        if (!version)
            return fail(QStringLiteral("\"version\" is not of the form 1.2.3.4"));
        offer.parsedVersion = *version;
        // An empty "file" fails here too, since isPlainFileName refuses empty names.
        if (!isPlainFileName(offer.file))
            return fail(QStringLiteral("\"file\" must be a plain file name"));
        const QString filePath = dir.filePath(QString::fromStdString(offer.file));
        if (!QFileInfo(filePath).isFile())
            return fail(QStringLiteral("file not found: %1").arg(filePath));
        const std::optional<std::string> hash = hashFile(filePath);
        if (!hash)
            return fail(QStringLiteral("cannot read %1").arg(filePath));
        offer.sha256 = *hash;
        offers.push_back(std::move(offer));
    }

    // Assigned only after every entry has passed, so a failed load never leaves a partly filled
    // catalog.
    m_folder = canonicalFolder;
    m_offers = std::move(offers);
    return true;
}

std::vector<const OfferCatalog::Offer*> OfferCatalog::offersFor(const std::vector<GatewayRequest::File>& files) const
{
    std::vector<const Offer*> result;
    for (const Offer& offer : m_offers) {
        for (const GatewayRequest::File& file : files) {
            if (file.version < offer.parsedVersion && equalIgnoringCase(file.filename, offer.filename)) {
                result.push_back(&offer);
                break;
            }
        }
    }
    return result;
}

std::optional<QString> OfferCatalog::downloadPath(const std::string& name) const
{
    // An empty folder means no load has succeeded, so no name is downloadable.
    if (m_folder.isEmpty() || !isPlainFileName(name))
        return std::nullopt;
    const QFileInfo info(QDir(m_folder).filePath(QString::fromStdString(name)));
    // A symbolic link in the folder must not lead out of it.
    if (!info.isFile() || QFileInfo(info.canonicalFilePath()).absolutePath() != m_folder)
        return std::nullopt;
    // Returns the path as built inside the folder, not the canonical target of a link.
    return info.filePath();
}

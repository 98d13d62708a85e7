#pragma once

#include "FourPartVersion.h"
#include "GatewayRequest.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

// The update offers: the manifest "offers.json" of the offers folder and the
// files it names, hashed once at start.
class OfferCatalog
{
public:
    struct Offer
    {
        std::string filename; // the program file the offer is for
        std::string version;  // as written in the manifest
        FourPartVersion parsedVersion;
        std::string file;   // name of the file in the offers folder
        std::string sha256; // lower-case hex
    };

    // An empty catalog: nothing is offered and nothing can be downloaded.
    OfferCatalog() = default;

    // Reads the manifest of folder. A manifest that is missing, not JSON or
    // names a file that is not there makes the whole catalog unusable; the
    // reason is in error.
    bool load(const QString& folder, QString& error);

    // Every offer for a file of the request (name compared ignoring case)
    // that is newer than the version the request sent for it.
    std::vector<const Offer*> offersFor(const std::vector<GatewayRequest::File>& files) const;

    // Path of a file of the offers folder that may be downloaded, or nothing
    // for names that are unknown or reach outside the folder.
    std::optional<QString> downloadPath(const std::string& name) const;

    // A bare file name: no folder part, not "." or "..".
    static bool isPlainFileName(const std::string& name);

private:
    QString m_folder; // canonical; empty without offers
    std::vector<Offer> m_offers;
};

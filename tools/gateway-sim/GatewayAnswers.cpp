/*
 * Builds the gateway's JSON answer bodies by joining fixed text with values. Texts go through
 * nlohmann::json dump for quoting and escaping, and balances go through formatCents. Offer lists
 * are built as an ordered_json array, so each entry keeps the key order filename, name, version,
 * url, hash.
 */
#include "GatewayAnswers.h"

#include "Money.h"

#include <nlohmann/json.hpp>

namespace GatewayAnswers {

namespace {

std::string offersArray(const std::vector<const OfferCatalog::Offer*>& offers, const std::string& downloadUrl)
{
    nlohmann::ordered_json files = nlohmann::ordered_json::array();
    for (const OfferCatalog::Offer* offer : offers) {
        files.push_back({{"filename", offer->filename},
                         {"name", offer->file},
                         {"version", offer->version},
                         {"url", downloadUrl},
                         {"hash", offer->sha256}});
    }
    // Compact output with non-ASCII characters left as they are. The replace handler turns invalid
    // UTF-8 into U+FFFD instead of throwing.
    return files.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace

std::string invalidData()
{
    // The only answer that also carries "error": true, with UnknownText as its errortext.
    return std::string(R"({"error":true,"success":false,"errortext":)") + nlohmann::json(UnknownText).dump() + '}';
}

std::string refusal(std::string_view errorText, qint64 balanceCents)
{
    return std::string(R"({"success":false,"errortext":)") + nlohmann::json(errorText).dump() + R"(,"balance":)"
           + formatCents(balanceCents) + '}';
}

std::string sent(qint64 balanceCents, const std::vector<const OfferCatalog::Offer*>& offers,
                 const std::string& downloadUrl)
{
    std::string answer = R"({"success":true,"balance":)" + formatCents(balanceCents);
    // sent leaves out "files" when there are no offers. update always has it, even as [].
    if (!offers.empty())
        answer += R"(,"files":)" + offersArray(offers, downloadUrl);
    return answer + '}';
}

std::string update(const std::vector<const OfferCatalog::Offer*>& offers, const std::string& downloadUrl)
{
    return R"({"success":true,"files":)" + offersArray(offers, downloadUrl) + '}';
}

} // namespace GatewayAnswers

#pragma once

#include "OfferCatalog.h"

#include <QtGlobal>

#include <string>
#include <string_view>
#include <vector>

// The answer texts of the gateway. Balances are written as numbers with two
// decimals, which a generic JSON writer would not do, so the bodies are put
// together here.
namespace GatewayAnswers {

inline constexpr std::string_view ContentType = "application/json; charset=utf-8";

inline constexpr std::string_view InvalidKeyText = "invalid apikey / userdata";
inline constexpr std::string_view NoCreditText = "no credit";
inline constexpr std::string_view InvalidNumberText = "invalid data";
inline constexpr std::string_view UnknownText = "invalid data / unknown";

// For a body that is not a request at all.
std::string invalidData();

std::string refusal(std::string_view errorText, qint64 balanceCents);

// offers is added as "files" only when it is not empty.
std::string sent(qint64 balanceCents, const std::vector<const OfferCatalog::Offer*>& offers,
                 const std::string& downloadUrl);

std::string update(const std::vector<const OfferCatalog::Offer*>& offers, const std::string& downloadUrl);

} // namespace GatewayAnswers

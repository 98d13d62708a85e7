/*
 * Splits the text at one dot at a time. It rejects empty parts, parts longer than nine characters,
 * parts that are not entirely decimal digits, and any count of parts other than four.
 */
#include "FourPartVersion.h"

#include <charconv>

std::optional<FourPartVersion> FourPartVersion::parse(std::string_view text)
{
    FourPartVersion version;
    std::size_t index = 0;
    while (true) {
        const std::size_t dot = text.find('.');
        const std::string_view part = text.substr(0, dot);
        // Nine digits are at most 999999999, which fits a uint32_t. "1.2.3.4.5" fails here when it
        // reaches the fifth part.
        if (index >= version.m_parts.size() || part.empty() || part.size() > 9)
            return std::nullopt;
        std::uint32_t value = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        // The end check rejects a part such as "4a", which from_chars would otherwise accept as
        // far as "4".
        if (error != std::errc() || end != part.data() + part.size())
            return std::nullopt;
        version.m_parts[index++] = value;
        if (dot == std::string_view::npos)
            break;
        text.remove_prefix(dot + 1);
    }
    // "1.2.3" stops with index 3 and is refused.
    if (index != version.m_parts.size())
        return std::nullopt;
    return version;
}

#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>

// A program file version "a.b.c.d", compared number by number.
class FourPartVersion
{
public:
    FourPartVersion() = default; // 0.0.0.0

    // Exactly four dot-separated decimal numbers of up to nine digits each;
    // anything else is no version.
    static std::optional<FourPartVersion> parse(std::string_view text);

    auto operator<=>(const FourPartVersion&) const = default;

private:
    std::array<std::uint32_t, 4> m_parts {};
};

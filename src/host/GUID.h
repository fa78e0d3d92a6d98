#pragma once
// An interface identity in the registry form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
#include "rtl/Hex.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace host {

struct GUID {
    std::uint32_t Data1 = 0;
    std::uint16_t Data2 = 0;
    std::uint16_t Data3 = 0;
    std::array<std::uint8_t, 8> Data4{};

    friend constexpr bool operator==(const GUID&, const GUID&) = default;

    // Parses the braced form, hex digits in either case. Used in constant expressions for the
    // identities of interfaces, where a malformed text fails to compile.
    static constexpr std::optional<GUID> TryParse(std::string_view aText);
    std::string ToString() const; // upper-case hex, braced
};

namespace detail {
constexpr std::optional<std::uint64_t> Hex(std::string_view aText)
{
    std::uint64_t value = 0;
    for (char c : aText) {
        const int d = rtl::HexDigitValue(c);
        if (d < 0)
            return std::nullopt;
        value = value * 16 + static_cast<std::uint64_t>(d);
    }
    return value;
}
} // namespace detail

constexpr std::optional<GUID> GUID::TryParse(std::string_view aText)
{
    // {8-4-4-4-12}
    if (aText.size() != 38 || aText.front() != '{' || aText.back() != '}' || aText[9] != '-' ||
        aText[14] != '-' || aText[19] != '-' || aText[24] != '-')
        return std::nullopt;
    const auto d1 = detail::Hex(aText.substr(1, 8));
    const auto d2 = detail::Hex(aText.substr(10, 4));
    const auto d3 = detail::Hex(aText.substr(15, 4));
    if (!d1 || !d2 || !d3)
        return std::nullopt;
    GUID g;
    g.Data1 = static_cast<std::uint32_t>(*d1);
    g.Data2 = static_cast<std::uint16_t>(*d2);
    g.Data3 = static_cast<std::uint16_t>(*d3);
    constexpr std::size_t starts[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (std::size_t i = 0; i < 8; ++i) {
        const auto b = detail::Hex(aText.substr(starts[i], 2));
        if (!b)
            return std::nullopt;
        g.Data4[i] = static_cast<std::uint8_t>(*b);
    }
    return g;
}

// MakeGUID("{...}") in a constant expression: a malformed identity is a compile error.
consteval GUID MakeGUID(std::string_view aText)
{
    const auto g = GUID::TryParse(aText);
    if (!g)
        throw "malformed interface identity";
    return *g;
}

} // namespace host

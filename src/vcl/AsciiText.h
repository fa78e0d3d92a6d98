#pragma once
// Comparison of identifiers without regard to ASCII letter case: component names, class names,
// property and handler names are identifiers, so folding ASCII is exactly right for them.
#include <string_view>

namespace vcl {

constexpr char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr bool SameIdent(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    return true;
}

// A letter or '_' first, then letters, digits and '_': a valid component or handler name.
constexpr bool IsValidIdent(std::string_view aName)
{
    if (aName.empty())
        return false;
    for (std::size_t i = 0; i < aName.size(); ++i) {
        const char c = aName[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !(digit && i > 0))
            return false;
    }
    return true;
}

} // namespace vcl

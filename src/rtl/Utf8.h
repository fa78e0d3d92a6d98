#pragma once
// Writing UTF-8: one code point appended in its UTF-8 form. Callers pass code points below
// 0x110000 that are not surrogates.
#include <string>

namespace rtl {

inline void AppendUtf8(std::string& aOut, char32_t aCodePoint)
{
    if (aCodePoint < 0x80u) {
        aOut += static_cast<char>(aCodePoint);
    } else if (aCodePoint < 0x800u) {
        aOut += static_cast<char>(0xC0u | (aCodePoint >> 6));
        aOut += static_cast<char>(0x80u | (aCodePoint & 0x3Fu));
    } else if (aCodePoint < 0x10000u) {
        aOut += static_cast<char>(0xE0u | (aCodePoint >> 12));
        aOut += static_cast<char>(0x80u | ((aCodePoint >> 6) & 0x3Fu));
        aOut += static_cast<char>(0x80u | (aCodePoint & 0x3Fu));
    } else {
        aOut += static_cast<char>(0xF0u | (aCodePoint >> 18));
        aOut += static_cast<char>(0x80u | ((aCodePoint >> 12) & 0x3Fu));
        aOut += static_cast<char>(0x80u | ((aCodePoint >> 6) & 0x3Fu));
        aOut += static_cast<char>(0x80u | (aCodePoint & 0x3Fu));
    }
}

} // namespace rtl

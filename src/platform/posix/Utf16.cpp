#include "platform/posix/Utf16.h"

#include "rtl/Utf8.h"

#include <cstdint>

namespace posix {

namespace {

void AppendUnit(std::string& aOut, std::uint32_t aUnit)
{
    aOut += static_cast<char>(aUnit & 0xFF);
    aOut += static_cast<char>(aUnit >> 8);
}

constexpr char32_t Replacement = 0xFFFD;

// Reads one code point of UTF-8 at aPos, moving past it; an invalid sequence yields U+FFFD and
// moves one byte.
char32_t DecodeUtf8(std::string_view aText, std::size_t& aPos)
{
    const auto b0 = static_cast<unsigned char>(aText[aPos]);
    std::size_t length = 0;
    char32_t code = 0;
    char32_t minimum = 0;
    if (b0 < 0x80) {
        ++aPos;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        length = 2, code = b0 & 0x1F, minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3, code = b0 & 0x0F, minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4, code = b0 & 0x07, minimum = 0x10000;
    }
    if (length == 0 || aText.size() - aPos < length) {
        ++aPos;
        return Replacement;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(aText[aPos + i]);
        if ((b & 0xC0) != 0x80) {
            ++aPos;
            return Replacement;
        }
        code = (code << 6) | (b & 0x3F);
    }
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        ++aPos;
        return Replacement;
    }
    aPos += length;
    return code;
}

} // namespace

std::size_t FindInvalidUtf8(std::string_view aText)
{
    std::size_t pos = 0;
    while (pos < aText.size()) {
        const std::size_t start = pos;
        // U+FFFD itself is three bytes; a one-byte step means the decoder replaced a stray byte.
        if (DecodeUtf8(aText, pos) == Replacement && pos - start == 1)
            return start;
    }
    return TUtf16Decoded::npos;
}

std::size_t Utf16Length(std::string_view aText)
{
    std::size_t units = 0;
    for (char c : aText) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) != 0x80)
            ++units; // every code point starts with a byte that is not a continuation
        if (byte >= 0xF0)
            ++units; // a four-byte form takes a surrogate pair
    }
    return units;
}

TUtf16Decoded Utf16LeToUtf8(std::string_view aBytes)
{
    TUtf16Decoded result;
    auto unitAt = [&](std::size_t aPos) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(aBytes[aPos])) |
               (static_cast<std::uint32_t>(static_cast<unsigned char>(aBytes[aPos + 1])) << 8);
    };
    std::size_t pos = 0;
    while (pos < aBytes.size()) {
        if (aBytes.size() - pos < 2) {
            result.InvalidAt = pos;
            return result;
        }
        const std::uint32_t unit = unitAt(pos);
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (aBytes.size() - pos < 4) {
                result.InvalidAt = pos;
                return result;
            }
            const std::uint32_t low = unitAt(pos + 2);
            if (low < 0xDC00 || low > 0xDFFF) {
                result.InvalidAt = pos;
                return result;
            }
            rtl::AppendUtf8(result.Text, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
            pos += 4;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            result.InvalidAt = pos;
            return result;
        } else {
            rtl::AppendUtf8(result.Text, unit);
            pos += 2;
        }
    }
    return result;
}

std::string Utf8ToUtf16Le(std::string_view aText)
{
    std::string out;
    out.reserve(aText.size() * 2);
    std::size_t pos = 0;
    while (pos < aText.size()) {
        const char32_t code = DecodeUtf8(aText, pos);
        if (code >= 0x10000) {
            const std::uint32_t value = code - 0x10000;
            AppendUnit(out, 0xD800 + (value >> 10));
            AppendUnit(out, 0xDC00 + (value & 0x3FF));
        } else {
            AppendUnit(out, code);
        }
    }
    return out;
}

} // namespace posix

#include "EscapedText.h"

namespace kavrin_filters {

namespace {

constexpr char HexDigits[] = "0123456789abcdef";

void AppendHex(std::string& aOut, unsigned aValue, int aDigits)
{
    for (int shift = 4 * (aDigits - 1); shift >= 0; shift -= 4)
        aOut += HexDigits[(aValue >> shift) & 0xFu];
}

} // namespace

std::string EscapedText(std::string_view aText)
{
    std::string shown;
    shown.reserve(aText.size());
    for (std::size_t i = 0; i < aText.size(); ++i) {
        const auto c = static_cast<unsigned char>(aText[i]);
        switch (c) {
        case '\\': shown += "\\\\"; continue;
        case '\t': shown += "\\t"; continue;
        case '\n': shown += "\\n"; continue;
        case '\r': shown += "\\r"; continue;
        case 0x1B: shown += "\\e"; continue;
        default: break;
        }
        if (c < 0x20u || c == 0x7Fu) {
            shown += "\\x";
            AppendHex(shown, c, 2);
        } else if (c == 0xC2u && i + 1 < aText.size() && static_cast<unsigned char>(aText[i + 1]) < 0xA0u) {
            // U+0080 to U+009F, the C1 controls (U+009B starts a control sequence on its own).
            shown += "\\u00";
            AppendHex(shown, static_cast<unsigned char>(aText[++i]), 2);
        } else {
            shown += static_cast<char>(c);
        }
    }
    return shown;
}

} // namespace kavrin_filters

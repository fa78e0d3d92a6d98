#include "rtl/Text.h"

#include "rtl/Utf8.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace rtl {

namespace {

struct TCaseRange {
    char32_t First;
    char32_t Last;
    std::int32_t Delta;
    std::uint8_t Stride;
};

#include "rtl/CaseTable.inc"

// One unit of a UTF-8 text: a character, or a byte that does not belong to a valid sequence.
struct TUnit {
    char32_t Value; // the code point, or the stray byte itself
    bool Stray;
};

// Stray bytes order after every character and among themselves by byte value.
constexpr std::uint32_t StrayBase = 0x110000;

bool IsContinuation(unsigned char aByte)
{
    return (aByte & 0xC0u) == 0x80u;
}

// Reads the unit at aPos and moves aPos past it. Overlong forms, surrogates, code points above
// U+10FFFF and cut-off sequences are not valid: their first byte comes out as a stray byte.
TUnit Decode(std::string_view aText, std::size_t& aPos)
{
    const auto b0 = static_cast<unsigned char>(aText[aPos]);
    if (b0 < 0x80u) {
        ++aPos;
        return {b0, false};
    }
    std::size_t length = 0;
    unsigned char low = 0x80u;  // allowed range of the second byte
    unsigned char high = 0xBFu;
    if (b0 >= 0xC2u && b0 <= 0xDFu) {
        length = 2;
    } else if (b0 >= 0xE0u && b0 <= 0xEFu) {
        length = 3;
        if (b0 == 0xE0u)
            low = 0xA0u;
        else if (b0 == 0xEDu)
            high = 0x9Fu;
    } else if (b0 >= 0xF0u && b0 <= 0xF4u) {
        length = 4;
        if (b0 == 0xF0u)
            low = 0x90u;
        else if (b0 == 0xF4u)
            high = 0x8Fu;
    }
    if (length == 0 || aText.size() - aPos < length) {
        ++aPos;
        return {b0, true};
    }
    const auto b1 = static_cast<unsigned char>(aText[aPos + 1]);
    if (b1 < low || b1 > high) {
        ++aPos;
        return {b0, true};
    }
    char32_t cp = b0 & (0xFFu >> (length + 1));
    cp = (cp << 6) | (b1 & 0x3Fu);
    for (std::size_t i = 2; i < length; ++i) {
        const auto b = static_cast<unsigned char>(aText[aPos + i]);
        if (!IsContinuation(b)) {
            ++aPos;
            return {b0, true};
        }
        cp = (cp << 6) | (b & 0x3Fu);
    }
    aPos += length;
    return {cp, false};
}

void Encode(char32_t aCp, std::string& aOut)
{
    AppendUtf8(aOut, aCp);
}

template <std::size_t N>
char32_t MapCase(const TCaseRange (&aTable)[N], char32_t aCp)
{
    // The last range that starts at or before aCp is the only one that can hold it.
    const auto* next = std::upper_bound(std::begin(aTable), std::end(aTable), aCp,
                                        [](char32_t cp, const TCaseRange& r) { return cp < r.First; });
    if (next == std::begin(aTable))
        return aCp;
    const TCaseRange& r = *std::prev(next);
    if (aCp > r.Last || (aCp - r.First) % r.Stride != 0)
        return aCp;
    return static_cast<char32_t>(static_cast<std::int64_t>(aCp) + r.Delta);
}

// The code points of two-byte UTF-8 (Latin, Greek, Cyrillic, Armenian, Hebrew, Arabic, ...)
// folded, made once from the table: most letters of names outside ASCII fold by one look.
constexpr char32_t TwoByteEnd = 0x800;

const std::array<char32_t, TwoByteEnd>& TwoByteFolds()
{
    static const std::array<char32_t, TwoByteEnd> folds = [] {
        std::array<char32_t, TwoByteEnd> table{};
        for (char32_t cp = 0; cp < TwoByteEnd; ++cp)
            table[cp] = MapCase(FoldRanges, cp);
        return table;
    }();
    return folds;
}

char32_t Fold(char32_t aCp)
{
    if (aCp < 0x80u)
        return (aCp >= 'A' && aCp <= 'Z') ? aCp + 32 : aCp;
    if (aCp < TwoByteEnd)
        return TwoByteFolds()[aCp];
    return MapCase(FoldRanges, aCp);
}

std::uint32_t FoldedOrdinal(const TUnit& aUnit)
{
    return aUnit.Stray ? StrayBase + aUnit.Value : static_cast<std::uint32_t>(Fold(aUnit.Value));
}

template <std::size_t N>
std::string Convert(const TCaseRange (&aTable)[N], std::string_view aText)
{
    std::string out;
    out.reserve(aText.size());
    std::size_t pos = 0;
    while (pos < aText.size()) {
        const TUnit unit = Decode(aText, pos);
        if (unit.Stray)
            out += static_cast<char>(unit.Value);
        else
            Encode(MapCase(aTable, unit.Value), out);
    }
    return out;
}

} // namespace

std::string AnsiLowerCase(std::string_view aText)
{
    return Convert(LowerRanges, aText);
}

std::string AnsiUpperCase(std::string_view aText)
{
    return Convert(UpperRanges, aText);
}

int AnsiCompareText(std::string_view aLeft, std::string_view aRight)
{
    std::size_t l = 0;
    std::size_t r = 0;
    while (l < aLeft.size() && r < aRight.size()) {
        // ASCII on both sides, as in most file names: only A to Z fold, to a to z.
        const auto cl = static_cast<unsigned char>(aLeft[l]);
        const auto cr = static_cast<unsigned char>(aRight[r]);
        if (cl < 0x80 && cr < 0x80) {
            const unsigned a = cl >= 'A' && cl <= 'Z' ? cl + 32u : cl;
            const unsigned b = cr >= 'A' && cr <= 'Z' ? cr + 32u : cr;
            if (a != b)
                return a < b ? -1 : 1;
            ++l;
            ++r;
            continue;
        }
        const std::uint32_t a = FoldedOrdinal(Decode(aLeft, l));
        const std::uint32_t b = FoldedOrdinal(Decode(aRight, r));
        if (a != b)
            return a < b ? -1 : 1;
    }
    if (l < aLeft.size())
        return 1;
    if (r < aRight.size())
        return -1;
    return 0;
}

// The key bytes of each two-byte code point that folds within two-byte UTF-8, as they lie in
// memory; zero for one that does not (it is encoded as any other character).
namespace {
const std::array<std::uint16_t, TwoByteEnd>& TwoByteKeyBytes()
{
    static const std::array<std::uint16_t, TwoByteEnd> keys = [] {
        std::array<std::uint16_t, TwoByteEnd> table{};
        const std::array<char32_t, TwoByteEnd>& folds = TwoByteFolds();
        for (char32_t cp = 0x80; cp < TwoByteEnd; ++cp)
            if (const char32_t folded = folds[cp]; folded >= 0x80 && folded < TwoByteEnd) {
                const unsigned char bytes[2] = {static_cast<unsigned char>(0xC0u | (folded >> 6)),
                                                static_cast<unsigned char>(0x80u | (folded & 0x3Fu))};
                std::memcpy(&table[cp], bytes, 2);
            }
        return table;
    }();
    return keys;
}
} // namespace

char* FoldKeyInto(std::string_view aText, char* aOut)
{
    const std::array<std::uint16_t, TwoByteEnd>& twoByteKeys = TwoByteKeyBytes();
    const char* in = aText.data();
    const char* const end = in + aText.size();
    while (in != end) {
        // Up to eight bytes of ASCII at once: with the top bits cleared, adding to every byte
        // tells which lie from A to Z without one byte carrying into the next. All eight are
        // written (the room allows it), the ASCII ones before the first other byte kept. Fewer
        // than eight left are the last eight of the text moved down, zeros above them.
        if constexpr (std::endian::native == std::endian::little)
            if (aText.size() >= 8) {
                const auto left = static_cast<std::size_t>(end - in);
                std::uint64_t bytes = 0;
                if (left >= 8) {
                    std::memcpy(&bytes, in, 8);
                } else {
                    std::memcpy(&bytes, end - 8, 8);
                    bytes >>= 8 * (8 - left);
                }
                constexpr std::uint64_t Ones = 0x0101010101010101ull;
                constexpr std::uint64_t Tops = 0x8080808080808080ull;
                const std::uint64_t high = bytes & Tops;
                const std::size_t ascii =
                    std::min(left, high == 0 ? 8 : static_cast<std::size_t>(std::countr_zero(high)) / 8);
                if (ascii > 0) {
                    const std::uint64_t low = bytes & ~Tops;
                    const std::uint64_t fromA = low + Ones * (0x80 - 'A');
                    const std::uint64_t pastZ = low + Ones * (0x80 - 'Z' - 1);
                    bytes |= (fromA & ~pastZ & Tops) >> 2;
                    std::memcpy(aOut, &bytes, 8);
                    aOut += ascii;
                    in += ascii;
                    continue;
                }
            }
        const auto c = static_cast<unsigned char>(*in);
        if (c < 0x80) {
            *aOut++ = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
            ++in;
            continue;
        }
        // Two bytes, most letters outside ASCII in names: folded by one look, written back in
        // the same number of bytes where they fold within two-byte UTF-8; a word of them (Greek,
        // Cyrillic) in one loop.
        if (c >= 0xC2 && c <= 0xDF) {
            const char* const from = in;
            while (end - in >= 2) {
                const auto lead = static_cast<unsigned char>(in[0]);
                const auto next = static_cast<unsigned char>(in[1]);
                if (lead < 0xC2 || lead > 0xDF || !IsContinuation(next))
                    break;
                const std::uint16_t key = twoByteKeys[((lead & 0x1Fu) << 6) | (next & 0x3Fu)];
                if (key == 0)
                    break;
                std::memcpy(aOut, &key, 2);
                aOut += 2;
                in += 2;
            }
            if (in != from)
                continue;
        }
        auto pos = static_cast<std::size_t>(in - aText.data());
        const TUnit unit = Decode(aText, pos);
        in = aText.data() + pos;
        if (unit.Stray) {
            // 0xF5 never begins UTF-8, so a stray byte sorts after every character, as in
            // AnsiCompareText, and strays among themselves by value.
            *aOut++ = static_cast<char>(0xF5);
            *aOut++ = static_cast<char>(unit.Value);
        } else {
            std::string encoded;
            Encode(Fold(unit.Value), encoded);
            aOut = std::copy(encoded.begin(), encoded.end(), aOut);
        }
    }
    return aOut;
}

void AppendFoldedKey(std::string_view aText, std::string& aKey)
{
    const std::size_t start = aKey.size();
    aKey.resize(start + FoldedKeyRoom(aText.size()));
    aKey.resize(static_cast<std::size_t>(FoldKeyInto(aText, aKey.data() + start) - aKey.data()));
}

std::string FoldedKey(std::string_view aText)
{
    std::string key;
    key.reserve(aText.size());
    AppendFoldedKey(aText, key);
    return key;
}

bool AnsiSameText(std::string_view aLeft, std::string_view aRight)
{
    return AnsiCompareText(aLeft, aRight) == 0;
}

bool StartsText(std::string_view aPrefix, std::string_view aText)
{
    std::size_t p = 0;
    std::size_t t = 0;
    while (p < aPrefix.size()) {
        if (t >= aText.size())
            return false;
        if (FoldedOrdinal(Decode(aPrefix, p)) != FoldedOrdinal(Decode(aText, t)))
            return false;
    }
    return true;
}

int CompareStr(std::string_view aLeft, std::string_view aRight)
{
    const int c = aLeft.compare(aRight);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool SameStr(std::string_view aLeft, std::string_view aRight)
{
    return aLeft == aRight;
}

bool TakeWord(std::string_view& aText, std::string_view aWord)
{
    if (aText.size() < aWord.size() || !AnsiSameText(aText.substr(0, aWord.size()), aWord))
        return false;
    if (aText.size() > aWord.size() && !IsSpaceOrTab(aText[aWord.size()]))
        return false;
    aText = TrimBlanks(aText.substr(aWord.size()));
    return true;
}

} // namespace rtl

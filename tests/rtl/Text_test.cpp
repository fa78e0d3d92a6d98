#include "rtl/Text.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

// Printable form of a text with its bytes in hex, so a failing row shows which bytes differ.
std::string Hex(std::string_view aText)
{
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string out;
    for (char c : aText) {
        const auto b = static_cast<unsigned char>(c);
        out += Digits[b >> 4];
        out += Digits[b & 15];
        out += ' ';
    }
    return out;
}

int Sign(int aValue)
{
    return (aValue > 0) - (aValue < 0);
}

} // namespace

// Letters of every script change case one to one; others, and letters without a one-to-one
// mapping, stay as they are.
TEST(Text, ConvertsCaseOfUnicodeLetters)
{
    struct TRow {
        std::string_view Text;
        std::string_view Lower;
        std::string_view Upper;
    };
    constexpr TRow Rows[] = {
        {"Unit1.PAS", "unit1.pas", "UNIT1.PAS"},
        {"ÄÖÜäöü", "äöüäöü", "ÄÖÜÄÖÜ"},
        {"ΣΑΣ ςσ", "σασ ςσ", "ΣΑΣ ΣΣ"},
        {"Привет МИР", "привет мир", "ПРИВЕТ МИР"},
        {"ŁąŽżĲ", "łąžżĳ", "ŁĄŽŻĲ"},
        {"ǅ", "ǆ", "Ǆ"},
        {"ÿŸ", "ÿÿ", "ŸŸ"},
        {"\u212A", "k", "\u212A"},             // Kelvin sign: 3 bytes become 1
        {"ı", "ı", "I"},                       // dotless i: 2 bytes become 1
        {"\U00010400\U00010428", "\U00010428\U00010428", "\U00010400\U00010400"}, // Deseret
        {"ß", "ß", "ß"},                       // upper case would be two letters
        {"İ", "İ", "İ"},                       // lower case would be two code points
        {"ǈ", "ǉ", "Ǉ"},
        {"12 €-_", "12 €-_", "12 €-_"},
        {"", "", ""},
    };
    for (const TRow& row : Rows) {
        SCOPED_TRACE(row.Text);
        EXPECT_EQ(Hex(rtl::AnsiLowerCase(row.Text)), Hex(row.Lower));
        EXPECT_EQ(Hex(rtl::AnsiUpperCase(row.Text)), Hex(row.Upper));
    }
}

// Bytes outside valid UTF-8 pass through case conversion unchanged, next to converted letters.
TEST(Text, KeepsInvalidBytes)
{
    constexpr std::string_view Rows[] = {
        "A\xFF"
        "B",
        "\xC3",                 // cut-off two-byte sequence
        "\xC3\xC9",             // lead byte followed by a lead byte
        "\xC0\xAF",             // overlong '/'
        "\xE0\x80\xAF",         // overlong '/' in three bytes
        "\xF0\x80\x80\xAF",     // overlong '/' in four bytes
        "\xED\xA0\x80",         // encoded surrogate
        "\xF4\x90\x80\x80",     // above U+10FFFF
        "\xE2\x82",             // cut-off three-byte sequence
        "\x80\xBF",             // stray continuation bytes
        "\xC9\xE9\xD0",         // Latin-1 bytes are not letters here
    };
    for (std::string_view text : Rows) {
        SCOPED_TRACE(Hex(text));
        std::string lower;
        std::string upper;
        for (char c : text) {
            lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
            upper += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
        }
        EXPECT_EQ(Hex(rtl::AnsiLowerCase(text)), Hex(lower));
        EXPECT_EQ(Hex(rtl::AnsiUpperCase(text)), Hex(upper));
    }
    EXPECT_EQ(Hex(rtl::AnsiLowerCase("\xC3\x89\xC3")), Hex("\xC3\xA9\xC3"));
}

// Comparison folds case across scripts and orders consistently in both directions; stray bytes
// are equal only to themselves.
TEST(Text, ComparesWithoutRegardToCase)
{
    struct TRow {
        std::string_view Left;
        std::string_view Right;
        int Expected; // sign of the comparison
    };
    constexpr TRow Rows[] = {
        {"Unit1.pas", "UNIT1.PAS", 0},
        {".pas", ".PAS", 0},
        {"Äpfel", "äPFEL", 0},
        {"ΣΊΣΥΦΟΣ", "σίσυφος", 0},
        {"ς", "Σ", 0},                    // final sigma folds with sigma
        {"ẞ", "ß", 0},
        {"\u212A", "k", 0},
        {"МОСКВА", "москва", 0},
        {"a", "b", -1},
        {"B", "a", 1},
        {"ab", "a", 1},
        {"", "", 0},
        {"", "a", -1},
        {"z", "ä", -1},                   // folded code points order, not bytes of a code page
        {"ä", "Ω", -1},
        {"\xFF", "\xC3\xBF", 1},          // stray 0xFF is not ÿ
        {"\xC9", "\xE9", -1},             // stray bytes do not fold, they order by value
        {"\x80", "\xF4\x8F\xBF\xBF", 1},  // a stray byte orders after every character
        {"a\xFF", "A\xFF", 0},
        {"Unit000123.pas", "UNIT000124.PAS", -1},
        {"a_", "aB", -1},                 // folded first: 'b' after '_', though 'B' is before it
    };
    for (const TRow& row : Rows) {
        SCOPED_TRACE(testing::Message() << Hex(row.Left) << "vs " << Hex(row.Right));
        EXPECT_EQ(Sign(rtl::AnsiCompareText(row.Left, row.Right)), row.Expected);
        EXPECT_EQ(Sign(rtl::AnsiCompareText(row.Right, row.Left)), -row.Expected);
        EXPECT_EQ(rtl::AnsiSameText(row.Left, row.Right), row.Expected == 0);
        // The sort key orders as the comparison does.
        EXPECT_EQ(Sign(rtl::FoldedKey(row.Left).compare(rtl::FoldedKey(row.Right))), row.Expected);
    }
}

// A text's key is the keys of its characters one after another, for texts of every length up to
// 24 and whatever place a letter, a neighbour of A-Z or a character outside ASCII takes in them:
// the folding takes up to eight bytes of ASCII at once, and the end of the text among them.
TEST(Text, FoldedKeyIsTheKeysOfItsCharacters)
{
    const std::string Pieces[] = {"@", "A", "M", "Z", "[", "`", "a", "z", "{", "0", "\x7F", "Ä", "ß", "Σ", "\xFF"};
    for (std::size_t length = 1; length <= 24; ++length)
        for (std::size_t at = 0; at < length; ++at)
            for (const std::string& piece : Pieces) {
                std::string text;
                std::string expected;
                for (std::size_t i = 0; i < length; ++i) {
                    const std::string character = i == at ? piece : i % 2 == 0 ? "Q" : "q";
                    text += character;
                    expected += rtl::FoldedKey(character);
                }
                ASSERT_EQ(rtl::FoldedKey(text), expected) << Hex(text);
            }
}

// Only the beginning of the text counts, compared without regard to case.
TEST(Text, FindsPrefixWithoutRegardToCase)
{
    struct TRow {
        std::string_view Prefix;
        std::string_view Text;
        bool Expected;
    };
    constexpr TRow Rows[] = {
        {"UNIT", "Unit1.pas", true},
        {"nit", "Unit1.pas", false},
        {"Unit1.pas", "Unit1.pas", true},
        {"Unit1.pas2", "Unit1.pas", false},
        {"", "Unit1.pas", true},
        {"", "", true},
        {"u", "", false},
        {"ÄB", "äbc", true},
        {"\u212A", "kilo", true},         // the prefix is longer in bytes than the text's start
        {"σ", "Σx", true},
        {"\xFF", "\xFFx", true},
        {"\xC3", "\xC3\xA4", false},      // a stray byte is not the start of a character
    };
    for (const TRow& row : Rows) {
        SCOPED_TRACE(testing::Message() << Hex(row.Prefix) << "in " << Hex(row.Text));
        EXPECT_EQ(rtl::StartsText(row.Prefix, row.Text), row.Expected);
    }
}

// Exact comparison regards case and orders by unsigned bytes.
TEST(Text, ComparesExactly)
{
    EXPECT_EQ(Sign(rtl::CompareStr("a", "A")), 1);
    EXPECT_EQ(Sign(rtl::CompareStr("é", "z")), 1);
    EXPECT_EQ(Sign(rtl::CompareStr("ab", "abc")), -1);
    EXPECT_EQ(rtl::CompareStr("C:\\w\\", "C:\\w\\"), 0);
    EXPECT_FALSE(rtl::SameStr("C:\\W\\", "C:\\w\\"));
    EXPECT_TRUE(rtl::SameStr("", ""));
}

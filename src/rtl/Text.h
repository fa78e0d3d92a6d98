#pragma once
// Text comparison and case conversion on UTF-8 strings. "Without regard to case" folds every
// Unicode letter that has a one-to-one case mapping (Ä/ä, Σ/σ/ς, Cyrillic, Greek, ...), not only
// ASCII, and depends on no locale. Bytes that are not part of valid UTF-8 are kept as they are:
// case functions leave them unchanged, and comparisons order them by byte value after every
// character, equal only to the same byte.
#include <string>
#include <string_view>

namespace rtl {

// aText enclosed in aQuote, every aQuote inside it doubled: "a\"b" with '"' gives "\"a\"\"b\"".
// Inline, so that programs that link no runtime library (the Subversion client) quote alike.
inline std::string AnsiQuotedStr(std::string_view aText, char aQuote)
{
    std::string quoted(1, aQuote);
    for (char c : aText) {
        quoted += c;
        if (c == aQuote)
            quoted += aQuote;
    }
    return quoted + aQuote;
}

std::string AnsiLowerCase(std::string_view aText);
std::string AnsiUpperCase(std::string_view aText);

// Compares without regard to case: < 0, 0 or > 0. Characters order by their folded code points.
int AnsiCompareText(std::string_view aLeft, std::string_view aRight);
bool AnsiSameText(std::string_view aLeft, std::string_view aRight);
// A key whose plain byte order is AnsiCompareText's order of the texts, for sorting many texts
// without folding them again at every comparison.
std::string FoldedKey(std::string_view aText);
// The same appended to aKey, for keys made one after another in one buffer.
void AppendFoldedKey(std::string_view aText, std::string& aKey);
// The room FoldKeyInto needs for the key of a text of aLength bytes: the key takes at most twice
// the text's bytes (a stray byte takes two), and eight bytes are written at once.
constexpr std::size_t FoldedKeyRoom(std::size_t aLength)
{
    return 2 * aLength + 8;
}
// The key written at aOut, which has FoldedKeyRoom bytes of room; answers where it ends.
char* FoldKeyInto(std::string_view aText, char* aOut);

// Whether aText begins with aPrefix, without regard to case. An empty prefix is always found.
bool StartsText(std::string_view aPrefix, std::string_view aText);

// Exact comparison, byte by byte (for valid UTF-8 that is code point order): < 0, 0 or > 0.
int CompareStr(std::string_view aLeft, std::string_view aRight);
bool SameStr(std::string_view aLeft, std::string_view aRight);

// Whether aChar is a blank or a tab, the characters that separate words on a line.
constexpr bool IsSpaceOrTab(char aChar)
{
    return aChar == ' ' || aChar == '\t';
}

// aText without the blanks and tabs at either end.
constexpr std::string_view TrimBlanks(std::string_view aText)
{
    while (!aText.empty() && IsSpaceOrTab(aText.front()))
        aText.remove_prefix(1);
    while (!aText.empty() && IsSpaceOrTab(aText.back()))
        aText.remove_suffix(1);
    return aText;
}

// Consumes aWord (without regard to case) and the blanks after it when aText starts with it as
// a word of its own; false, and aText as it was, otherwise.
bool TakeWord(std::string_view& aText, std::string_view aWord);

} // namespace rtl

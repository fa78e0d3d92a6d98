// Reads arbitrary bytes as delimited text and checks that writing the items and reading them back
// gives the same items, that the written text is stable, and that a sorted list without
// duplicates built from the same text is strictly ordered and finds every item.
//
// Input: when the first byte has its high bit set it chooses the settings (bit 0: strict mode,
// bits 1-3: delimiter, bit 4: "'" as quote char) and the rest is the text; otherwise the whole
// input is text read with ';' outside the strict mode, as the explorer reads masks.
#include "rtl/TStringList.h"
#include "rtl/Text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Never the quote char: a delimiter that is also the quote char cannot be told apart from it.
constexpr char Delimiters[] = {';', ',', '|', ' ', '\t', '\n', ':', '\xA7'};

void Check(bool aCondition)
{
    if (!aCondition)
        std::abort();
}

rtl::TStringList NewList(bool aStrict, char aDelimiter, char aQuote)
{
    rtl::TStringList list;
    list.SetStrictDelimiter(aStrict);
    list.SetDelimiter(aDelimiter);
    list.SetQuoteChar(aQuote);
    return list;
}

bool SameItems(const rtl::TStringList& aLeft, const rtl::TStringList& aRight)
{
    if (aLeft.Count() != aRight.Count())
        return false;
    for (int i = 0; i < aLeft.Count(); ++i) {
        if (aLeft[i] != aRight[i])
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    bool strict = false;
    char delimiter = ';';
    char quote = '"';
    if (!text.empty() && (static_cast<unsigned char>(text[0]) & 0x80u) != 0) {
        const auto settings = static_cast<unsigned char>(text[0]);
        strict = (settings & 1u) != 0;
        delimiter = Delimiters[(settings >> 1) & 7u];
        quote = (settings & 0x10u) != 0 ? '\'' : '"';
        text.remove_prefix(1);
    }

    rtl::TStringList first = NewList(strict, delimiter, quote);
    first.SetDelimitedText(text);
    const std::string written = first.DelimitedText();

    rtl::TStringList second = NewList(strict, delimiter, quote);
    second.SetDelimitedText(written);
    Check(SameItems(first, second));
    Check(second.DelimitedText() == written);

    rtl::TStringList sorted = NewList(strict, delimiter, quote);
    sorted.SetSorted(true);
    sorted.SetDelimitedText(text);
    for (int i = 1; i < sorted.Count(); ++i) {
        Check(rtl::AnsiCompareText(sorted[i - 1], sorted[i]) < 0);
        Check(rtl::AnsiCompareText(sorted[i], sorted[i - 1]) > 0);
    }
    for (int i = 0; i < first.Count(); ++i) {
        Check(sorted.IndexOf(first[i]) >= 0);
        // Lower case never changes what compares equal without regard to case.
        Check(rtl::AnsiSameText(rtl::AnsiLowerCase(first[i]), first[i]));
    }
    return 0;
}

#include "rtl/TStringList.h"

#include "rtl/Exception.h"
#include "rtl/Format.h"
#include "rtl/Text.h"

#include <algorithm>
#include <utility>

namespace rtl {

namespace {

bool IsBlank(char aChar)
{
    return static_cast<unsigned char>(aChar) <= ' ';
}

} // namespace

int TStringList::CompareStrings(std::string_view aLeft, std::string_view aRight) const
{
    return FCaseSensitive ? CompareStr(aLeft, aRight) : AnsiCompareText(aLeft, aRight);
}

// aLimit is Count for reading an entry and Count + 1 for inserting (the end is a place too).
void TStringList::CheckIndex(int aIndex, int aLimit) const
{
    if (aIndex < 0 || aIndex >= aLimit)
        throw Exception(Format("List index out of bounds (%d)", {aIndex}));
}

void TStringList::CheckUnsorted() const
{
    if (FSorted)
        throw Exception("Operation not allowed on sorted list");
}

const std::string& TStringList::Strings(int aIndex) const
{
    CheckIndex(aIndex, Count());
    return FItems[aIndex].String;
}

void TStringList::SetStrings(int aIndex, std::string aValue)
{
    CheckUnsorted();
    CheckIndex(aIndex, Count());
    FItems[aIndex].String = std::move(aValue);
}

void* TStringList::Objects(int aIndex) const
{
    CheckIndex(aIndex, Count());
    return FItems[aIndex].Object;
}

void TStringList::SetObject(int aIndex, void* aObject)
{
    CheckIndex(aIndex, Count());
    FItems[aIndex].Object = aObject;
}

void TStringList::InsertItem(int aIndex, std::string aValue, void* aObject)
{
    FItems.insert(FItems.begin() + aIndex, TItem{std::move(aValue), aObject});
}

int TStringList::Add(std::string aValue)
{
    return AddObject(std::move(aValue), nullptr);
}

int TStringList::AddObject(std::string aValue, void* aObject)
{
    int index = Count();
    if (FSorted && Find(aValue, index)) {
        if (FDuplicates == dupIgnore)
            return index;
        if (FDuplicates == dupError)
            throw Exception("String list does not allow duplicates");
    }
    InsertItem(index, std::move(aValue), aObject);
    return index;
}

void TStringList::AddStrings(const TStringList& aSource)
{
    if (&aSource == this) {
        const TStringList copy = aSource;
        AddStrings(copy);
        return;
    }
    for (const TItem& item : aSource.FItems)
        AddObject(item.String, item.Object);
}

void TStringList::Insert(int aIndex, std::string aValue)
{
    InsertObject(aIndex, std::move(aValue), nullptr);
}

void TStringList::InsertObject(int aIndex, std::string aValue, void* aObject)
{
    CheckUnsorted();
    CheckIndex(aIndex, Count() + 1);
    InsertItem(aIndex, std::move(aValue), aObject);
}

void TStringList::Delete(int aIndex)
{
    CheckIndex(aIndex, Count());
    FItems.erase(FItems.begin() + aIndex);
}

int TStringList::IndexOf(std::string_view aValue) const
{
    if (FSorted) {
        int index = 0;
        return Find(aValue, index) ? index : -1;
    }
    for (int i = 0; i < Count(); ++i) {
        if (CompareStrings(FItems[i].String, aValue) == 0)
            return i;
    }
    return -1;
}

bool TStringList::Find(std::string_view aValue, int& aIndex) const
{
    const auto it = std::lower_bound(FItems.begin(), FItems.end(), aValue,
                                     [this](const TItem& item, std::string_view value) {
                                         return CompareStrings(item.String, value) < 0;
                                     });
    aIndex = static_cast<int>(it - FItems.begin());
    return it != FItems.end() && CompareStrings(it->String, aValue) == 0;
}

void TStringList::Sort()
{
    std::stable_sort(FItems.begin(), FItems.end(), [this](const TItem& a, const TItem& b) {
        return CompareStrings(a.String, b.String) < 0;
    });
}

void TStringList::Assign(const TStringList& aSource)
{
    if (&aSource == this)
        return;
    Clear();
    FDelimiter = aSource.FDelimiter;
    FQuoteChar = aSource.FQuoteChar;
    FStrictDelimiter = aSource.FStrictDelimiter;
    AddStrings(aSource);
}

void TStringList::SetSorted(bool aValue)
{
    if (aValue == FSorted)
        return;
    if (aValue)
        Sort();
    FSorted = aValue;
}

void TStringList::SetCaseSensitive(bool aValue)
{
    if (aValue == FCaseSensitive)
        return;
    FCaseSensitive = aValue;
    // The order of a sorted list depends on how it compares.
    if (FSorted)
        Sort();
}

std::string TStringList::DelimitedText() const
{
    std::string out;
    for (std::size_t i = 0; i < FItems.size(); ++i) {
        if (i > 0)
            out += FDelimiter;
        const std::string& s = FItems[i].String;
        const bool quote = s.empty() || std::any_of(s.begin(), s.end(), [this](char c) {
                               return c == FDelimiter || c == FQuoteChar || (!FStrictDelimiter && IsBlank(c));
                           });
        out += quote ? AnsiQuotedStr(s, FQuoteChar) : s;
    }
    return out;
}

void TStringList::SetDelimitedText(std::string_view aText)
{
    // aText may be one of our own entries: keep it before the entries go.
    const std::string text(aText);
    Clear();
    const std::size_t n = text.size();
    std::size_t p = 0;
    const auto skipBlanks = [&] {
        if (!FStrictDelimiter) {
            while (p < n && IsBlank(text[p]))
                ++p;
        }
    };
    skipBlanks();
    while (p < n) {
        std::string item;
        if (text[p] == FQuoteChar) {
            // A quoted item: up to the closing quote char, a doubled one standing for itself.
            ++p;
            while (p < n) {
                if (text[p] != FQuoteChar) {
                    item += text[p++];
                } else if (p + 1 < n && text[p + 1] == FQuoteChar) {
                    item += FQuoteChar;
                    p += 2;
                } else {
                    ++p;
                    break;
                }
            }
        } else {
            const std::size_t start = p;
            while (p < n && text[p] != FDelimiter && (FStrictDelimiter || !IsBlank(text[p])))
                ++p;
            item.assign(text.substr(start, p - start));
        }
        Add(std::move(item));
        skipBlanks();
        if (p < n && text[p] == FDelimiter) {
            if (p + 1 == n)
                Add(std::string());
            ++p;
            skipBlanks();
        }
    }
}

std::string TStringList::Text() const
{
    std::string out;
    for (const TItem& item : FItems) {
        out += item.String;
        out += '\n';
    }
    return out;
}

void TStringList::SetText(std::string_view aText)
{
    // aText may be one of our own entries: keep it before the entries go.
    const std::string text(aText);
    Clear();
    std::size_t p = 0;
    while (p < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", p);
        if (end == std::string::npos) {
            Add(text.substr(p));
            break;
        }
        Add(text.substr(p, end - p));
        p = end + 1;
        if (text[end] == '\r' && p < text.size() && text[p] == '\n')
            ++p;
    }
}

} // namespace rtl

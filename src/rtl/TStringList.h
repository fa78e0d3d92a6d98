#pragma once
// TStringList: an ordered list of strings, each with one non-owning object pointer, that can keep
// itself sorted, compare with or without regard to case (Unicode letters folded), and read and
// write its items as delimited text or as lines.
#include <string>
#include <string_view>
#include <vector>

namespace rtl {

// What Add does with a string already present in a sorted list.
enum TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    // Index errors raise rtl::Exception "List index out of bounds (<index>)".
    const std::string& Strings(int aIndex) const;
    const std::string& operator[](int aIndex) const { return Strings(aIndex); }
    // Replaces the string at aIndex; not allowed on a sorted list.
    void SetStrings(int aIndex, std::string aValue);
    void* Objects(int aIndex) const;
    void SetObject(int aIndex, void* aObject);

    // Appends, or in a sorted list inserts at the sorted place, and returns the index. In a sorted
    // list a string already present is handled as Duplicates says: dupIgnore returns the present
    // entry's index (its object stays), dupError raises rtl::Exception.
    int Add(std::string aValue);
    int AddObject(std::string aValue, void* aObject);
    void AddStrings(const TStringList& aSource);
    // Inserts at aIndex (0 to Count); not allowed on a sorted list.
    void Insert(int aIndex, std::string aValue);
    void InsertObject(int aIndex, std::string aValue, void* aObject);
    void Delete(int aIndex);
    void Clear() { FItems.clear(); }

    // The index of the first entry equal to aValue (as the list compares), or -1.
    int IndexOf(std::string_view aValue) const;
    // Binary search of a sorted list: whether aValue is present; aIndex gets the index of the
    // first entry not less than aValue (the entry itself when found, else where it would go).
    bool Find(std::string_view aValue, int& aIndex) const;
    void Sort();

    // Replaces the entries by aSource's strings and objects, added by this list's own rules
    // (Sorted, Duplicates, CaseSensitive), and takes aSource's Delimiter, QuoteChar and
    // StrictDelimiter.
    void Assign(const TStringList& aSource);

    bool Sorted() const { return FSorted; }
    // Turning sorting on sorts the present entries (duplicates stay).
    void SetSorted(bool aValue);
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool aValue);
    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates aValue) { FDuplicates = aValue; }
    char Delimiter() const { return FDelimiter; }
    void SetDelimiter(char aValue) { FDelimiter = aValue; }
    char QuoteChar() const { return FQuoteChar; }
    void SetQuoteChar(char aValue) { FQuoteChar = aValue; }
    bool StrictDelimiter() const { return FStrictDelimiter; }
    void SetStrictDelimiter(bool aValue) { FStrictDelimiter = aValue; }

    // The entries joined by Delimiter; an entry is quoted (quote chars doubled) when it is empty
    // or holds the delimiter, the quote char or, unless StrictDelimiter, a char of code 32 or less.
    std::string DelimitedText() const;
    // Replaces the entries by the items of aText (each added with Add). The delimiter separates
    // items; unless StrictDelimiter, chars of code 32 or less separate them too and are dropped
    // around them. An item that begins with the quote char runs to the closing quote (or the end),
    // a doubled quote char inside standing for one. A delimiter where an item should begin gives
    // an empty item, and so does a delimiter that is the last char. An empty text gives no items.
    void SetDelimitedText(std::string_view aText);

    // Every entry followed by "\n".
    std::string Text() const;
    // Replaces the entries by the lines of aText, which end at CR, LF or CR LF.
    void SetText(std::string_view aText);

private:
    struct TItem {
        std::string String;
        void* Object;
    };

    int CompareStrings(std::string_view aLeft, std::string_view aRight) const;
    void CheckIndex(int aIndex, int aLimit) const;
    void CheckUnsorted() const;
    void InsertItem(int aIndex, std::string aValue, void* aObject);

    std::vector<TItem> FItems;
    bool FSorted = false;
    bool FCaseSensitive = false;
    TDuplicates FDuplicates = dupIgnore;
    char FDelimiter = ',';
    char FQuoteChar = '"';
    bool FStrictDelimiter = false;
};

} // namespace rtl

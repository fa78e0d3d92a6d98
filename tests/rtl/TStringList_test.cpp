#include "rtl/TStringList.h"

#include "rtl/Exception.h"
#include "rtl/Paths.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using TItems = std::vector<std::string>;

TItems Items(const rtl::TStringList& aList)
{
    TItems out;
    for (int i = 0; i < aList.Count(); ++i)
        out.push_back(aList[i]);
    return out;
}

rtl::TStringList ListOf(const TItems& aItems)
{
    rtl::TStringList list;
    for (const std::string& s : aItems)
        list.Add(s);
    return list;
}

// A list of masks as the explorer's filter reads it: ';' between items, blanks also separating.
rtl::TStringList MaskList(bool aStrict = false)
{
    rtl::TStringList list;
    list.SetDelimiter(';');
    list.SetStrictDelimiter(aStrict);
    return list;
}

// The explorer's filter: sorted, without regard to case, duplicates ignored.
rtl::TStringList FilterList()
{
    rtl::TStringList list;
    list.SetSorted(true);
    return list;
}

// Runs aAction and returns the message of the rtl::Exception it raises ("" when none).
std::string ErrorOf(const std::function<void()>& aAction)
{
    try {
        aAction();
    } catch (const rtl::Exception& e) {
        return e.Message();
    }
    return {};
}

} // namespace

// Each mask list splits into the items, extensions and filter entries the explorer's filter uses.
TEST(TStringList, SplitsFilterMasks)
{
    struct TRow {
        std::string Mask;
        TItems Items;
        TItems Extensions; // of each item, Windows style
        TItems Filter;     // the extensions in a sorted list without duplicates or regard to case
    };
    const TRow Rows[] = {
        {"*.pas;*.dfm", {"*.pas", "*.dfm"}, {".pas", ".dfm"}, {".dfm", ".pas"}},
        {"*.PAS", {"*.PAS"}, {".PAS"}, {".PAS"}},
        {"*.pas", {"*.pas"}, {".pas"}, {".pas"}},
        {"*.pas;*.pas", {"*.pas", "*.pas"}, {".pas", ".pas"}, {".pas"}},
        {"*.PAS;*.pas", {"*.PAS", "*.pas"}, {".PAS", ".pas"}, {".PAS"}},
        {"*.pas;", {"*.pas", ""}, {".pas", ""}, {"", ".pas"}},
        {";*.pas", {"", "*.pas"}, {"", ".pas"}, {"", ".pas"}},
        {"*.pas;;*.dfm", {"*.pas", "", "*.dfm"}, {".pas", "", ".dfm"}, {"", ".dfm", ".pas"}},
        {"*.pas *", {"*.pas", "*"}, {".pas", ""}, {"", ".pas"}},
        {"pas", {"pas"}, {""}, {""}},
        {"my file.pas", {"my", "file.pas"}, {"", ".pas"}, {"", ".pas"}},
        {"*.pas; ", {"*.pas"}, {".pas"}, {".pas"}},
        {"*.*", {"*.*"}, {".*"}, {".*"}},
        {"*.*;*.pas", {"*.*", "*.pas"}, {".*", ".pas"}, {".*", ".pas"}},
        {"*.tar.gz", {"*.tar.gz"}, {".gz"}, {".gz"}},
        {"*", {"*"}, {""}, {""}},
        {"abc*.pas", {"abc*.pas"}, {".pas"}, {".pas"}},
        {"", {}, {}, {}},
    };
    for (const TRow& row : Rows) {
        SCOPED_TRACE("'" + row.Mask + "'");
        rtl::TStringList masks = MaskList();
        masks.SetDelimitedText(row.Mask);
        EXPECT_EQ(Items(masks), row.Items);
        TItems extensions;
        rtl::TStringList filter = FilterList();
        for (int i = 0; i < masks.Count(); ++i) {
            extensions.push_back(rtl::ExtractFileExt(masks[i], rtl::TPathStyle::Windows));
            filter.Add(extensions.back());
        }
        EXPECT_EQ(extensions, row.Extensions);
        EXPECT_EQ(Items(filter), row.Filter);
    }
}

// Outside the strict mode quotes group an item, blanks and control chars separate, and only a
// delimiter makes empty items.
TEST(TStringList, ReadsDelimitedText)
{
    struct TRow {
        std::string Text;
        TItems Items;
    };
    const TRow Rows[] = {
        {R"("my file.pas";*.dfm)", {"my file.pas", "*.dfm"}},
        {R"("a""b";c)", {"a\"b", "c"}},
        {R"("";x)", {"", "x"}},
        {R"("")", {""}},
        {R"("open)", {"open"}},     // an unclosed quote runs to the end
        {R"("a;b)", {"a;b"}},
        {R"("a" b)", {"a", "b"}},
        {R"("a"b)", {"a", "b"}},
        {R"(a"b)", {"a\"b"}},       // a quote inside an item is an ordinary char
        {"  *.pas  ;  *.dfm  ", {"*.pas", "*.dfm"}},
        {"*.pas\t\r\n*.dfm", {"*.pas", "*.dfm"}},
        {std::string("a\0b", 3), {"a", "b"}},
        {"\x01\x1F", {}},
        {"   ", {}},
        {";", {"", ""}},
        {"a ;", {"a", ""}},
        {"a; ;", {"a", "", ""}},
        {"a,b;c", {"a,b", "c"}},
        {"ä;Ωmega é", {"ä", "Ωmega", "é"}}, // bytes above 127 are not blanks
    };
    for (const TRow& row : Rows) {
        SCOPED_TRACE("'" + row.Text + "'");
        rtl::TStringList list = MaskList();
        list.SetDelimitedText(row.Text);
        EXPECT_EQ(Items(list), row.Items);
    }
}

// In the strict mode only the delimiter separates and blanks are kept; quotes still group.
TEST(TStringList, ReadsStrictDelimitedText)
{
    struct TRow {
        std::string Text;
        TItems Items;
    };
    const TRow Rows[] = {
        {"my file.pas;*.dfm", {"my file.pas", "*.dfm"}},
        {" a ; b ", {" a ", " b "}},
        {"*.pas;", {"*.pas", ""}},
        {"*.pas; ", {"*.pas", " "}},
        {";", {"", ""}},
        {R"("x;y";z)", {"x;y", "z"}},
        {"a\tb", {"a\tb"}},
        {" ", {" "}},
        {"", {}},
    };
    for (const TRow& row : Rows) {
        SCOPED_TRACE("'" + row.Text + "'");
        rtl::TStringList list = MaskList(true);
        list.SetDelimitedText(row.Text);
        EXPECT_EQ(Items(list), row.Items);
    }
}

// Written text quotes exactly the items that need it, and reading it back gives the same items.
TEST(TStringList, WritesDelimitedTextThatReadsBack)
{
    struct TRow {
        TItems Items;
        std::string Loose;  // as written outside the strict mode
        std::string Strict; // as written in the strict mode
    };
    const TRow Rows[] = {
        {{"*.pas", "*.dfm"}, "*.pas;*.dfm", "*.pas;*.dfm"},
        {{"my file.pas"}, R"("my file.pas")", "my file.pas"},
        {{"a;b", "c"}, R"("a;b";c)", R"("a;b";c)"},
        {{R"(say "hi")"}, R"("say ""hi""")", R"("say ""hi""")"},
        {{"", "x", ""}, R"("";x;"")", R"("";x;"")"},
        {{""}, R"("")", R"("")"},
        {{}, "", ""},
        {{"tab\there", " lead"}, "\"tab\there\";\" lead\"", "tab\there; lead"},
        {{"ä", "a,b"}, "ä;a,b", "ä;a,b"},
    };
    for (const TRow& row : Rows) {
        for (const bool strict : {false, true}) {
            SCOPED_TRACE(testing::Message() << (strict ? "strict " : "loose ") << "'" << row.Loose << "'");
            rtl::TStringList list = MaskList(strict);
            for (const std::string& s : row.Items)
                list.Add(s);
            const std::string text = list.DelimitedText();
            EXPECT_EQ(text, strict ? row.Strict : row.Loose);
            rtl::TStringList back = MaskList(strict);
            back.SetDelimitedText(text);
            EXPECT_EQ(Items(back), row.Items);
        }
    }
}

// A new list is unsorted, without regard to case, and reads ',' lists with '"' quotes.
TEST(TStringList, StartsWithDefaultSettings)
{
    rtl::TStringList list;
    EXPECT_FALSE(list.Sorted());
    EXPECT_FALSE(list.CaseSensitive());
    EXPECT_EQ(list.Duplicates(), rtl::dupIgnore);
    EXPECT_EQ(list.Delimiter(), ',');
    EXPECT_EQ(list.QuoteChar(), '"');
    EXPECT_FALSE(list.StrictDelimiter());
    list.SetDelimitedText(R"(a,"b,c" d)");
    EXPECT_EQ(Items(list), (TItems{"a", "b,c", "d"}));
}

// An unsorted list keeps the order of Add and Insert, objects follow their strings, and IndexOf
// finds the first entry without regard to case.
TEST(TStringList, KeepsOrderAndObjectsWhenUnsorted)
{
    int a = 0;
    int b = 0;
    int c = 0;
    rtl::TStringList list;
    EXPECT_EQ(list.AddObject("Unit1.pas", &a), 0);
    EXPECT_EQ(list.Add("unit1.PAS"), 1); // duplicates matter only when sorted
    list.InsertObject(0, "Zeta", &b);
    list.InsertObject(list.Count(), "Alpha", &c);
    EXPECT_EQ(Items(list), (TItems{"Zeta", "Unit1.pas", "unit1.PAS", "Alpha"}));
    EXPECT_EQ(list.IndexOf("UNIT1.pas"), 1);
    EXPECT_EQ(list.IndexOf("Äpfel"), -1);
    list.Delete(1);
    EXPECT_EQ(Items(list), (TItems{"Zeta", "unit1.PAS", "Alpha"}));
    EXPECT_EQ(list.Objects(0), &b);
    EXPECT_EQ(list.Objects(1), nullptr);
    EXPECT_EQ(list.Objects(2), &c);
    list.SetObject(1, &a);
    list.SetStrings(1, "Beta");
    EXPECT_EQ(list[1], "Beta");
    EXPECT_EQ(list.Objects(1), &a);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

// A sorted list folds case (Unicode too) when it places, finds and ignores strings.
TEST(TStringList, SortsAndFindsWithoutRegardToCase)
{
    int first = 0;
    rtl::TStringList list = FilterList();
    EXPECT_EQ(list.Add(".pas"), 0);
    EXPECT_EQ(list.Add(".dfm"), 0);
    EXPECT_EQ(list.AddObject(".Äx", &first), 2);
    EXPECT_EQ(list.Add(".PAS"), 1);      // present: its index, the entry unchanged
    EXPECT_EQ(list.AddObject(".äX", nullptr), 2);
    EXPECT_EQ(Items(list), (TItems{".dfm", ".pas", ".Äx"}));
    EXPECT_EQ(list.Objects(2), &first);
    int index = -1;
    EXPECT_TRUE(list.Find(".PAS", index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(list.Find(".inc", index));
    EXPECT_EQ(index, 1);                  // where it would go
    EXPECT_FALSE(list.Find(".zzz", index));
    EXPECT_EQ(index, 2);
    EXPECT_EQ(list.IndexOf(".DFM"), 0);
    EXPECT_EQ(list.IndexOf(".inc"), -1);
}

// Duplicates decides what Add does with a present string in a sorted list.
TEST(TStringList, HandlesDuplicatesAsConfigured)
{
    struct TRow {
        rtl::TDuplicates Duplicates;
        TItems Items;
        std::string Error;
    };
    const TRow Rows[] = {
        {rtl::dupIgnore, {"a", "b"}, ""},
        {rtl::dupAccept, {"a", "B", "b"}, ""},
        {rtl::dupError, {"a", "b"}, "String list does not allow duplicates"},
    };
    for (const TRow& row : Rows) {
        SCOPED_TRACE(row.Duplicates);
        rtl::TStringList list = FilterList();
        list.SetDuplicates(row.Duplicates);
        list.Add("b");
        list.Add("a");
        EXPECT_EQ(ErrorOf([&] { list.Add("B"); }), row.Error);
        EXPECT_EQ(Items(list), row.Items);
    }
}

// Case-sensitive lists order by bytes and keep case variants apart; changing the setting of a
// sorted list sorts it again.
TEST(TStringList, SortsCaseSensitively)
{
    rtl::TStringList list = FilterList();
    list.SetCaseSensitive(true);
    list.Add("b");
    list.Add("B");
    list.Add("a");
    EXPECT_EQ(Items(list), (TItems{"B", "a", "b"}));
    EXPECT_EQ(list.IndexOf("A"), -1);
    list.SetCaseSensitive(false);
    EXPECT_EQ(Items(list), (TItems{"a", "B", "b"}));
    EXPECT_EQ(list.IndexOf("A"), 0);
}

// Turning sorting on sorts the entries with their objects and keeps duplicates; a sorted list
// refuses placing by index.
TEST(TStringList, SortsWhenSortingIsTurnedOn)
{
    int x = 0;
    int y = 0;
    int z = 0;
    rtl::TStringList list;
    list.AddObject("c", &x);
    list.AddObject("a", &y);
    list.AddObject("b", &z);
    list.Add("A");
    list.SetSorted(true);
    EXPECT_EQ(Items(list), (TItems{"a", "A", "b", "c"}));
    EXPECT_EQ(list.Objects(0), &y);
    EXPECT_EQ(list.Objects(2), &z);
    EXPECT_EQ(list.Objects(3), &x);
    EXPECT_EQ(ErrorOf([&] { list.Insert(0, "x"); }), "Operation not allowed on sorted list");
    EXPECT_EQ(ErrorOf([&] { list.SetStrings(0, "x"); }), "Operation not allowed on sorted list");
    list.SetSorted(false);
    list.Add("0");
    EXPECT_EQ(list[4], "0");
    list.Sort();
    EXPECT_EQ(list[0], "0");
}

// Every access by index checks the index and names it in the error.
TEST(TStringList, RejectsBadIndexes)
{
    struct TRow {
        const char* Name;
        std::function<void(rtl::TStringList&)> Action;
        std::string Error;
    };
    const TRow Rows[] = {
        {"Strings", [](rtl::TStringList& l) { (void)l.Strings(2); }, "List index out of bounds (2)"},
        {"Strings", [](rtl::TStringList& l) { (void)l.Strings(-1); }, "List index out of bounds (-1)"},
        {"[]", [](rtl::TStringList& l) { (void)l[2]; }, "List index out of bounds (2)"},
        {"SetStrings", [](rtl::TStringList& l) { l.SetStrings(2, "x"); }, "List index out of bounds (2)"},
        {"Objects", [](rtl::TStringList& l) { (void)l.Objects(2); }, "List index out of bounds (2)"},
        {"SetObject", [](rtl::TStringList& l) { l.SetObject(-1, nullptr); }, "List index out of bounds (-1)"},
        {"Delete", [](rtl::TStringList& l) { l.Delete(2); }, "List index out of bounds (2)"},
        {"Insert", [](rtl::TStringList& l) { l.Insert(3, "x"); }, "List index out of bounds (3)"},
        {"Insert", [](rtl::TStringList& l) { l.Insert(-1, "x"); }, "List index out of bounds (-1)"},
    };
    for (const TRow& row : Rows) {
        SCOPED_TRACE(row.Name);
        rtl::TStringList list = ListOf({"a", "b"});
        EXPECT_EQ(ErrorOf([&] { row.Action(list); }), row.Error);
        EXPECT_EQ(Items(list), (TItems{"a", "b"}));
    }
}

// Assign replaces the entries through the target's own rules and takes the text settings.
TEST(TStringList, AssignsThroughOwnRules)
{
    int pas = 0;
    rtl::TStringList source;
    source.AddObject(".PAS", &pas);
    source.Add(".pas");
    source.Add(".dfm");
    source.SetStrictDelimiter(true);
    source.SetQuoteChar('\'');

    rtl::TStringList filter = FilterList();
    filter.SetDelimiter(',');
    filter.Add(".old");
    source.SetDelimiter(';');
    filter.Assign(source);
    EXPECT_EQ(Items(filter), (TItems{".dfm", ".PAS"}));
    EXPECT_EQ(filter.Objects(1), &pas);
    EXPECT_TRUE(filter.Sorted());
    EXPECT_EQ(filter.Delimiter(), ';');
    EXPECT_EQ(filter.QuoteChar(), '\'');
    EXPECT_TRUE(filter.StrictDelimiter());

    filter.Assign(filter);
    EXPECT_EQ(Items(filter), (TItems{".dfm", ".PAS"}));
    source.AddStrings(source);
    EXPECT_EQ(source.Count(), 6);
}

// Lines end at CR, LF or CR LF, and the text ends every line with LF.
TEST(TStringList, ReadsAndWritesLines)
{
    struct TRow {
        std::string Text;
        TItems Lines;
    };
    const TRow Rows[] = {
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"a\n", {"a"}},
        {"a\n\n", {"a", ""}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"\r\n", {""}},
        {"x", {"x"}},
        {"", {}},
    };
    for (const TRow& row : Rows) {
        SCOPED_TRACE(testing::PrintToString(row.Text));
        rtl::TStringList list;
        list.SetText(row.Text);
        EXPECT_EQ(Items(list), row.Lines);
    }
    EXPECT_EQ(ListOf({"a", "", "b"}).Text(), "a\n\nb\n");
    EXPECT_EQ(ListOf({}).Text(), "");
}

// Reading text taken from the list's own entry works although the entries are replaced.
TEST(TStringList, ReadsItsOwnEntry)
{
    rtl::TStringList list = MaskList();
    list.Add("*.pas;*.dfm");
    list.SetDelimitedText(list[0]);
    EXPECT_EQ(Items(list), (TItems{"*.pas", "*.dfm"}));
    list.Clear();
    list.Add("first\nsecond");
    list.SetText(list[0]);
    EXPECT_EQ(Items(list), (TItems{"first", "second"}));
}

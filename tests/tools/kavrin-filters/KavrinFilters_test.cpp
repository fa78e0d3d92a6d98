// kavrin-filters run as a process on real hive files: export and import keep every filter, the
// forms the Windows registry editor writes import, and every file that holds anything but the
// filters, or is damaged, is refused with its line and leaves the hive byte for byte as it was.
// What a file brought in reaches the terminal with its control characters escaped, and import
// tells how many filters it stored.
#include "platform/posix/TRegistryHives.h"
#include "platform/posix/Utf16.h"
#include "platform/posix/PosixTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using host::TRegRootKey;
using host::TRegValue;
using posix_test::ReadText;
using posix_test::WriteText;
using TFilters = std::vector<std::pair<std::string, std::string>>;

constexpr TRegRootKey HKCU = TRegRootKey::HKEY_CURRENT_USER;
constexpr const char* FiltersKey = "Software\\KavrinDelphi2010\\Filters";
const std::string Program = KAVRIN_FILTERS_PROGRAM;

// The text as the Windows editor saves it: UTF-16LE with its mark, CR LF line ends.
std::string EditorBytes(const std::string& aLfText)
{
    std::string crlf;
    for (char c : aLfText) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    return "\xFF\xFE" + posix::Utf8ToUtf16Le(crlf);
}

class TKavrinFiltersTest : public ::testing::Test {
protected:
    posix_test::TTempFolder FFolder;
    std::string FHive = FFolder.Path("config/HKEY_CURRENT_USER.reg");

    posix_test::TProgramResult Run(const std::vector<std::string>& aArguments, const std::string& aHive = {}) const
    {
        return posix_test::RunAndWait(FFolder, Program, aArguments,
                                      {{"KAVRIN_HKCU_FILE", aHive.empty() ? FHive : aHive},
                                       {"XDG_CONFIG_HOME", FFolder.Path("xdg")}});
    }

    static void Store(const std::string& aHive, const TFilters& aFilters)
    {
        std::vector<std::pair<std::string, TRegValue>> values;
        for (const auto& [name, masks] : aFilters)
            values.emplace_back(name, TRegValue::String(masks));
        posix::TRegistryHives(aHive).ReplaceValues(HKCU, FiltersKey, values);
    }

    static TFilters Stored(const std::string& aHive)
    {
        posix::TRegistryHives hives(aHive);
        TFilters filters;
        for (const std::string& name : hives.GetValueNames(HKCU, FiltersKey))
            filters.emplace_back(name, hives.ReadValue(HKCU, FiltersKey, name)->Text);
        return filters;
    }
};

// Exporting writes the registry editor's file (UTF-16LE with its mark, CR LF, '\' and '"'
// escaped) of the filter key alone; importing it into another hive gives the same filters in
// the same order, replacing the filters that were there and nothing else.
TEST_F(TKavrinFiltersTest, ExportThenImportKeepsEveryFilter)
{
    const TFilters filters = {
        {"Pascal & Forms", "*.pas;*.dfm"},
        {"   ", "*.txt"},
        {"say \"hi\"", "\"quoted\";*.q"},
        {"C:\\dir\\", "C:\\x\\*.y;\\\\server\\*"},
        {"Größe 日本 \U0001F600", "*.größe;*.日本"},
        {"a=b", "x=y;*.ini"},
        {"two lines", "*.a\r\n*.b"},
    };
    Store(FHive, filters);
    posix::TRegistryHives(FHive).WriteValue(HKCU, "Software", "not a filter", TRegValue::String("1"));
    const std::string file = FFolder.Path("filters.reg");
    const auto exported = Run({"export", file});
    ASSERT_EQ(exported.Status, 0) << exported.Err;

    const std::string bytes = ReadText(file);
    ASSERT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    const posix::TUtf16Decoded text = posix::Utf16LeToUtf8(bytes.substr(2));
    ASSERT_TRUE(text.Valid());
    const std::string start = "Windows Registry Editor Version 5.00\r\n"
                              "\r\n"
                              "[HKEY_CURRENT_USER\\Software\\KavrinDelphi2010\\Filters]\r\n"
                              "\"Pascal & Forms\"=\"*.pas;*.dfm\"\r\n"
                              "\"   \"=\"*.txt\"\r\n"
                              "\"say \\\"hi\\\"\"=\"\\\"quoted\\\";*.q\"\r\n";
    EXPECT_EQ(text.Text.substr(0, start.size()), start);
    EXPECT_NE(text.Text.find("\r\n\"C:\\\\dir\\\\\"=\"C:\\\\x\\\\*.y;\\\\\\\\server\\\\*\"\r\n"), std::string::npos);
    EXPECT_EQ(text.Text.find("not a filter"), std::string::npos);
    EXPECT_EQ(text.Text.find("\r\r"), std::string::npos);
    for (std::size_t at = text.Text.find('\n'); at != std::string::npos; at = text.Text.find('\n', at + 1))
        EXPECT_EQ(text.Text[at - 1], '\r') << at;
    EXPECT_EQ(text.Text.substr(text.Text.size() - 4), "\r\n\r\n");

    const std::string other = FFolder.Path("other/HKEY_CURRENT_USER.reg");
    Store(other, {{"Old", "*.old"}, {"Web", "*.html"}});
    posix::TRegistryHives(other).WriteValue(HKCU, "Software", "kept", TRegValue::String("1"));
    const auto imported = Run({"import", file}, other);
    ASSERT_EQ(imported.Status, 0) << imported.Err;
    EXPECT_EQ(Stored(other), filters);
    EXPECT_EQ(posix::TRegistryHives(other).ReadValue(HKCU, "Software", "kept")->Text, "1");

    const auto listed = Run({"list"}, other);
    EXPECT_EQ(listed.Status, 0);
    EXPECT_EQ(listed.Out, "Pascal & Forms\t*.pas;*.dfm\n"
                          "   \t*.txt\n"
                          "say \"hi\"\t\"quoted\";*.q\n"
                          "C:\\\\dir\\\\\tC:\\\\x\\\\*.y;\\\\\\\\server\\\\*\n"
                          "Größe 日本 \U0001F600\t*.größe;*.日本\n"
                          "a=b\tx=y;*.ini\n"
                          "two lines\t*.a\\r\\n*.b\n");
}

// A shared file can hide terminal control sequences in a name or in masks (retitling the
// window, clearing the screen); list shows every control character as an escape and a
// backslash doubled, so that the tab between name and masks is the only one, and leaves other
// text alone. The warning about a value that is no string names it escaped too.
TEST_F(TKavrinFiltersTest, ListShowsControlCharactersEscaped)
{
    const struct {
        const char* Name;
        const char* Masks;
        const char* Shown;
    } Rows[] = {
        {"\x1B]0;PWNED\a\x1B[2J", "*.pas", "\\e]0;PWNED\\x07\\e[2J\t*.pas"},
        {"Red", "\x1B[31m*.red\x1B[0m", "Red\t\\e[31m*.red\\e[0m"},
        {"tab\there", "*.b\x08", "tab\\there\t*.b\\x08"}, // line breaks: in the export test
        {"del\x7F csi\xC2\x9B" "2J", "\x01\x1F", "del\\x7f csi\\u009b2J\t\\x01\\x1f"},
        {"C:\\dir\\", "\\\\server\\*", "C:\\\\dir\\\\\t\\\\\\\\server\\\\*"},
        {"Größe\xC2\xA0日本 \U0001F600", "*.größe", "Größe\xC2\xA0日本 \U0001F600\t*.größe"},
    };
    std::string file = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\KavrinDelphi2010\\Filters]\n";
    // The file's form of a text: quoted, with '\\' and '"' escaped and every other byte as it is.
    const auto quoted = [](std::string_view aText) {
        std::string text = "\"";
        for (char c : aText) {
            if (c == '\\' || c == '"')
                text += '\\';
            text += c;
        }
        return text + "\"";
    };
    std::string shown;
    for (const auto& row : Rows) {
        file += quoted(row.Name) + "=" + quoted(row.Masks) + "\n";
        shown += std::string(row.Shown) + "\n";
    }
    WriteText(FFolder.Path("shared.reg"), file);
    const auto imported = Run({"import", FFolder.Path("shared.reg")});
    ASSERT_EQ(imported.Status, 0) << imported.Err;
    EXPECT_EQ(Stored(FHive).size(), std::size(Rows));

    host::TRegValue number{host::TRegDataType::rdInteger, {}, 7, {}};
    posix::TRegistryHives(FHive).WriteValue(HKCU, FiltersKey, "\x1B[2Jcount", number);
    const auto listed = Run({"list"});
    EXPECT_EQ(listed.Status, 0);
    EXPECT_EQ(listed.Out, shown);
    EXPECT_EQ(listed.Err, "kavrin-filters: skipped the value \"\\e[2Jcount\", which is not a string\n");
}

// Import tells how many filters it stored, and how many it replaced: names compare without
// regard to case, so an entry whose name came before only replaces that filter's masks, and
// the count says so. Singular and plural as the number wants; export counts alike.
TEST_F(TKavrinFiltersTest, ImportTellsWhatWasStored)
{
    const std::string file = FFolder.Path("in.reg");
    const struct {
        const char* Name;
        TFilters Entries;
        TFilters Before;
        TFilters After;
        std::string Out;
    } Rows[] = {
        {"one name three times", {{"a", "*.1"}, {"A", "*.2"}, {"a", "*.3"}}, {}, {{"a", "*.3"}},
         "Imported 1 filter from " + file + "\n" + file +
             " gives 3 entries for 1 filter: an entry whose name came before (without regard to case) replaced "
             "that filter's masks\n"},
        {"a repeat among others", {{"Web", "*.htm"}, {"Pascal", "*.pas"}, {"WEB", "*.html"}}, {{"Old", "*.old"}},
         {{"Web", "*.html"}, {"Pascal", "*.pas"}},
         "Imported 2 filters from " + file + ", replacing the 1 filter stored before\n" + file +
             " gives 3 entries for 2 filters: an entry whose name came before (without regard to case) replaced "
             "that filter's masks\n"},
        {"no repeats", {{"Pascal", "*.pas"}}, {{"Old", "*.old"}, {"Web", "*.html"}}, {{"Pascal", "*.pas"}},
         "Imported 1 filter from " + file + ", replacing the 2 filters stored before\n"},
        {"the key alone", {}, {{"Old", "*.old"}}, {}, "Imported 0 filters from " + file + ", replacing the 1 filter stored before\n"},
    };
    for (const auto& row : Rows) {
        SCOPED_TRACE(row.Name);
        Store(FHive, row.Before);
        std::string text = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\KavrinDelphi2010\\Filters]\n";
        for (const auto& [name, masks] : row.Entries)
            text += "\"" + name + "\"=\"" + masks + "\"\n";
        WriteText(file, text);
        const auto result = Run({"import", file});
        EXPECT_EQ(result.Status, 0) << result.Err;
        EXPECT_EQ(result.Out, row.Out);
        EXPECT_EQ(Stored(FHive), row.After);
    }
    const auto exported = Run({"export", FFolder.Path("out.reg")});
    EXPECT_EQ(exported.Out, "Exported 0 filters to " + FFolder.Path("out.reg") + "\n");
    Store(FHive, {{"Pascal", "*.pas"}});
    EXPECT_EQ(Run({"export", FFolder.Path("out.reg")}).Out, "Exported 1 filter to " + FFolder.Path("out.reg") + "\n");
}

// Files of each form the registry editor writes import: UTF-16LE, UTF-8 with or without its
// mark, the REGEDIT4 header, with comments, blank lines, the key in another case, and the key
// named twice; also one whose last line has lost its line break in an editor.
TEST_F(TKavrinFiltersTest, ImportsEachFormOfTheEditorsFiles)
{
    const std::string body = "\n; shared by the team\n[hkey_current_user\\software\\KAVRINDELPHI2010\\filters]\n"
                             "\"Pascal\"=\"*.pas\"\n\n[HKEY_CURRENT_USER\\Software\\KavrinDelphi2010\\Filters]\n"
                             "\"Web\" = \"*.html;*.css\"\n\"pascal\"=\"*.pas;*.dpr\"\n\n";
    const std::string version5 = "Windows Registry Editor Version 5.00\n" + body;
    const std::string edited = version5.substr(0, version5.size() - 2); // no line break at the end
    const struct {
        const char* Name;
        std::string Bytes;
    } Rows[] = {
        {"UTF-16LE with CR LF", EditorBytes(version5)},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + version5},
        {"UTF-8 with LF", version5},
        {"REGEDIT4", "REGEDIT4\n" + body},
        {"edited by hand, no last line break", edited},
    };
    for (const auto& row : Rows) {
        SCOPED_TRACE(row.Name);
        std::filesystem::remove(FHive);
        const std::string file = FFolder.Path("in.reg");
        WriteText(file, row.Bytes);
        const auto result = Run({"import", file});
        EXPECT_EQ(result.Status, 0) << result.Err;
        EXPECT_EQ(Stored(FHive), (TFilters{{"Pascal", "*.pas;*.dpr"}, {"Web", "*.html;*.css"}}));
    }
}

// A file naming another key, deleting anything, holding another type of value, damaged or
// without the filter key is refused whole with its line and the reason, and the hive stays byte
// for byte as it was.
TEST_F(TKavrinFiltersTest, RefusedFilesChangeNothing)
{
    const std::string head = "Windows Registry Editor Version 5.00\n\n"
                             "[HKEY_CURRENT_USER\\Software\\KavrinDelphi2010\\Filters]\n"
                             "\"New\"=\"*.new\"\n";
    struct TRow {
        const char* Name;
        std::string Bytes;
        const char* Where; // "(line): " or ": " for a fault of the whole file
        const char* Reason;
    };
    const TRow Rows[] = {
        {"another key", head + "\n[HKEY_CURRENT_USER\\Software\\Other]\n\"x\"=\"1\"\n", "(6): ", "only the key"},
        {"a key below the filters", head + "[HKEY_CURRENT_USER\\Software\\KavrinDelphi2010\\Filters\\Sub]\n", "(5): ",
         "only the key"},
        {"another root", head + "[HKEY_LOCAL_MACHINE\\Software\\KavrinDelphi2010\\Filters]\n", "(5): ",
         "key outside HKEY_CURRENT_USER"},
        {"a key deleted", "REGEDIT4\n\n[-HKEY_CURRENT_USER\\Software\\KavrinDelphi2010\\Filters]\n", "(3): ",
         "deleting a key"},
        {"a value deleted", head + "\"Old\"=-\n", "(5): ", "deleting a value"},
        {"a dword value", head + "\"n\"=dword:00000001\n", "(5): ", "only string values"},
        {"a binary value", head + "\"b\"=hex:01,02\n", "(5): ", "only string values"},
        {"an expand string", head + "\"e\"=hex(2):41,00,00,00\n", "(5): ", "only string values"},
        {"a string in a code page", "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\KavrinDelphi2010\\Filters]\n"
                                    "\"s\"=hex(1):41,00\n", "(4): ", "only string values"},
        {"a line break in a name", head + "\"a\rb\"=\"1\"\n", "(5): ", "line break"},
        {"not UTF-8", head + "\"bad\"=\"\xC3\x28\"\n", "(5): ", "not valid UTF-8"},
        {"UTF-16 cut in a unit", EditorBytes(head).substr(0, 79), "(2): ", "not valid UTF-16"},
        {"truncated in a string", head + "\"Cut\"=\"*.c", "(5): ", "unterminated text"},
        {"truncated in a key", head + "[HKEY_CURRENT_USER\\Software\\Kav", "(5): ", "expected ']'"},
        {"truncated after a continuation", head + "\"s\"=hex(1):41,00,\\\n", "(6): ", "expected hex bytes"},
        {"wrong header", "Windows Registry Editor\n\n" + head.substr(38), "(1): ", "expected 'Windows Registry Editor"},
        {"no filter key", "Windows Registry Editor Version 5.00\n\n", ": ", "does not hold it"},
        {"empty", "", ": ", "does not hold it"},
    };
    Store(FHive, {{"Old", "*.old"}, {"Web", "*.html"}});
    const std::string before = ReadText(FHive);
    const std::string file = FFolder.Path("shared.reg");
    for (const TRow& row : Rows) {
        SCOPED_TRACE(row.Name);
        WriteText(file, row.Bytes);
        const auto result = Run({"import", file});
        EXPECT_EQ(result.Status, 2);
        EXPECT_NE(result.Err.find(file + row.Where), std::string::npos) << result.Err;
        EXPECT_NE(result.Err.find(row.Reason), std::string::npos) << result.Err;
        EXPECT_LE(result.Err.size(), file.size() + 160) << result.Err;
        EXPECT_EQ(ReadText(FHive), before);
    }
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(FHive).parent_path()))
        EXPECT_TRUE(entry.path() == FHive || entry.path().filename() == "HKEY_CURRENT_USER.reg.lock") << entry.path();
}

// Usage errors exit with 2 and say how to use the program; a file that cannot be read or
// written and a broken hive exit with 1 and tell why, the hive named.
TEST_F(TKavrinFiltersTest, UsageAndOtherFailures)
{
    std::filesystem::create_directories(FFolder.Path("config"));
    const std::string broken = FFolder.Path("config/broken.reg");
    WriteText(broken, "Windows Registry Editor Version 5.00\n\njunk\n");
    struct TRow {
        std::vector<std::string> Arguments;
        std::string Hive;
        int Status;
        std::string Out;
        std::string Err;
    };
    const TRow Rows[] = {
        {{"--help"}, "", 0, "Usage: kavrin-filters list", ""},
        {{"-h"}, "", 0, "Usage: kavrin-filters list", ""},
        {{}, "", 2, "", "Usage: kavrin-filters list"},
        {{"frobnicate"}, "", 2, "", "Usage:"},
        {{"list", "extra"}, "", 2, "", "Usage:"},
        {{"export"}, "", 2, "", "Usage:"},
        {{"import", FFolder.Path("missing.reg")}, "", 1, "", "missing.reg: there is no such file"},
        {{"list"}, broken, 1, "", broken + "(3): expected '\"name\"=value'"},
        {{"export", FFolder.Path("no/such/folder/out.reg")}, "", 1, "", "no/such/folder/out.reg"},
        {{"list"}, "", 0, "", ""}, // no hive yet: no filters
    };
    for (const TRow& row : Rows) {
        SCOPED_TRACE(row.Arguments.empty() ? "(none)" : row.Arguments[0]);
        const auto result = Run(row.Arguments, row.Hive);
        EXPECT_EQ(result.Status, row.Status) << result.Err;
        EXPECT_NE(result.Out.find(row.Out), std::string::npos) << result.Out;
        EXPECT_NE(result.Err.find(row.Err), std::string::npos) << result.Err;
        if (row.Out.empty()) {
            EXPECT_EQ(result.Out, "");
        }
    }
    EXPECT_FALSE(std::filesystem::exists(FHive));
}

} // namespace

// kavrin-filters run as a process on real hive files: export and import keep every filter, the
// forms the Windows registry editor writes import, and every file that holds anything but the
// filters, or is damaged, is refused with its line and leaves the hive byte for byte as it was.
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

    std::string listing;
    for (const auto& [name, masks] : filters)
        listing += name + "\t" + masks + "\n";
    const auto listed = Run({"list"}, other);
    EXPECT_EQ(listed.Status, 0);
    EXPECT_EQ(listed.Out, listing);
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

#include "rtl/Paths.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

using rtl::TPathStyle;
constexpr TPathStyle Win = TPathStyle::Windows;
constexpr TPathStyle Posix = TPathStyle::Posix;

struct TPathParts {
    TPathStyle Style;
    std::string_view Path;
    std::string_view Dir;  // ExtractFileDir
    std::string_view Folder; // ExtractFilePath
    std::string_view Name;
    std::string_view Ext;
};

// clang-format off
constexpr TPathParts PathParts[] = {
    // Directory parts as up one level walks them: C:\Projects\Foo\ -> C:\Projects -> C:\ -> C:\.
    {Win, R"(C:\a\b)",               R"(C:\a)",             R"(C:\a\)",             "b",         ""},
    {Win, R"(C:\a\b\)",              R"(C:\a\b)",           R"(C:\a\b\)",           "",          ""},
    {Win, R"(C:\a)",                 R"(C:\)",              R"(C:\)",               "a",         ""},
    {Win, R"(C:\)",                  R"(C:\)",              R"(C:\)",               "",          ""},
    {Win, R"(C:\Projects\Foo\)",     R"(C:\Projects\Foo)",  R"(C:\Projects\Foo\)",  "",          ""},
    {Win, R"(C:\Projects\Foo)",      R"(C:\Projects)",      R"(C:\Projects\)",      "Foo",       ""},
    {Win, R"(C:\Projects)",          R"(C:\)",              R"(C:\)",               "Projects",  ""},
    // Files as the editor, the tree and the version-control commands name them.
    {Win, R"(C:\w\a.pas)",           R"(C:\w)",             R"(C:\w\)",             "a.pas",     ".pas"},
    {Win, R"(C:\w\b.pas)",           R"(C:\w)",             R"(C:\w\)",             "b.pas",     ".pas"},
    {Win, R"(C:\w\a.PAS)",           R"(C:\w)",             R"(C:\w\)",             "a.PAS",     ".PAS"},
    {Win, R"(C:\R&D\u.pas)",         R"(C:\R&D)",           R"(C:\R&D\)",           "u.pas",     ".pas"},
    {Win, R"(C:\R&D)",               R"(C:\)",              R"(C:\)",               "R&D",       ""},
    {Win, R"(C:\w\x)",               R"(C:\w)",             R"(C:\w\)",             "x",         ""},
    {Win, R"(C:\x)",                 R"(C:\)",              R"(C:\)",               "x",         ""},
    {Win, R"(C:\w\.svn)",            R"(C:\w)",             R"(C:\w\)",             ".svn",      ".svn"},
    {Win, R"(C:\w\a.tar.gz)",        R"(C:\w)",             R"(C:\w\)",             "a.tar.gz",  ".gz"},
    {Win, R"(C:\w.x\file)",          R"(C:\w.x)",           R"(C:\w.x\)",           "file",      ""},
    {Win, R"(C:\w\a.)",              R"(C:\w)",             R"(C:\w\)",             "a.",        "."},
    {Win, R"(C:\Program Files\TortoiseSVN\bin\TortoiseProc.exe)",
          R"(C:\Program Files\TortoiseSVN\bin)", R"(C:\Program Files\TortoiseSVN\bin\)", "TortoiseProc.exe", ".exe"},
    // Drive colons, network names and a leading separator.
    {Win, R"(C:a.pas)",              "C:",                  "C:",                   "a.pas",     ".pas"},
    {Win, "C:",                      "C:",                  "C:",                   "",          ""},
    {Win, R"(a.b:c)",                "a.b:",                "a.b:",                 "c",         ""},
    {Win, R"(\\server\share\f.txt)", R"(\\server\share)",   R"(\\server\share\)",   "f.txt",     ".txt"},
    {Win, R"(\\server)",             R"(\\)",               R"(\\)",                "server",    ""},
    {Win, R"(\a)",                   R"(\)",                R"(\)",                 "a",         ""},
    {Win, "C:/w/a.pas",              "C:",                  "C:",                   "/w/a.pas",  ".pas"},
    // Masks and bare names have no folder.
    {Win, "a.pas",                   "",                    "",                     "a.pas",     ".pas"},
    {Win, "*.pas",                   "",                    "",                     "*.pas",     ".pas"},
    {Win, "*.*",                     "",                    "",                     "*.*",       ".*"},
    {Win, "abc*.pas",                "",                    "",                     "abc*.pas",  ".pas"},
    {Win, "*.tar.gz",                "",                    "",                     "*.tar.gz",  ".gz"},
    {Win, "*",                       "",                    "",                     "*",         ""},
    {Win, "pas",                     "",                    "",                     "pas",       ""},
    {Win, "",                        "",                    "",                     "",          ""},
    // The same rules with '/' as the only delimiter.
    {Posix, "/a/b",                  "/a",                  "/a/",                  "b",         ""},
    {Posix, "/a/b/",                 "/a/b",                "/a/b/",                "",          ""},
    {Posix, "/a",                    "/",                   "/",                    "a",         ""},
    {Posix, "/",                     "/",                   "/",                    "",          ""},
    {Posix, "//",                    "//",                  "//",                   "",          ""},
    {Posix, "/w/a.pas",              "/w",                  "/w/",                  "a.pas",     ".pas"},
    {Posix, "/w/a.tar.gz",           "/w",                  "/w/",                  "a.tar.gz",  ".gz"},
    {Posix, "/w.x/file",             "/w.x",                "/w.x/",                "file",      ""},
    {Posix, "/w/.svn",               "/w",                  "/w/",                  ".svn",      ".svn"},
    {Posix, R"(/w/a\b.pas)",         "/w",                  "/w/",                  R"(a\b.pas)", ".pas"},
    {Posix, "/w/c:d.x",              "/w",                  "/w/",                  "c:d.x",     ".x"},
    {Posix, "a.b:c",                 "",                    "",                     "a.b:c",     ".b:c"},
    {Posix, R"(C:\w\a.pas)",         "",                    "",                     R"(C:\w\a.pas)", ".pas"},
    {Posix, "*.pas",                 "",                    "",                     "*.pas",     ".pas"},
    {Posix, "",                      "",                    "",                     "",          ""},
};
// clang-format on

const char* StyleName(TPathStyle aStyle)
{
    return aStyle == Win ? "Windows" : "POSIX";
}

} // namespace

// Each path splits into directory part, folder with delimiter, name and extension by its style.
TEST(Paths, SplitsPathsInBothStyles)
{
    for (const TPathParts& row : PathParts) {
        SCOPED_TRACE(testing::Message() << StyleName(row.Style) << " '" << row.Path << "'");
        EXPECT_EQ(rtl::ExtractFileDir(row.Path, row.Style), row.Dir);
        EXPECT_EQ(rtl::ExtractFilePath(row.Path, row.Style), row.Folder);
        EXPECT_EQ(rtl::ExtractFileName(row.Path, row.Style), row.Name);
        EXPECT_EQ(rtl::ExtractFileExt(row.Path, row.Style), row.Ext);
    }
}

// A trailing separator is added once and removed once; a drive colon is not a separator.
TEST(Paths, IncludesAndExcludesTrailingDelimiter)
{
    struct TRow {
        TPathStyle Style;
        std::string_view Path;
        std::string_view Included;
        std::string_view Excluded;
    };
    constexpr TRow Rows[] = {
        {Win, R"(C:\w)", R"(C:\w\)", R"(C:\w)"},
        {Win, R"(C:\)", R"(C:\)", "C:"},
        {Win, R"(C:\Projects\Foo\)", R"(C:\Projects\Foo\)", R"(C:\Projects\Foo)"},
        {Win, "C:", R"(C:\)", "C:"},
        {Win, "C:/w/", R"(C:/w/\)", "C:/w/"},
        {Win, "", R"(\)", ""},
        {Posix, "/w", "/w/", "/w"},
        {Posix, "/", "/", ""},
        {Posix, R"(/w\)", R"(/w\/)", R"(/w\)"},
        {Posix, "", "/", ""},
    };
    for (const TRow& row : Rows) {
        SCOPED_TRACE(testing::Message() << StyleName(row.Style) << " '" << row.Path << "'");
        EXPECT_EQ(rtl::IncludeTrailingPathDelimiter(row.Path, row.Style), row.Included);
        EXPECT_EQ(rtl::ExcludeTrailingPathDelimiter(row.Path, row.Style), row.Excluded);
    }
    // A new folder under the drive root gets no doubled separator.
    EXPECT_EQ(rtl::IncludeTrailingPathDelimiter(R"(C:\)", Win) + "x", R"(C:\x)");
}

// The extension is replaced where ExtractFileExt finds one and appended where there is none.
TEST(Paths, ChangesExtension)
{
    struct TRow {
        TPathStyle Style;
        std::string_view Path;
        std::string_view Changed;
    };
    constexpr TRow Rows[] = {
        {Win, R"(C:\w\a.pas)", R"(C:\w\a.dfm)"},
        {Win, R"(C:\w.x\a)", R"(C:\w.x\a.dfm)"},
        {Win, R"(C:\w\a.tar.gz)", R"(C:\w\a.tar.dfm)"},
        {Posix, "/w/a.pas", "/w/a.dfm"},
        {Posix, "/w.x/a", "/w.x/a.dfm"},
    };
    for (const TRow& row : Rows) {
        SCOPED_TRACE(testing::Message() << StyleName(row.Style) << " '" << row.Path << "'");
        EXPECT_EQ(rtl::ChangeFileExt(row.Path, ".dfm", row.Style), row.Changed);
    }
}

// The separator of each style is recognised only at a valid index, and the native style fits
// the platform.
TEST(Paths, TellsSeparators)
{
    EXPECT_EQ(rtl::PathDelim(Win), '\\');
    EXPECT_EQ(rtl::PathDelim(Posix), '/');
    EXPECT_TRUE(rtl::IsPathDelimiter(R"(C:\)", 2, Win));
    EXPECT_FALSE(rtl::IsPathDelimiter(R"(C:\)", 1, Win));
    EXPECT_FALSE(rtl::IsPathDelimiter(R"(C:\)", 3, Win));
    EXPECT_TRUE(rtl::IsPathDelimiter("/a", 0, Posix));
    EXPECT_FALSE(rtl::IsPathDelimiter(R"(\a)", 0, Posix));
#ifdef _WIN32
    EXPECT_EQ(rtl::NativePathStyle, Win);
#else
    EXPECT_EQ(rtl::NativePathStyle, Posix);
#endif
}

// File names compare as each style's file system does: Linux tells case apart (Unicode letters
// too), Windows does not.
TEST(Paths, ComparesFileNamesAsTheStyleDoes)
{
    struct TCase {
        const char* Left;
        const char* Right;
        bool SameOnWindows;
        bool SameOnPosix;
    } cases[] = {
        {"/w/a.pas", "/w/a.pas", true, true},
        {"/w/a.pas", "/w/A.pas", true, false},
        {"/w/Ü.pas", "/w/ü.pas", true, false},
        {"/w/a.pas", "/w/b.pas", false, false},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(rtl::SameFileName(c.Left, c.Right, Win), c.SameOnWindows) << c.Left << " " << c.Right;
        EXPECT_EQ(rtl::SameFileName(c.Left, c.Right, Posix), c.SameOnPosix) << c.Left << " " << c.Right;
    }
}

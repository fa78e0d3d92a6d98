// The package's file calls on real files of the prefix's C: drive.
#include "platform/win32/TFileSystem.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "WinTestSupport.h"

#include "platform/win32/WinApi.h"

using win32_test::ReadText;
using win32_test::TTempFolder;

namespace {

void SetAttributes(const std::string& aPath, DWORD aAttributes)
{
    ASSERT_TRUE(::SetFileAttributesW(win32::ToWide(aPath).c_str(), aAttributes)) << aPath;
}

std::vector<std::string> Names(const std::string& aFolder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(win32_test::PathOf(aFolder)))
        names.push_back(win32::ToUtf8(entry.path().filename().wstring()));
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// Files and folders are told apart; a folder is made once, only where its parent is, whatever
// characters its name holds.
TEST(FileSystem, ExistsAndCreateDir)
{
    TTempFolder temp;
    win32::TFileSystem files;
    const std::string file = temp.File("a.pas", "x");
    EXPECT_TRUE(files.FileExists(file));
    EXPECT_FALSE(files.DirectoryExists(file));
    EXPECT_TRUE(files.DirectoryExists(temp.Path()));
    EXPECT_FALSE(files.FileExists(temp.Path()));
    EXPECT_FALSE(files.FileExists(temp.Path("missing")));
    EXPECT_FALSE(files.FileExists(""));

    const std::string made = temp.Path("Ünïcødé ✓ 😀");
    EXPECT_TRUE(files.CreateDir(made));
    EXPECT_TRUE(files.DirectoryExists(made));
    const host::TFileResult again = files.CreateDir(made);
    EXPECT_EQ(again.Code, host::ERROR_FILE_EXISTS) << "exists already";
    EXPECT_FALSE(again.Text.empty());
    EXPECT_FALSE(files.CreateDir(temp.Path("gone/x"))) << "no parent";
    EXPECT_FALSE(files.CreateDir(""));
}

// A copy never replaces a target it must not (ERROR_FILE_EXISTS, the target as it was), replaces
// one it may, copies only files, names what failed and leaves nothing of its own behind.
TEST(FileSystem, CopiesWithoutOverwriting)
{
    TTempFolder temp;
    win32::TFileSystem files;
    const std::string source = temp.File("src/Ünï ✓.pas", "unit u;");
    const std::string existing = temp.File("dst/old.pas", "theirs");
    temp.Folder("dst/sub");

    EXPECT_EQ(files.CopyFile(source, existing, true).Code, host::ERROR_FILE_EXISTS);
    EXPECT_EQ(ReadText(existing), "theirs");
    EXPECT_TRUE(files.CopyFile(source, temp.Path("dst/Ünï ✓.pas"), true));
    EXPECT_EQ(ReadText(temp.Path("dst/Ünï ✓.pas")), "unit u;");
    EXPECT_TRUE(files.CopyFile(source, existing, false));
    EXPECT_EQ(ReadText(existing), "unit u;");

    struct Row {
        const char* Why;
        std::string Source, Target;
        int Code; // 0: any failure
        std::string Named;
    };
    const Row rows[] = {
        {"a missing source", temp.Path("src/none.pas"), temp.Path("dst/none.pas"), ERROR_FILE_NOT_FOUND, "none.pas"},
        {"a folder", temp.Path("src"), temp.Path("dst/src"), 0, temp.Path("src")},
        {"a device", "NUL", temp.Path("dst/nul.pas"), 0, "NUL"},
        {"a missing target folder", source, temp.Path("gone/u.pas"), ERROR_PATH_NOT_FOUND, "gone"},
        {"a folder as the target", source, temp.Path("dst/sub"), host::ERROR_FILE_EXISTS, "sub"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Why);
        const host::TFileResult result = files.CopyFile(row.Source, row.Target, true);
        EXPECT_FALSE(result.Ok());
        if (row.Code) {
            EXPECT_EQ(result.Code, row.Code);
        }
        EXPECT_NE(result.Text.find(row.Named), std::string::npos) << result.Text;
    }
    EXPECT_EQ(Names(temp.Path("dst")), (std::vector<std::string>{"old.pas", "sub", "Ünï ✓.pas"}))
        << "no copy of ours left half-way";
}

// An entry's attributes are the file system's own: a version-control marker with the system
// attribute says so; only one entry name directly inside the folder is looked for.
TEST(FileSystem, FindEntryReadsTheAttributes)
{
    TTempFolder temp;
    win32::TFileSystem files;
    SetAttributes(temp.Folder("wc/_svn"), FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_HIDDEN);
    temp.Folder("wc/.svn");
    SetAttributes(temp.File("wc/ro.pas"), FILE_ATTRIBUTE_READONLY);
    temp.File("wc/plain.pas");
    const std::string folder = temp.Path("wc");
    struct Row {
        const char* Name;
        bool Directory, Hidden, ReadOnly, System;
    };
    for (const Row& row : {Row{"_svn", true, true, false, true}, Row{"plain.pas", false, false, false, false},
                           Row{"ro.pas", false, false, true, false}, Row{"_SVN", true, true, false, true}}) {
        SCOPED_TRACE(row.Name);
        const auto entry = files.FindEntry(folder, row.Name);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->IsDirectory, row.Directory);
        EXPECT_EQ(entry->Hidden, row.Hidden);
        EXPECT_EQ(entry->ReadOnly, row.ReadOnly);
        EXPECT_EQ(entry->System, row.System);
    }
    const auto dot = files.FindEntry(folder + "\\", ".svn");
    ASSERT_TRUE(dot);
    EXPECT_FALSE(dot->System);
    for (const char* name : {"", ".", "..", "missing", "wc\\plain.pas", "*", "pl?in.pas", "plain.pas/"})
        EXPECT_FALSE(files.FindEntry(folder, name)) << name;
    SetAttributes(temp.Path("wc/ro.pas"), FILE_ATTRIBUTE_NORMAL);
}

// Targets with the longest name an entry may have are copied, new or over an existing file: the
// file written beside the target has a name that fits as well.
TEST(FileSystem, CopiesToTheLongestNames)
{
    TTempFolder temp;
    win32::TFileSystem files;
    const std::string source = temp.File("a.pas", "unit a;");
    const std::string name = std::string(251, 'n') + ".pas";
    for (bool failIfExists : {true, false}) {
        SCOPED_TRACE(failIfExists ? "new" : "replaced");
        const host::TFileResult result = files.CopyFile(source, temp.Path(name), failIfExists);
        EXPECT_TRUE(result) << result.Text;
        EXPECT_EQ(ReadText(temp.Path(name)), "unit a;");
        EXPECT_EQ(Names(temp.Path()), (std::vector<std::string>{"a.pas", name}));
    }
}

// A source cut short while it is copied fails the copy, naming the source, and leaves nothing
// behind: a large source is truncated as soon as the copy's file beside the target appears.
TEST(FileSystem, CopyOfASourceThatShrinksMidwayFails)
{
    TTempFolder temp;
    win32::TFileSystem files;
    const std::string source = temp.File("big.bin", "start");
    constexpr LONGLONG Size = LONGLONG(1) << 30;
    const std::wstring wideSource = win32::ToWide(source);
    const HANDLE writer = ::CreateFileW(wideSource.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    LARGE_INTEGER end{};
    end.QuadPart = Size;
    ASSERT_TRUE(::SetFilePointerEx(writer, end, nullptr, FILE_BEGIN) && ::SetEndOfFile(writer));
    temp.Folder("to");
    const std::string target = temp.Path("to/copy.bin");
    std::atomic<bool> done{false};
    std::atomic<bool> truncated{false};
    std::thread cutter([&] {
        const std::wstring pattern = win32::ToWide(temp.Path("to/*"));
        while (!done) {
            WIN32_FIND_DATAW found{};
            const HANDLE search = ::FindFirstFileW(pattern.c_str(), &found);
            bool written = false;
            if (search != INVALID_HANDLE_VALUE) {
                do
                    written = written || (found.cFileName[0] != L'.' && std::wstring(found.cFileName) != L"copy.bin" &&
                                          found.nFileSizeLow > 0);
                while (::FindNextFileW(search, &found));
                ::FindClose(search);
            }
            if (written) {
                LARGE_INTEGER small{};
                small.QuadPart = 4096;
                truncated = ::SetFilePointerEx(writer, small, nullptr, FILE_BEGIN) && ::SetEndOfFile(writer);
                return;
            }
        }
    });
    const host::TFileResult result = files.CopyFile(source, target, false);
    done = true;
    cutter.join();
    ::CloseHandle(writer);
    ASSERT_TRUE(truncated) << "the copy ended before the source could be cut short";
    EXPECT_FALSE(result.Ok());
    EXPECT_NE(result.Text.find(source), std::string::npos) << result.Text;
    EXPECT_NE(result.Text.find("shrank"), std::string::npos) << result.Text;
    EXPECT_EQ(Names(temp.Path("to")), std::vector<std::string>{});
}

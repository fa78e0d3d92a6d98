// Starting real programs with CreateProcessW: the recorder (under other names too) and the
// system's cmd, observed through what they write.
#include "platform/win32/TLauncher.h"

#include "WinTestSupport.h"

#include "platform/win32/WinApi.h"

#include <thread>

using win32_test::ReadText;
using win32_test::TTempFolder;

namespace {

// What a started recorder wrote: its command line and its working directory.
struct TRecord {
    std::string CommandLine;
    std::string Directory;
};

class Launcher : public ::testing::Test {
protected:
    Launcher() { ::SetEnvironmentVariableW(L"KAVRIN_RECORD_FILE", win32::ToWide(RecordFile).c_str()); }
    ~Launcher() override { ::SetEnvironmentVariableW(L"KAVRIN_RECORD_FILE", nullptr); }

    // The recorder copied into the temporary folder as aName.
    std::string Recorder(const std::string& aName)
    {
        const std::string copy = Temp.Path(aName);
        EXPECT_TRUE(::CopyFileW(win32::ToWide(win32_test::BesideThisProgram(KAVRIN_LAUNCH_RECORDER)).c_str(),
                                win32::ToWide(copy).c_str(), FALSE));
        return copy;
    }
    // Waits up to ten seconds for a file a started program writes.
    static bool WaitFor(const std::string& aPath)
    {
        for (int i = 0; i < 1000 && !win32_test::Exists(aPath); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return win32_test::Exists(aPath);
    }
    std::optional<TRecord> Record()
    {
        if (!WaitFor(RecordFile))
            return std::nullopt;
        const std::string text = ReadText(RecordFile);
        std::filesystem::remove(win32_test::PathOf(RecordFile));
        const std::size_t newline = text.find('\n');
        return TRecord{text.substr(0, newline), newline == std::string::npos ? "" : text.substr(newline + 1)};
    }

    TTempFolder Temp{" ✓"};
    const std::string RecordFile = Temp.Path("record.txt");
    win32::TLauncher Launch;
};

} // namespace

// The line reaches the program exactly as given, characters outside the ANSI code page, quotes
// and backslashes included; the program need not have a folder of its own.
TEST_F(Launcher, TheLineArrivesAsGiven)
{
    const std::string program = Recorder("rec ✓.exe");
    for (const std::string& arguments :
         {std::string(" /command:log /path:\"C:\\R&D\\Ünï ✓ 😀.pas*C:\\a\"\"b\\\""), std::string("   plain  blanks ")}) {
        SCOPED_TRACE(arguments);
        const std::string line = "\"" + program + "\"" + arguments;
        EXPECT_EQ(Launch.WinExec(line, host::SW_SHOWNORMAL), 33u);
        const auto record = Record();
        ASSERT_TRUE(record);
        EXPECT_EQ(record->CommandLine, line);
    }
}

// The command prompt's line reaches the program named cmd unchanged, which starts in the folder
// the line names, its '&' and characters outside the ANSI code page intact (here a recorder named
// cmd.exe, found in the current folder before the system's).
TEST_F(Launcher, TheCommandPromptStartsInItsFolder)
{
    Recorder("cmd.exe");
    const std::string folder = Temp.Folder("R&D ✓");
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(win32_test::PathOf(Temp.Path()));
    const std::string line = "cmd /k cd /d \"" + folder + "\"";
    const unsigned result = Launch.WinExec(line, host::SW_SHOWNORMAL);
    std::filesystem::current_path(previous);
    EXPECT_EQ(result, 33u);
    const auto record = Record();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->CommandLine, line);
    EXPECT_EQ(record->Directory, folder);
}

// The system's own cmd reads such a line: it changes to the folder and runs what follows. (cmd
// writes in the console's code page, so this folder keeps to ASCII.)
TEST_F(Launcher, TheSystemsCmdReachesTheFolder)
{
    const TTempFolder plain;
    const std::string folder = plain.Folder("R&D");
    const std::string out = plain.Path("cd.txt");
    ASSERT_EQ(Launch.WinExec("cmd /c cd /d \"" + folder + "\" && cd > \"" + out + "\"", host::SW_HIDE), 33u);
    ASSERT_TRUE(WaitFor(out));
    std::string text;
    for (int i = 0; i < 100 && text.find('\n') == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        text = ReadText(out);
    }
    EXPECT_EQ(text, folder + "\r\n");
}

// A program that is not there is reported as not found; so is a blank line.
TEST_F(Launcher, MissingPrograms)
{
    EXPECT_EQ(Launch.WinExec("kavrin-no-such-program /x", host::SW_SHOWNORMAL), 2u);
    EXPECT_EQ(Launch.WinExec("\"" + Temp.Path("none.exe") + "\"", host::SW_SHOWNORMAL), 2u);
    EXPECT_EQ(Launch.WinExec("  ", host::SW_SHOWNORMAL), 2u);
}

// The folder of a command prompt's line, as cmd reads its "cd /d": quoted, with "" for a quote,
// or the rest of the line; other lines have none.
TEST(CommandPromptFolder, ReadsTheCdOfTheLine)
{
    struct Row {
        const char* Line;
        std::optional<std::string> Folder;
    };
    const Row rows[] = {
        {"cmd /k cd /d \"C:\\R&D, 1\"", "C:\\R&D, 1"},
        {"CMD.EXE /K CD /D C:\\a b", "C:\\a b"},
        {"\"C:\\windows\\system32\\cmd.exe\" /k chdir \"C:\\a\"\"b\"", "C:\\a\"b"},
        {"cmd /k cd \"C:\\x", "C:\\x"},
        {"cmd /c dir", std::nullopt},
        {"cmdx /k cd /d C:\\", std::nullopt},
        {"explorer /k cd /d C:\\", std::nullopt},
    };
    for (const Row& row : rows)
        EXPECT_EQ(win32::CommandPromptFolder(row.Line), row.Folder) << row.Line;
}

#include "platform/posix/TLauncher.h"

#include "PosixTestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <sys/wait.h>

namespace {

using posix_test::TRecord;
using posix_test::WaitForRecord;
namespace fs = std::filesystem;
using TArgs = std::vector<std::string>;

// A lookup under which the named desktop programs are the recorder and no other program exists.
posix::TProgramLookup RecorderAs(std::set<std::string> aPrograms)
{
    return [aPrograms](const std::string& aName) {
        return aPrograms.count(aName) ? std::string(KAVRIN_LAUNCH_RECORDER) : std::string();
    };
}

class TLauncherTest : public ::testing::Test {
protected:
    posix_test::TTempFolder FFolder;
    std::string FRecord = posix_test::RecordInto(FFolder);

    std::string Canonical(const std::string& aPath) const { return fs::canonical(aPath).string(); }
};

// Any other program is started as named, also from a quoted path with blanks, with exactly the
// arguments the Windows rules give; the call returns while the program still runs, and leaves
// no child of ours behind.
TEST_F(TLauncherTest, StartsAProgramDetachedWithExactArguments)
{
    fs::create_directory(FFolder.Path("with blank"));
    const std::string program = FFolder.Path("with blank/rec order");
    fs::copy_file(KAVRIN_LAUNCH_RECORDER, program);
    const std::string gate = FFolder.Path("gate");
    ::setenv("KAVRIN_RECORD_GATE", gate.c_str(), 1);

    posix::TLauncher launcher;
    const std::string line = "\"" + program + "\" plain \"two words\" C:\\R&D a\\\"b \"\" \"x\"\"y $HOME;*";
    EXPECT_EQ(launcher.WinExec(line, host::SW_SHOW), 33u);
    const TRecord record = WaitForRecord(FRecord);
    EXPECT_EQ(record.Arguments, (TArgs{program, "plain", "two words", "C:\\R&D", "a\"b", "", "x\"y", "$HOME;*"}));
    EXPECT_EQ(record.Directory, fs::current_path().string());

    int status = 0;
    EXPECT_EQ(::waitpid(-1, &status, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
    EXPECT_FALSE(fs::exists(FRecord + ".done")); // still held at the gate
    posix_test::WriteText(gate, "");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(FRecord + ".done") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(posix_test::ReadText(FRecord + ".done"), "released");
}

// "Explorer /select, PATH" reveals the item through the file manager's D-Bus interface with the
// first messenger found, else opens its folder; the path is all that follows the comma.
TEST_F(TLauncherTest, ExplorerRevealsTheItem)
{
    const std::string folder = FFolder.Path("R&D, 1");
    fs::create_directory(folder);
    const std::string item = folder + "/a b's.pas";
    posix_test::WriteText(item, "");
    const std::string uri = "file://" + FFolder.Path() + "/R%26D%2C%201/a%20b%27s.pas";
    struct TRow {
        std::set<std::string> Present;
        std::string Line;
        TArgs Arguments;
    };
    const TRow Rows[] = {
        {{"gdbus", "dbus-send", "xdg-open"},
         "Explorer /select, " + item,
         {"gdbus", "call", "--session", "--dest", "org.freedesktop.FileManager1", "--object-path",
          "/org/freedesktop/FileManager1", "--method", "org.freedesktop.FileManager1.ShowItems", "['" + uri + "']",
          "''"}},
        {{"dbus-send", "xdg-open"},
         "EXPLORER.EXE /SELECT,\"" + item + "\"",
         {"dbus-send", "--session", "--type=method_call", "--dest=org.freedesktop.FileManager1",
          "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1.ShowItems", "array:string:" + uri,
          "string:"}},
        {{"xdg-open"}, "C:\\Windows\\explorer.exe /select, " + item, {"xdg-open", folder}},
        {{"xdg-open"}, "explorer /select, " + folder + "/", {"xdg-open", FFolder.Path()}},
        {{"xdg-open"}, "Explorer /e, " + folder, {"xdg-open", folder}},
    };
    for (const TRow& row : Rows) {
        SCOPED_TRACE(row.Line);
        fs::remove(FRecord);
        posix::TLauncher launcher(RecorderAs(row.Present));
        ASSERT_EQ(launcher.WinExec(row.Line, host::SW_SHOWNORMAL), 33u);
        EXPECT_EQ(WaitForRecord(FRecord).Arguments, row.Arguments);
    }
    EXPECT_EQ(posix::TLauncher(RecorderAs({})).WinExec("Explorer /select, " + item, host::SW_SHOWNORMAL), 2u);
}

// "cmd /k cd /d "DIR"" opens a terminal whose working directory is DIR, '&' and all; the
// terminal is x-terminal-emulator, else $TERMINAL, else the first known one found.
TEST_F(TLauncherTest, CommandPromptOpensATerminalInTheFolder)
{
    const std::string folder = FFolder.Path("R&D 2\\");
    fs::create_directory(folder);
    struct TRow {
        std::set<std::string> Present;
        const char* Terminal;
        std::string Line;
        std::string Started;
    };
    const TRow Rows[] = {
        {{"x-terminal-emulator", "my-term", "xterm"}, "my-term", "cmd /k cd /d \"" + folder + "\"", "x-terminal-emulator"},
        {{"my-term", "xterm"}, "my-term", "CMD.EXE /K CD /D \"" + folder + "\"", "my-term"},
        {{"konsole", "xterm"}, nullptr, "C:\\Windows\\System32\\cmd.exe /k cd /d \"" + folder + "\"", "konsole"},
        {{"xterm"}, "", "cmd /k cd " + folder, "xterm"},
    };
    for (const TRow& row : Rows) {
        SCOPED_TRACE(row.Line);
        fs::remove(FRecord);
        if (row.Terminal)
            ::setenv("TERMINAL", row.Terminal, 1);
        else
            ::unsetenv("TERMINAL");
        posix::TLauncher launcher(RecorderAs(row.Present));
        ASSERT_EQ(launcher.WinExec(row.Line, host::SW_SHOWNORMAL), 33u);
        const TRecord record = WaitForRecord(FRecord);
        EXPECT_EQ(record.Arguments, TArgs{row.Started});
        EXPECT_EQ(record.Directory, Canonical(folder));
    }
    ::unsetenv("TERMINAL");
}

// Failures to start answer the Windows codes: 2 for a program that is not there, 3 for a
// terminal folder that is not there, 5 for a file that may not be run.
TEST_F(TLauncherTest, ReportsWhatCouldNotBeStarted)
{
    posix_test::WriteText(FFolder.Path("not executable"), "");
    posix::TLauncher launcher(RecorderAs({"xterm"}));
    posix::TLauncher plain;
    EXPECT_EQ(plain.WinExec("kavrin-no-such-program a b", host::SW_SHOW), 2u);
    EXPECT_EQ(plain.WinExec("\"" + FFolder.Path("missing") + "\"", host::SW_SHOW), 2u);
    EXPECT_EQ(plain.WinExec("   ", host::SW_SHOW), 2u);
    EXPECT_EQ(launcher.WinExec("cmd /k cd /d \"" + FFolder.Path("missing") + "\"", host::SW_SHOW), 3u);
    EXPECT_EQ(posix::TLauncher([&](const std::string&) { return FFolder.Path("not executable"); })
                  .WinExec("anything", host::SW_SHOW),
              5u);
    EXPECT_FALSE(fs::exists(FRecord));
}

} // namespace

#include "platform/posix/TLauncher.h"

#include "PosixTestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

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

// The Subversion client's line, as the package writes it, reaches a program named kavrin-svn as
// one entry per switch with every path whole: a trailing '\', doubled quotes, '&', blanks,
// UTF-8 and several paths joined by '*'.
TEST_F(TLauncherTest, StartsTheSubversionClientWithItsOwnSwitches)
{
    fs::create_directory(FFolder.Path("R&D tools"));
    const std::string program = FFolder.Path("R&D tools/kavrin-svn");
    fs::copy_file(KAVRIN_LAUNCH_RECORDER, program);
    posix::TLauncher launcher;
    const std::string line =
        "\"" + program + R"(" /command:commit /notempfile /path:"/w/R&D/a b\*/w/say ""hi there"".pas*/w/Ünïcødé ✓/")";
    ASSERT_EQ(launcher.WinExec(line, host::SW_SHOW), 33u);
    EXPECT_EQ(WaitForRecord(FRecord).Arguments,
              (TArgs{program, "/command:commit", "/notempfile", R"(/path:/w/R&D/a b\*/w/say "hi there".pas*/w/Ünïcødé ✓/)"}));
}

// "Explorer /select, PATH" and "Explorer /select,"PATH"" reveal exactly PATH. With a session
// bus the file manager's D-Bus interface is called (gdbus, else dbus-send) and, only when that
// call fails, the desktop's file manager selects the item where it can, else xdg-open opens the
// folder; without a bus or a messenger that fallback runs at once.
// Each launch is followed to its end, so a row also shows that nothing else was started.
TEST_F(TLauncherTest, ExplorerRevealsTheItem)
{
    const std::string folder = FFolder.Path("R&D, 1");
    fs::create_directory(folder);
    const std::string item = folder + "/a b's.pas";
    posix_test::WriteText(item, "");
    const std::string uri = "file://" + FFolder.Path() + "/R%26D%2C%201/a%20b%27s.pas";
    // A double quote, doubled inside quotes, and a trailing blank that only the end of the line
    // or the closing quote keeps.
    const std::string wide = FFolder.Path("Ünïcødé ✓");
    fs::create_directory(wide);
    const std::string odd = wide + "/x \"q\" & y, z ";
    posix_test::WriteText(odd, "");
    const std::string oddQuoted = "\"" + wide + "/x \"\"q\"\" & y, z \"";
    const std::string oddUri =
        "file://" + FFolder.Path() + "/%C3%9Cn%C3%AFc%C3%B8d%C3%A9%20%E2%9C%93/x%20%22q%22%20%26%20y%2C%20z%20";
    const auto gdbus = [](const std::string& aUri) {
        return TArgs{"gdbus", "call", "--session", "--dest", "org.freedesktop.FileManager1", "--object-path",
                     "/org/freedesktop/FileManager1", "--method", "org.freedesktop.FileManager1.ShowItems",
                     "--timeout", "10", "['" + aUri + "']", "''"};
    };
    const auto dbusSend = [](const std::string& aUri) {
        return TArgs{"dbus-send", "--session", "--print-reply", "--reply-timeout=10000", "--type=method_call",
                     "--dest=org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                     "org.freedesktop.FileManager1.ShowItems", "array:string:" + aUri, "string:"};
    };
    const std::set<std::string> all = {"gdbus", "dbus-send", "xdg-open"};
    struct TRow {
        bool Bus;
        std::set<std::string> Present;
        const char* Failing; // the program that exits with 1
        std::string Line;
        TArgs Failed;    // what the failing program received
        TArgs Arguments; // what the last program started received
        const char* FileManager = ""; // the desktop's file manager
    };
    const TRow Rows[] = {
        // The file manager answers.
        {true, all, nullptr, "Explorer /select, " + item, {}, gdbus(uri)},
        {true, {"dbus-send", "xdg-open"}, nullptr, "EXPLORER.EXE /SELECT,\"" + item + "\"", {}, dbusSend(uri)},
        {true, all, nullptr, "Explorer /select," + oddQuoted, {}, gdbus(oddUri)},
        {true, all, nullptr, "explorer /select, " + odd, {}, gdbus(oddUri)},
        // Nobody answers on the bus.
        {true, all, "gdbus", "Explorer /select, " + oddQuoted, gdbus(oddUri), {"xdg-open", wide}},
        {true, {"dbus-send", "xdg-open"}, "dbus-send", "Explorer /select,\"" + item + "\"", dbusSend(uri),
         {"xdg-open", folder}},
        // No bus, or nothing to call it with.
        {false, all, nullptr, "Explorer /select," + oddQuoted, {}, {"xdg-open", wide}},
        {false, all, nullptr, "Explorer /select, " + item, {}, {"xdg-open", folder}},
        {true, {"xdg-open"}, nullptr, "C:\\Windows\\explorer.exe /select, " + item, {}, {"xdg-open", folder}},
        {false, {"xdg-open"}, nullptr, "explorer /select, " + folder + "/", {}, {"xdg-open", FFolder.Path()}},
        {false, {"xdg-open"}, nullptr, "Explorer /e, " + folder, {}, {"xdg-open", folder}},
        // A file manager that can select the item is started so, when the bus does not serve.
        {true, {"gdbus", "xdg-open", "nautilus"}, "gdbus", "Explorer /select, " + item, gdbus(uri),
         {"nautilus", "--select", item}, "nautilus"},
        {false, {"xdg-open", "dolphin"}, nullptr, "Explorer /select, " + odd, {}, {"dolphin", "--select", odd}, "dolphin"},
        {false, {"xdg-open", "caja"}, nullptr, "Explorer /select, " + item, {}, {"caja", "--select", item}, "caja"},
        {false, {"xdg-open", "nemo"}, nullptr, "Explorer /select, " + item, {}, {"nemo", item}, "nemo"},
        {false, {"xdg-open", "caja"}, "caja", "Explorer /select, " + item, {"caja", "--select", item},
         {"xdg-open", folder}, "caja"},
        // Not installed, or with no way to select: its folder opens.
        {false, {"xdg-open"}, nullptr, "Explorer /select, " + item, {}, {"xdg-open", folder}, "nautilus"},
        {false, {"xdg-open", "thunar"}, nullptr, "Explorer /select, " + item, {}, {"xdg-open", folder}, "thunar"},
    };
    const std::string failed = FRecord + ".failed";
    for (const TRow& row : Rows) {
        SCOPED_TRACE(row.Line);
        fs::remove(FRecord);
        fs::remove(failed);
        posix_test::TScopedEnvironment environment;
        environment.Set("KAVRIN_RECORD_FAIL", row.Failing);
        posix::TLauncher launcher(RecorderAs(row.Present), [&row] { return row.Bus; },
                                  [&row] { return std::string(row.FileManager); });
        ASSERT_EQ(launcher.WinExec(row.Line, host::SW_SHOWNORMAL), 33u);
        ASSERT_TRUE(posix_test::WaitForSessionEnd(WaitForRecord(FRecord).Session));
        EXPECT_EQ(WaitForRecord(FRecord).Arguments, row.Arguments);
        EXPECT_EQ(fs::exists(failed) ? WaitForRecord(failed).Arguments : TArgs{}, row.Failed);
    }
    EXPECT_EQ(posix::TLauncher(RecorderAs({})).WinExec("Explorer /select, " + item, host::SW_SHOWNORMAL), 2u);
}

// The caller never waits for the file manager: WinExec returns while the D-Bus call is held,
// leaves no child of ours behind, and the folder opens only once the call has failed.
TEST_F(TLauncherTest, ExplorerDoesNotWaitForTheFileManager)
{
    const std::string gate = FFolder.Path("gate");
    const std::string failed = FRecord + ".failed";
    posix_test::TScopedEnvironment environment;
    environment.Set("KAVRIN_RECORD_GATE", gate.c_str());
    environment.Set("KAVRIN_RECORD_FAIL", "gdbus");
    posix::TLauncher launcher(RecorderAs({"gdbus", "xdg-open"}), [] { return true; });
    const std::string item = FFolder.Path("a.pas");
    EXPECT_EQ(launcher.WinExec("Explorer /select,\"" + item + "\"", host::SW_SHOWNORMAL), 33u);

    const TRecord call = WaitForRecord(failed);
    EXPECT_EQ(call.Arguments.at(0), "gdbus");
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
    EXPECT_FALSE(fs::exists(failed + ".done")); // still held at the gate
    EXPECT_FALSE(fs::exists(FRecord));
    posix_test::WriteText(gate, "");
    ASSERT_TRUE(posix_test::WaitForSessionEnd(call.Session));
    EXPECT_EQ(posix_test::ReadText(failed + ".done"), "released");
    EXPECT_EQ(WaitForRecord(FRecord).Arguments, (TArgs{"xdg-open", FFolder.Path()}));
}

// The per-user bus is known by its address or by its socket in the runtime folder; a plain
// file there is no bus.
TEST_F(TLauncherTest, KnowsTheSessionBusByAddressOrSocket)
{
    const std::string withSocket = FFolder.Path("socket");
    const std::string withFile = FFolder.Path("file");
    fs::create_directory(withSocket);
    fs::create_directory(withFile);
    posix_test::WriteText(withFile + "/bus", "");
    const int bus = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string busPath = withSocket + "/bus";
    ASSERT_LT(busPath.size(), sizeof address.sun_path);
    busPath.copy(address.sun_path, busPath.size());
    ASSERT_EQ(::bind(bus, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    struct TRow {
        const char* Address;
        const char* RuntimeFolder;
        bool Known;
    };
    const TRow Rows[] = {
        {"unix:path=/run/user/1000/bus", withFile.c_str(), true},
        {nullptr, withSocket.c_str(), true},
        {"", withFile.c_str(), false},
        {nullptr, nullptr, false},
    };
    for (const TRow& row : Rows) {
        SCOPED_TRACE(row.RuntimeFolder ? row.RuntimeFolder : "no runtime folder");
        posix_test::TScopedEnvironment environment;
        environment.Set("DBUS_SESSION_BUS_ADDRESS", row.Address);
        environment.Set("XDG_RUNTIME_DIR", row.RuntimeFolder);
        EXPECT_EQ(posix::SessionBusKnown(), row.Known);
    }
    ::close(bus);
}

// "cmd /k cd /d "DIR"" opens a terminal whose working directory is exactly DIR, a doubled quote
// inside the quotes standing for one; the terminal is $TERMINAL when it is found, else
// x-terminal-emulator, else the first known one found.
TEST_F(TLauncherTest, CommandPromptOpensATerminalInTheFolder)
{
    const std::string folder = FFolder.Path("R&D 2\\");
    fs::create_directory(folder);
    const std::string wide = FFolder.Path("Ünïcødé ✓, \"x\" & y ");
    fs::create_directory(wide);
    const std::string wideQuoted = "\"" + FFolder.Path("Ünïcødé ✓, \"\"x\"\" & y ") + "\"";
    struct TRow {
        std::set<std::string> Present;
        const char* Terminal;
        std::string Line;
        std::string Started;
        std::string Folder;
    };
    const TRow Rows[] = {
        {{"x-terminal-emulator", "my-term", "xterm"}, "my-term", "cmd /k cd /d \"" + folder + "\"", "my-term", folder},
        {{"x-terminal-emulator", "xterm"}, "my-term", "CMD.EXE /K CD /D " + wideQuoted, "x-terminal-emulator", wide},
        {{"konsole", "xterm"}, nullptr, "C:\\Windows\\System32\\cmd.exe /k cd /d \"" + folder + "\"", "konsole",
         folder},
        {{"xterm"}, "", "cmd /k cd " + folder, "xterm", folder},
    };
    for (const TRow& row : Rows) {
        SCOPED_TRACE(row.Line);
        fs::remove(FRecord);
        posix_test::TScopedEnvironment environment;
        environment.Set("TERMINAL", row.Terminal);
        posix::TLauncher launcher(RecorderAs(row.Present));
        ASSERT_EQ(launcher.WinExec(row.Line, host::SW_SHOWNORMAL), 33u);
        const TRecord record = WaitForRecord(FRecord);
        EXPECT_EQ(record.Arguments, TArgs{row.Started});
        EXPECT_EQ(record.Directory, Canonical(row.Folder));
    }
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

// A start that fails says what was tried: the terminal's variable and the terminals looked for,
// the desktop programs of a reveal, the program named; a later start that works says nothing.
TEST_F(TLauncherTest, SaysWhatWasTriedWhenNothingStarts)
{
    const std::string item = FFolder.Path("a.pas");
    posix_test::WriteText(item, "");
    const std::string terminals = "x-terminal-emulator, gnome-terminal, konsole, xfce4-terminal, mate-terminal, "
                                  "lxterminal, kitty, alacritty, foot or xterm is installed.";
    struct TRow {
        const char* Terminal;
        bool Bus;
        std::string Line;
        std::string Error;
    } rows[] = {
        {nullptr, false, "cmd /k cd /d \"" + FFolder.Path() + "\"",
         "No terminal was found: $TERMINAL is not set, and none of " + terminals},
        {"my-term", false, "cmd /k cd /d \"" + FFolder.Path() + "\"",
         "No terminal was found: $TERMINAL names \"my-term\", which is not installed, and none of " + terminals},
        {nullptr, true, "Explorer /select,\"" + item + "\"", "None of dbus-send or xdg-open is installed."},
        {nullptr, false, "Explorer /select,\"" + item + "\"", "xdg-open is not installed."},
        {nullptr, false, "Explorer /select,\"\"", "No item was given to show."},
        {nullptr, false, "kavrin-no-such-program a", "kavrin-no-such-program is not installed."},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Line);
        posix_test::TScopedEnvironment environment;
        environment.Set("TERMINAL", row.Terminal);
        posix::TLauncher launcher(RecorderAs({}), [&row] { return row.Bus; }, [] { return std::string(); });
        EXPECT_EQ(launcher.WinExec(row.Line, host::SW_SHOWNORMAL), 2u);
        EXPECT_EQ(launcher.LastError(), row.Error);
    }
    posix::TLauncher launcher(RecorderAs({"xterm"}));
    EXPECT_EQ(launcher.WinExec("kavrin-no-such-program", host::SW_SHOW), 2u);
    EXPECT_EQ(launcher.WinExec("cmd /k cd /d \"" + FFolder.Path() + "\"", host::SW_SHOW), 33u);
    EXPECT_EQ(launcher.LastError(), "");
}

} // namespace

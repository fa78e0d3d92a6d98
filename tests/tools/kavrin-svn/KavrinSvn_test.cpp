// kavrin-svn against real Subversion: a repository made with svnadmin in a temporary folder,
// two working copies checked out from it, and names that only arrive whole when every layer
// keeps them (blanks, '"', a folder ending in '\', '&', UTF-8, and '*', which also joins paths).
#include "platform/posix/CommandLine.h"
#include "platform/posix/Spawn.h"
#include "platform/posix/TLauncher.h"
#include "platform/posix/PosixTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using posix_test::ReadText;
using posix_test::WriteText;
using TArgs = std::vector<std::string>;
using TEnvironment = std::map<std::string, std::optional<std::string>>; // none: unset

const std::string Program = KAVRIN_SVN_PROGRAM;

using TResult = posix_test::TProgramResult;

// Starts aProgram with aArguments after its name, this process's environment changed by
// aChanges and aInput on its standard input, and waits for it.
TResult RunProgram(const posix_test::TTempFolder& aFolder, const std::string& aProgram, const TArgs& aArguments,
                   const TEnvironment& aChanges = {}, const std::string& aInput = {})
{
    return posix_test::RunAndWait(aFolder, aProgram, aArguments, aChanges, aInput);
}

// Whether a running process has an argument that holds aText.
bool AnyProcessMentions(const std::string& aText)
{
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        const std::string line = ReadText(entry.path().string() + "/cmdline");
        if (line.find(aText) != std::string::npos)
            return true;
    }
    return false;
}

int Occurrences(const std::string& aText, const std::string& aPart)
{
    int count = 0;
    for (std::size_t at = aText.find(aPart); at != std::string::npos; at = aText.find(aPart, at + 1))
        ++count;
    return count;
}

// The working folder of this process is aFolder while it lives.
class TInFolder {
public:
    explicit TInFolder(const std::string& aFolder) : FBefore(fs::current_path()) { fs::current_path(aFolder); }
    ~TInFolder() { fs::current_path(FBefore); }
    TInFolder(const TInFolder&) = delete;
    TInFolder& operator=(const TInFolder&) = delete;

private:
    fs::path FBefore;
};

// Waits up to twenty seconds for aDone.
template <class TCondition>
bool WaitFor(TCondition aDone)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!aDone()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// A repository and two working copies of it, "copy 1" and "copy 2", both holding a file named
// with quotes and blanks and a folder whose name ends in '\' with a UTF-8 named file in it.
class TKavrinSvnTest : public ::testing::Test {
protected:
    posix_test::TTempFolder FFolder;
    std::string FRepository = FFolder.Path("repo");
    std::string FUrl = "file://" + FRepository;
    std::string FCopy1 = FFolder.Path("copy 1");
    std::string FCopy2 = FFolder.Path("copy 2");
    static constexpr const char* Quoted = "say \"hi there\"@2.pas"; // svn reads "@2" as a revision unless told not to
    static constexpr const char* Odd = "odd & \\";
    static constexpr const char* Wide = "odd & \\/Ünïcødé ✓.pas";
    std::string FRecord = FFolder.Path("record");
    std::string FBin = FFolder.Path("bin"); // programs that stand in for the desktop's

    void SetUp() override
    {
        ASSERT_FALSE(posix::FindInPath("svnadmin").empty()) << "Subversion is missing: scripts/setup installs it";
        fs::create_directory(FBin);
        Run("svnadmin", {"create", FRepository});
        Run("svn", {"checkout", "-q", FUrl, FCopy1});
        WriteText(FCopy1 + "/" + Quoted, "first\n");
        fs::create_directory(FCopy1 + "/" + Odd);
        WriteText(FCopy1 + "/" + Wide, "first\n");
        Run("svn", {"add", "-q", "--", FCopy1 + "/" + Quoted + "@", FCopy1 + "/" + Odd + "@"});
        Run("svn", {"commit", "-q", "-m", "first", "--", FCopy1});
        Run("svn", {"checkout", "-q", FUrl, FCopy2});
    }

    // Runs a Subversion program that must succeed and answers its output.
    std::string Run(const std::string& aName, const TArgs& aArguments)
    {
        const TResult result = RunProgram(FFolder, posix::FindInPath(aName), aArguments);
        EXPECT_EQ(result.Status, 0) << aName << ": " << result.Err;
        return result.Out;
    }

    // A second revision of both files, committed from copy 1.
    void CommitFromCopy1()
    {
        WriteText(FCopy1 + "/" + Quoted, "second\n");
        WriteText(FCopy1 + "/" + Wide, "second\n");
        Run("svn", {"commit", "-q", "-m", "second", "--", FCopy1});
    }

    std::string Copy2(const std::string& aName) const { return FCopy2 + "/" + aName; }

    // The recorder placed as aName in aFolder (default: the bin folder).
    std::string Stand(const std::string& aName, const std::string& aFolder = {}) const
    {
        const std::string folder = aFolder.empty() ? FBin : aFolder;
        fs::create_directories(folder);
        const std::string path = folder + "/" + aName;
        fs::copy_file(KAVRIN_LAUNCH_RECORDER, path, fs::copy_options::overwrite_existing);
        return path;
    }

    // Where a test gives no display, kavrin-svn has none, so that no failure window waits for
    // someone to close it; a display in aChanges stays.
    static void WithoutDisplay(TEnvironment& aChanges)
    {
        aChanges.emplace("DISPLAY", std::nullopt);
        aChanges.emplace("WAYLAND_DISPLAY", std::nullopt);
    }

    // kavrin-svn with the recorder standing in for RabbitVCS (and svn found as usual).
    TResult KavrinSvn(const TArgs& aArguments, TEnvironment aChanges = {}, const std::string& aInput = {})
    {
        WithoutDisplay(aChanges);
        Stand("rabbitvcs");
        const char* path = std::getenv("PATH");
        aChanges.emplace("PATH", FBin + ":" + (path ? path : "/usr/bin:/bin"));
        aChanges.emplace("KAVRIN_RECORD_FILE", FRecord);
        aChanges.emplace("KAVRIN_RECORD_GATE", std::nullopt);
        aChanges.emplace("KAVRIN_RECORD_FAIL", std::nullopt);
        return RunProgram(FFolder, Program, aArguments, aChanges, aInput);
    }

    // kavrin-svn where neither RabbitVCS nor any terminal but $TERMINAL is found.
    TResult KavrinSvnWithoutRabbitVcs(const TArgs& aArguments, TEnvironment aChanges = {},
                                      const std::string& aInput = {})
    {
        WithoutDisplay(aChanges);
        fs::remove(FBin + "/rabbitvcs");
        fs::remove(FBin + "/svn");
        fs::create_symlink(posix::FindInPath("svn"), FBin + "/svn");
        aChanges.emplace("PATH", FBin);
        aChanges.emplace("KAVRIN_RECORD_FILE", FRecord);
        return RunProgram(FFolder, Program, aArguments, aChanges, aInput);
    }
};

// The package's command line, started by the launcher, updates copy 2: two paths joined by
// '*', one named with doubled quotes and blanks, the other a folder ending in '\' holding a
// UTF-8 name, so every layer from the launcher to svn must keep them whole.
TEST_F(TKavrinSvnTest, UpdatesTheWorkingCopyThroughTheLauncher)
{
    CommitFromCopy1();
    const std::string line = posix::QuoteClientValue(Program) + " --direct /command:update /notempfile /path:" +
                             posix::QuoteClientValue(Copy2(Quoted) + "*" + Copy2(Odd));
    posix::TLauncher launcher;
    ASSERT_EQ(launcher.WinExec(line, host::SW_SHOW), 33u);
    EXPECT_TRUE(WaitFor([&] { return ReadText(Copy2(Quoted)) == "second\n" && ReadText(Copy2(Wide)) == "second\n"; }));
    EXPECT_TRUE(WaitFor([&] { return !AnyProcessMentions(FCopy2); }));
    EXPECT_EQ(Run("svn", {"status", "--", FCopy2}), "");
}

// With --direct each command runs svn here, never RabbitVCS though it is installed: update and
// commit change the working copy and the repository, a value typed in the Windows form with
// its quotes reads as the client reads it, and svn's exit status is ours.
TEST_F(TKavrinSvnTest, UpdatesAndCommitsDirectly)
{
    CommitFromCopy1();
    TResult result = KavrinSvn({"--direct", "/command:update", "/notempfile",
                                "/path:" + posix::QuoteClientValue(Copy2(Quoted) + "*" + Copy2(Odd))});
    EXPECT_EQ(result.Status, 0) << result.Err;
    EXPECT_EQ(ReadText(Copy2(Quoted)), "second\n");
    EXPECT_EQ(ReadText(Copy2(Wide)), "second\n");

    WriteText(Copy2(Wide), "third\n");
    result = KavrinSvn({"--direct", "/command:COMMIT", "/path:" + Copy2(Odd), "/logmsg:fix \"quotes\" & más"});
    EXPECT_EQ(result.Status, 0) << result.Err;
    EXPECT_EQ(Run("svnlook", {"youngest", FRepository}), "3\n");
    EXPECT_EQ(Run("svnlook", {"log", FRepository}), "fix \"quotes\" & más\n");
    EXPECT_FALSE(fs::exists(FRecord)); // RabbitVCS was not asked

    // svn's failure is ours: copy 1 is out of date now.
    WriteText(FCopy1 + "/" + Wide, "conflict\n");
    result = KavrinSvn({"--direct", "/command:commit", "/path:" + FCopy1, "/logmsg:late"});
    EXPECT_EQ(result.Status, 1);
    EXPECT_NE(result.Err.find("out of date"), std::string::npos) << result.Err;
    EXPECT_EQ(Run("svnlook", {"youngest", FRepository}), "3\n");
}

// A '*' in a name: each row commits exactly the files it names, while every other file of
// copy 1 is modified too. The working folder is copy 1, which holds the "name.pas" that a
// "star*name.pas" split at its '*' would name; "gone*x" is deleted, so it does not exist any
// more and only its folder does.
TEST_F(TKavrinSvnTest, CommitsExactlyTheNamedFilesWhoseNamesHoldStars)
{
    const std::vector<std::string> files{"*", "a", "b", "star", "name.pas", "star*name.pas", "a*/b", "a*/c", "gone*x"};
    fs::create_directory(FCopy1 + "/a*");
    TArgs add{"add", "-q", "--"};
    for (const std::string& file : files) {
        WriteText(FCopy1 + "/" + file, "first\n");
        if (file.find('/') == std::string::npos)
            add.push_back(FCopy1 + "/" + file + "@");
    }
    add.push_back(FCopy1 + "/a*@");
    Run("svn", add);
    Run("svn", {"commit", "-q", "-m", "stars", "--", FCopy1});
    for (const std::string& file : files)
        if (file != "gone*x") // svn deletes it unmodified
            WriteText(FCopy1 + "/" + file, "changed\n");
    const TInFolder inFolder(FCopy1);

    const std::string w = FCopy1 + "/";
    struct TRow {
        std::string Paths;
        std::set<std::string> Modified; // changed again before the commit
        std::set<std::string> Deleted;  // svn delete before the commit
    };
    const TRow Rows[] = {
        {w + "*", {"*"}, {}},
        {w + "star*name.pas", {"star*name.pas"}, {}},
        {w + "a*/b", {"a*/b"}, {}},
        {w + "a*/c*" + w + "a", {"a*/c", "a"}, {}},
        {w + "**" + w + "b", {"*", "b"}, {}},
        {w + "a*", {"a*/b", "a*/c"}, {}},
        {w + "gone*x*" + w + "star", {"star"}, {"gone*x"}},
    };
    int revision = 2;
    for (const TRow& row : Rows) {
        SCOPED_TRACE(row.Paths);
        for (const std::string& file : row.Modified)
            WriteText(w + file, "changed in r" + std::to_string(revision + 1) + "\n");
        for (const std::string& file : row.Deleted)
            Run("svn", {"delete", "-q", "--", w + file + "@"});
        const TResult result = KavrinSvn({"--direct", "/command:commit", "/path:" + row.Paths, "/logmsg:stars"});
        EXPECT_EQ(result.Status, 0) << result.Err;
        EXPECT_EQ(Run("svnlook", {"youngest", FRepository}), std::to_string(++revision) + "\n");
        std::set<std::string> changed;
        const std::string lines = Run("svnlook", {"changed", FRepository});
        for (std::size_t at = 0; at + 4 < lines.size(); at = lines.find('\n', at) + 1)
            changed.insert(lines.substr(at + 4, lines.find('\n', at) - at - 4));
        std::set<std::string> expected = row.Modified;
        expected.insert(row.Deleted.begin(), row.Deleted.end());
        EXPECT_EQ(changed, expected);
    }
    // What no row named is still modified.
    EXPECT_EQ(Run("svn", {"status", "-q", "--", FCopy1}), "M       " + w + "name.pas\n");
    EXPECT_FALSE(fs::exists(FRecord));
}

// Diff, log and the repository listing print svn's output; log covers each path in turn,
// since svn logs one working-copy path at a time.
TEST_F(TKavrinSvnTest, ShowsDiffLogAndListingDirectly)
{
    CommitFromCopy1();
    WriteText(FCopy1 + "/" + Quoted, "changed\n");
    TResult result = KavrinSvn({"--direct", "/command:diff", "/path:" + FCopy1 + "/" + Quoted});
    EXPECT_EQ(result.Status, 0) << result.Err;
    EXPECT_NE(result.Out.find("-second\n+changed\n"), std::string::npos) << result.Out;
    EXPECT_NE(result.Out.find("Index: " + FCopy1 + "/" + Quoted), std::string::npos) << result.Out;

    result = KavrinSvn({"--direct", "/command:log", "/path:" + Copy2(Wide) + "*" + FCopy1 + "/" + Quoted});
    EXPECT_EQ(result.Status, 0) << result.Err;
    EXPECT_NE(result.Out.find("\nfirst\n"), std::string::npos) << result.Out;
    EXPECT_NE(result.Out.find("\nsecond\n"), std::string::npos) << result.Out;
    // Copy 2 is still at revision 1, copy 1's file at 2: each path's own history.
    EXPECT_EQ(Occurrences(result.Out, "\nr1 |"), 2) << result.Out;
    EXPECT_EQ(Occurrences(result.Out, "\nr2 |"), 1) << result.Out;

    result = KavrinSvn({"--direct", "/command:repobrowser", "/path:" + FCopy2 + "/"});
    EXPECT_EQ(result.Status, 0) << result.Err;
    EXPECT_NE(result.Out.find(std::string(" ") + Quoted + "\n"), std::string::npos) << result.Out;
    EXPECT_NE(result.Out.find(std::string(" ") + Odd + "/\n"), std::string::npos) << result.Out;
    EXPECT_FALSE(fs::exists(FRecord));
}

// The repository browser on a folder in no working copy lists the repository at a URL: with
// --direct the one --url names, in the terminal the one typed in (blanks around it dropped);
// with neither, nothing is listed and the message says where the URL goes. Copy 2's own
// repository is listed as before, though --url names another.
TEST_F(TKavrinSvnTest, BrowsesTheRepositoryOfAFolderInNoWorkingCopy)
{
    const std::string outside = FFolder.Path("plain folder");
    fs::create_directory(outside);
    const std::string other = FFolder.Path("other");
    Run("svnadmin", {"create", other});
    Run("svn", {"mkdir", "-q", "-m", "trunk", "--", "file://" + other + "/trunk only"});
    const std::string ours = std::string(" ") + Quoted + "\n"; // in copy 2's repository
    const std::string theirs = " trunk only/\n";

    TResult result = KavrinSvn({"--direct", "/command:repobrowser", "/path:" + outside, "--url", "file://" + other});
    EXPECT_EQ(result.Status, 0) << result.Err;
    EXPECT_NE(result.Out.find(theirs), std::string::npos) << result.Out;
    EXPECT_EQ(result.Err, "");
    result = KavrinSvn({"--direct", "/command:repobrowser", "/path:" + FCopy2, "--url", "file://" + other});
    EXPECT_NE(result.Out.find(ours), std::string::npos) << result.Out;
    EXPECT_EQ(result.Out.find(theirs), std::string::npos) << result.Out;

    result = KavrinSvn({"--direct", "/command:repobrowser", "/path:" + outside});
    EXPECT_EQ(result.Status, 2);
    EXPECT_EQ(result.Out, "");
    EXPECT_NE(result.Err.find("kavrin-svn: no repository URL for " + outside + "; --url URL names the repository"),
              std::string::npos)
        << result.Err;

    const TArgs inTerminal{"--in-terminal", "/command:repobrowser", "/path:" + outside};
    result = RunProgram(FFolder, Program, inTerminal, {{"PAGER", "cat"}}, " \tfile://" + other + "  \n");
    EXPECT_EQ(result.Status, 0) << result.Err;
    EXPECT_EQ(result.Out.rfind(outside + " is in no working copy; the repository to browse:\nRepository URL: ", 0), 0u)
        << result.Out;
    EXPECT_NE(result.Out.find(theirs), std::string::npos) << result.Out;
    EXPECT_EQ(result.Err, "");

    result = RunProgram(FFolder, Program, inTerminal, {{"PAGER", "cat"}}, "\n\n");
    EXPECT_EQ(result.Status, 2);
    EXPECT_NE(result.Out.find("Press Enter to close this window."), std::string::npos) << result.Out;
    EXPECT_EQ(result.Err, "kavrin-svn: no repository URL for " + outside + " given; nothing listed\n");
    EXPECT_FALSE(fs::exists(FRecord));
}

// Checkout with --direct takes the repository from --url and checks out into the folder,
// whose name may end in '\' or '/' and hold '*'.
TEST_F(TKavrinSvnTest, ChecksOutDirectly)
{
    // "new*/" is one folder still to be made: the root after a '*' is no second path.
    for (const std::string& folder : {FFolder.Path("fresh \\"), FFolder.Path("Ünïcødé/"), FFolder.Path("new*/")}) {
        SCOPED_TRACE(folder);
        const TResult result = KavrinSvn({"--direct", "/command:checkout", "/path:" + folder, "--url", FUrl});
        EXPECT_EQ(result.Status, 0) << result.Err;
        EXPECT_EQ(ReadText(folder + "/" + Wide), "first\n");
    }
}

// Wrong switches, and path lists that read as no paths or as more than one list: a message on
// standard error naming what was wrong, exit status 2, and nothing run: copy 2 stays out of date
// and neither RabbitVCS nor a terminal is started. A relative path is refused, though the
// working folder holds what it would name.
TEST_F(TKavrinSvnTest, RejectsBadSwitchesAndRunsNothing)
{
    CommitFromCopy1();
    const TInFolder inFolder(FFolder.Path());
    const std::string path = "/path:" + FCopy2;
    // Copy 2's "p" and its quoted file, or a file in the folders "p*" + copy 2's path: both exist.
    WriteText(Copy2("p"), "");
    fs::create_directories(Copy2("p*") + FCopy2);
    WriteText(Copy2("p*") + Copy2(Quoted), "");
    const std::string twoWays = Copy2("p*") + Copy2(Quoted);
    struct TRow {
        TArgs Arguments;
        std::string Message;
    };
    const TRow Rows[] = {
        {{}, "no command given"},
        {{path}, "no command given"},
        {{"/command:frobnicate", path}, "unknown command 'frobnicate'"},
        {{"--direct", "/command:update"}, "no path given"},
        {{"/command:update", "/path:"}, "no path given"},
        {{"/command:update", "/path:***"}, "/path: '***' is not an absolute path"},
        {{"/command:update", "/path:copy 2"}, "/path: 'copy 2' is not an absolute path"},
        {{"/command:update", "/path:" + Copy2("none/x")}, "/path: '" + Copy2("none/x") + "' names no paths"},
        {{"/command:update", "/path:" + FCopy2 + "*" + Copy2("none/x")}, "names no paths that exist"},
        {{"/command:update", "/path:" + twoWays},
         "/path: '" + twoWays + "' reads more than one way, as ('" + Copy2("p") + "', '" + Copy2(Quoted) +
             "') or as ('" + twoWays + "')"},
        {{"/command:update", "--path", "copy 2"}, "--path 'copy 2' is not an absolute path"},
        {{"/command:update", "--path"}, "--path needs a path"},
        {{"/command:update", path, "--path", FCopy2}, "/path: and --path exclude each other"},
        {{"/command:update", path, "/closeonend:2"}, "unknown switch '/closeonend:2'"},
        {{"/command:update", path, "--quiet"}, "unknown switch '--quiet'"},
        {{"/command:update", path, "/command:log"}, "/command: is given more than once"},
        {{"/command:update", path, "--url"}, "--url needs the repository URL"},
        {{"--direct", "/command:checkout", "/path:" + FFolder.Path("new")}, "needs the repository URL: --url"},
        {{"/command:checkout", "/path:" + FFolder.Path("a") + "*" + FFolder.Path("b"), "--url", FUrl},
         "checkout takes one folder, not 2"},
        {{"--direct", "--in-terminal", "/command:update", path}, "exclude each other"},
    };
    const std::string terminal = Stand("my-term");
    for (const TRow& row : Rows) {
        SCOPED_TRACE(row.Message);
        const TResult result = KavrinSvn(row.Arguments, {{"TERMINAL", terminal}});
        EXPECT_EQ(result.Status, 2);
        EXPECT_EQ(result.Err.rfind("kavrin-svn: ", 0), 0u) << result.Err;
        EXPECT_NE(result.Err.find(row.Message), std::string::npos) << result.Err;
        EXPECT_EQ(result.Out, "");
    }
    EXPECT_FALSE(fs::exists(FRecord));
    EXPECT_FALSE(fs::exists(FFolder.Path("new")));
    EXPECT_EQ(ReadText(Copy2(Quoted)), "first\n");
}

// With RabbitVCS installed, kavrin-svn becomes its command line: the command's own verb
// (repobrowser is RabbitVCS's browser) and the paths as they were read, each whole.
TEST_F(TKavrinSvnTest, HandsTheCommandToRabbitVcs)
{
    const std::string paths = Copy2(Quoted) + "*" + Copy2(Odd);
    struct TRow {
        const char* Command;
        std::string Paths;
        TArgs Expected;
    };
    const TRow Rows[] = {
        {"update", paths, {"rabbitvcs", "update", Copy2(Quoted), Copy2(Odd)}},
        {"commit", paths, {"rabbitvcs", "commit", Copy2(Quoted), Copy2(Odd)}},
        {"diff", Copy2(Quoted), {"rabbitvcs", "diff", Copy2(Quoted)}},
        {"log", paths, {"rabbitvcs", "log", Copy2(Quoted), Copy2(Odd)}},
        {"checkout", FFolder.Path("new/"), {"rabbitvcs", "checkout", FFolder.Path("new/")}},
        {"repobrowser", Copy2(Odd), {"rabbitvcs", "browser", Copy2(Odd)}},
        // The file "*", not in copy 2 yet, and the folder; not copy 2 whole.
        {"update", Copy2("**") + Copy2(Odd), {"rabbitvcs", "update", Copy2("*"), Copy2(Odd)}},
    };
    for (const TRow& row : Rows) {
        SCOPED_TRACE(row.Command);
        fs::remove(FRecord);
        const TResult result = KavrinSvn({std::string("/command:") + row.Command, "/notempfile",
                                          "/path:" + posix::QuoteClientValue(row.Paths)});
        EXPECT_EQ(result.Status, 0) << result.Err;
        EXPECT_EQ(posix_test::WaitForRecord(FRecord).Arguments, row.Expected);
    }
}

// Without RabbitVCS, kavrin-svn becomes the user's terminal running itself with --in-terminal
// and each path whole after --path, in the form each terminal takes a command; what the
// terminal runs then carries the update out and waits for Enter. The paths hold '*': the file
// "*", new in the repository and not in copy 2 yet, between the quoted file and the folder.
// With no terminal at all it says so.
TEST_F(TKavrinSvnTest, OpensATerminalRunningSvnWithoutRabbitVcs)
{
    WriteText(FCopy1 + "/*", "star\n");
    Run("svn", {"add", "-q", "--", FCopy1 + "/*@"});
    CommitFromCopy1();
    const std::string program = fs::canonical(Program).string();
    const TArgs inTerminal{program,  "--in-terminal", "/command:update", "--path", Copy2(Quoted),
                           "--path", Copy2("*"),      "--path",          Copy2(Odd)};
    const std::string terminals = FFolder.Path("terminals");
    struct TRow {
        const char* Terminal;
        TArgs Before; // what the terminal takes before the command
    };
    const TRow Rows[] = {
        {"xterm", {"-e"}},        {"my-term", {"-e"}}, {"gnome-terminal", {"--"}},
        {"xfce4-terminal", {"-x"}}, {"foot", {}},
    };
    TArgs recorded;
    for (const TRow& row : Rows) {
        SCOPED_TRACE(row.Terminal);
        fs::remove(FRecord);
        const std::string terminal = Stand(row.Terminal, terminals);
        const TResult result = KavrinSvnWithoutRabbitVcs(
            {"/command:update", "/notempfile", "/path:" + Copy2(Quoted) + "*" + Copy2("**") + Copy2(Odd)},
            {{"TERMINAL", terminal}});
        EXPECT_EQ(result.Status, 0) << result.Err;
        TArgs expected{terminal};
        expected.insert(expected.end(), row.Before.begin(), row.Before.end());
        expected.insert(expected.end(), inTerminal.begin(), inTerminal.end());
        recorded = posix_test::WaitForRecord(FRecord).Arguments;
        EXPECT_EQ(recorded, expected);
    }

    // What the last terminal was asked to run.
    const auto self = std::find(recorded.begin(), recorded.end(), program);
    ASSERT_NE(self, recorded.end());
    const TArgs command(self + 1, recorded.end());
    const TResult updated = RunProgram(FFolder, program, command, {}, "\n");
    EXPECT_EQ(updated.Status, 0) << updated.Err;
    EXPECT_NE(updated.Out.find("Press Enter to close this window."), std::string::npos) << updated.Out;
    EXPECT_EQ(ReadText(Copy2(Quoted)), "second\n");
    EXPECT_EQ(ReadText(Copy2(Wide)), "second\n");
    EXPECT_EQ(ReadText(Copy2("*")), "star\n");

    fs::remove(FRecord);
    const TResult none = KavrinSvnWithoutRabbitVcs({"/command:update", "/path:" + FCopy2}, {{"TERMINAL", std::nullopt}});
    EXPECT_EQ(none.Status, 1);
    EXPECT_NE(none.Err.find("neither RabbitVCS (rabbitvcs) nor a terminal"), std::string::npos) << none.Err;
    const TResult lx = KavrinSvnWithoutRabbitVcs({"/command:update", "/path:" + FCopy2},
                                                 {{"TERMINAL", Stand("lxterminal", terminals)}});
    EXPECT_EQ(lx.Status, 1);
    EXPECT_FALSE(fs::exists(FRecord));
}

// The usage tells what a run the package starts tries, in order: RabbitVCS, then the
// terminals the launcher knows in its order ($TERMINAL first, lxterminal passed over), then
// the failure, shown in a window where there is a display.
TEST_F(TKavrinSvnTest, UsageNamesWhatItTriesInOrder)
{
    ::unsetenv("TERMINAL"); // the launcher's own list, here and in kavrin-svn
    const TResult result = RunProgram(FFolder, Program, {"--help"}, {{"TERMINAL", "my-term"}});
    EXPECT_EQ(result.Status, 0) << result.Err;
    std::string usage; // its words, one blank between them wherever lines wrap
    for (const char c : result.Out)
        if (!std::isspace(static_cast<unsigned char>(c)) || (!usage.empty() && usage.back() != ' '))
            usage += std::isspace(static_cast<unsigned char>(c)) ? ' ' : c;
    std::vector<std::string> order{"RabbitVCS (rabbitvcs on $PATH)", "$TERMINAL"};
    for (const std::string& terminal : posix::TerminalCandidates())
        if (terminal != "lxterminal")
            order.push_back(terminal);
    order.insert(order.end(), {"(lxterminal cannot take a command whole and is passed over)",
                               "with neither, the command fails (exit status 1)", "standard error",
                               "$DISPLAY or $WAYLAND_DISPLAY", "shown in a window", "--direct"});
    std::size_t at = 0;
    for (const std::string& part : order) {
        const std::size_t found = usage.find(part, at);
        EXPECT_NE(found, std::string::npos) << "'" << part << "' is missing after offset " << at << ":\n" << usage;
        if (found != std::string::npos)
            at = found + part.size();
    }
    EXPECT_EQ(usage.find("my-term"), std::string::npos);
}

// Where no window can show a failure, standard error alone tells of it and the program ends at
// once: a display that cannot be opened (said so, as Qt gives up on it), Qt told to draw
// offscreen, where nobody could close the window, and --direct, which shows no window at all.
TEST_F(TKavrinSvnTest, FailsOnStandardErrorWhereNoWindowCanShowIt)
{
    const std::string none = "neither RabbitVCS (rabbitvcs) nor a terminal";
    const std::string closed = ":65533"; // no X server listens there
    ASSERT_FALSE(fs::exists("/tmp/.X11-unix/X65533"));
    const std::string unseen = "could not be shown in a window";
    struct TRow {
        TArgs Arguments;
        TEnvironment Display;
        int Status;
        std::string Message;
        bool Tried; // whether a window was tried
    };
    const TRow Rows[] = {
        {{"/command:update", "/path:" + FCopy2}, {{"DISPLAY", closed}}, 1, none, true},
        {{"/command:update", "/path:" + FCopy2}, {{"WAYLAND_DISPLAY", "kavrin-none"}}, 1, none, true},
        {{"/command:frobnicate", "/path:" + FCopy2}, {{"DISPLAY", closed}}, 2, "unknown command 'frobnicate'", true},
        {{"/command:update", "/path:" + FCopy2},
         {{"DISPLAY", closed}, {"QT_QPA_PLATFORM", "offscreen"}},
         1,
         none,
         false},
        {{"--direct", "/command:frobnicate", "/path:" + FCopy2}, {{"DISPLAY", closed}}, 2, "unknown command", false},
    };
    for (const TRow& row : Rows) {
        SCOPED_TRACE(row.Message + (row.Tried ? ", window tried" : ", no window"));
        TEnvironment changes = row.Display;
        changes.emplace("QT_QPA_PLATFORM", std::nullopt);
        changes.emplace("TERMINAL", std::nullopt);
        const TResult result = KavrinSvnWithoutRabbitVcs(row.Arguments, changes);
        EXPECT_EQ(result.Status, row.Status) << result.Err;
        EXPECT_EQ(result.Err.rfind("kavrin-svn: " + row.Message, 0), 0u) << result.Err;
        EXPECT_EQ(result.Err.find(unseen) != std::string::npos, row.Tried) << result.Err;
        EXPECT_EQ(result.Out, "");
    }
}

// Inside the terminal diff and log read through $PAGER, its words split at blanks (else
// less), and checkout asks for the repository URL; no URL checks nothing out.
TEST_F(TKavrinSvnTest, PagesAndAsksInTheTerminal)
{
    CommitFromCopy1();
    WriteText(FCopy1 + "/" + Quoted, "changed\n");
    const TArgs diff{"--in-terminal", "/command:diff", "/path:" + FCopy1 + "/" + Quoted};
    TResult result = RunProgram(FFolder, Program, diff, {{"PAGER", "cat -A"}});
    EXPECT_EQ(result.Status, 0) << result.Err;
    EXPECT_NE(result.Out.find("-second$\n+changed$\n"), std::string::npos) << result.Out;
    EXPECT_EQ(result.Out.find("Press Enter"), std::string::npos); // the pager was the look

    result = RunProgram(FFolder, Program, {"--in-terminal", "/command:log", "/path:" + FCopy1 + "/" + Quoted},
                        {{"PAGER", "no-such-pager"}});
    EXPECT_EQ(result.Status, 0) << result.Err;
    EXPECT_NE(result.Out.find("\nsecond\n"), std::string::npos) << result.Out;

    const std::string folder = FFolder.Path("fresh \"co\"");
    result = RunProgram(FFolder, Program, {"--in-terminal", "/command:checkout", "/path:" + folder}, {},
                        "  " + FUrl + "  \n\n");
    EXPECT_EQ(result.Status, 0) << result.Err;
    EXPECT_NE(result.Out.find("Repository URL: "), std::string::npos) << result.Out;
    EXPECT_EQ(ReadText(folder + "/" + Quoted), "second\n");

    const std::string none = FFolder.Path("none");
    result = RunProgram(FFolder, Program, {"--in-terminal", "/command:checkout", "/path:" + none}, {}, "\n\n");
    EXPECT_EQ(result.Status, 2);
    EXPECT_NE(result.Err.find("no repository URL given"), std::string::npos) << result.Err;
    EXPECT_FALSE(fs::exists(none));
}

} // namespace

#include "platform/posix/TFileSystem.h"

#include "FolderWatch.h"
#include "PosixTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using posix_test::ReadText;
using posix_test::WriteText;
namespace fs = std::filesystem;

class TFileSystemTest : public ::testing::Test {
protected:
    posix_test::TTempFolder FFolder;
    posix::TFileSystem FFiles;

    std::string Path(const std::string& aName) const { return FFolder.Path(aName); }

    // The names in the folder, to show that nothing was left behind.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(FFolder.Path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// Files and folders are told apart; links count as what they point to.
TEST_F(TFileSystemTest, TellsFilesFromFolders)
{
    WriteText(Path("file"), "x");
    fs::create_directory(Path("folder"));
    fs::create_symlink(Path("folder"), Path("link to folder"));
    fs::create_symlink(Path("file"), Path("link to file"));
    fs::create_symlink(Path("nowhere"), Path("dangling"));
    struct TRow {
        const char* Name;
        bool File;
        bool Folder;
    };
    constexpr TRow Rows[] = {{"file", true, false},          {"folder", false, true},      {"link to folder", false, true},
                             {"link to file", true, false},  {"dangling", false, false},   {"missing", false, false},
                             {"file/below", false, false}};
    for (const TRow& row : Rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(FFiles.FileExists(Path(row.Name)), row.File);
        EXPECT_EQ(FFiles.DirectoryExists(Path(row.Name)), row.Folder);
    }
    EXPECT_FALSE(FFiles.FileExists(""));
    EXPECT_FALSE(FFiles.DirectoryExists(""));
}

// One folder is created when its parent exists and the name is free; nothing else is made. A
// failure gives the system's reason alone.
TEST_F(TFileSystemTest, CreatesOneFolder)
{
    EXPECT_TRUE(FFiles.CreateDir(Path("R&D")));
    EXPECT_TRUE(fs::is_directory(Path("R&D")));
    const host::TFileResult again = FFiles.CreateDir(Path("R&D"));
    EXPECT_EQ(again.Code, host::ERROR_FILE_EXISTS);
    EXPECT_EQ(again.Text, "File exists");
    const host::TFileResult orphan = FFiles.CreateDir(Path("missing/child"));
    EXPECT_EQ(orphan.Code, ENOENT);
    EXPECT_EQ(orphan.Text, "No such file or directory");
    EXPECT_FALSE(fs::exists(Path("missing")));
    EXPECT_FALSE(FFiles.CreateDir(""));
}

// A copy carries content, permissions and modification time; replacing is allowed only when
// asked, and a copy never half-writes or leaves files behind.
TEST_F(TFileSystemTest, CopiesFiles)
{
    WriteText(Path("a.pas"), "unit a;");
    ::chmod(Path("a.pas").c_str(), 0750);
    const auto time = fs::file_time_type::clock::now() - std::chrono::hours(5);
    fs::last_write_time(Path("a.pas"), time);

    EXPECT_TRUE(FFiles.CopyFile(Path("a.pas"), Path("b.pas"), true));
    EXPECT_EQ(ReadText(Path("b.pas")), "unit a;");
    EXPECT_EQ(fs::status(Path("b.pas")).permissions(), fs::status(Path("a.pas")).permissions());
    EXPECT_EQ(fs::last_write_time(Path("b.pas")), time);

    WriteText(Path("a.pas"), "unit a2;");
    EXPECT_TRUE(FFiles.CopyFile(Path("a.pas"), Path("b.pas"), false));
    EXPECT_EQ(ReadText(Path("b.pas")), "unit a2;");

    fs::create_directory(Path("dir"));
    EXPECT_FALSE(FFiles.CopyFile(Path("a.pas"), Path("dir"), false)); // a folder is not replaced
    EXPECT_FALSE(FFiles.CopyFile(Path("dir"), Path("c.pas"), true));  // nor copied
    EXPECT_FALSE(FFiles.CopyFile(Path("missing"), Path("c.pas"), false));
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.pas", "b.pas", "dir"}));
}

// Without overwriting, a target that exists (made by someone else just before) fails the copy
// and is left untouched; a copy that fails midway removes the file it made, and only that.
TEST_F(TFileSystemTest, CopyWithoutOverwritingNeverTouchesAnExistingTarget)
{
    WriteText(Path("a.pas"), "new");
    WriteText(Path("b.pas"), "theirs");
    ::chmod(Path("b.pas").c_str(), 0600);
    EXPECT_FALSE(FFiles.CopyFile(Path("a.pas"), Path("b.pas"), true));
    EXPECT_EQ(ReadText(Path("b.pas")), "theirs");
    EXPECT_EQ(fs::status(Path("b.pas")).permissions(), fs::perms::owner_read | fs::perms::owner_write);

    const host::TFileResult exists = FFiles.CopyFile(Path("a.pas"), Path("b.pas"), true);
    EXPECT_EQ(exists.Code, host::ERROR_FILE_EXISTS) << "told apart from other failures";
    EXPECT_NE(exists.Text.find(Path("b.pas")), std::string::npos) << exists.Text;

    // Reading this process's memory from address 0 fails after the target was created.
    EXPECT_FALSE(FFiles.CopyFile("/proc/self/mem", Path("c.pas"), true));
    EXPECT_FALSE(FFiles.CopyFile("/proc/self/mem", Path("b.pas"), false));
    EXPECT_EQ(ReadText(Path("b.pas")), "theirs");
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.pas", "b.pas"}));
}

// Targets with the longest names the file system takes are copied in either mode, new or over
// an existing file: the file written beside the target has a name that fits as well.
TEST_F(TFileSystemTest, CopiesToTheLongestNames)
{
    WriteText(Path("a.pas"), "unit a;");
    std::string umlauts; // 255 bytes of two-byte characters and one more byte
    for (int i = 0; i < 127; ++i)
        umlauts += "\xC3\xA4";
    const std::string names[] = {std::string(251, 'n') + ".pas", umlauts + "x"};
    for (const std::string& name : names) {
        ASSERT_EQ(name.size(), 255u);
        for (bool failIfExists : {true, false}) {
            SCOPED_TRACE(name + (failIfExists ? " new" : " replaced"));
            const host::TFileResult result = FFiles.CopyFile(Path("a.pas"), Path(name), failIfExists);
            EXPECT_TRUE(result) << result.Text;
            EXPECT_EQ(ReadText(Path(name)), "unit a;");
            EXPECT_EQ(Names(), (std::vector<std::string>{"a.pas", name}));
        }
        fs::remove(Path(name));
    }
}

// A source cut short while it is copied fails the copy with the reason, naming the source, and
// nothing half-copied stays: the copy runs in a child process that is stopped as soon as it
// writes, the source is truncated, and the copy goes on.
TEST_F(TFileSystemTest, CopyOfASourceThatShrinksMidwayFails)
{
    constexpr off_t Size = off_t(1) << 30; // sparse: it takes no room on the disk
    const std::string source = Path("big.bin");
    fs::create_directory(Path("to"));
    const std::string target = Path("to/copy.bin");
    for (bool failIfExists : {true, false}) {
        SCOPED_TRACE(failIfExists ? "new target" : "replaced target");
        WriteText(source, "start");
        ASSERT_EQ(::truncate(source.c_str(), Size), 0);
        if (!failIfExists)
            WriteText(target, "theirs");
        posix_test::TFolderWatch watch(Path("to"), IN_MODIFY);
        int result[2];
        ASSERT_EQ(::pipe(result), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            const host::TFileResult copied = posix::TFileSystem().CopyFile(source, target, failIfExists);
            const std::string report = std::to_string(copied.Code) + " " + copied.Text;
            [[maybe_unused]] const ssize_t put = ::write(result[1], report.data(), report.size());
            ::_exit(0);
        }
        ::close(result[1]);
        const std::vector<posix_test::TFolderWatch::TEvent> writes = watch.Take(std::chrono::seconds(30));
        ::kill(child, SIGSTOP);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, WUNTRACED), child);
        ASSERT_TRUE(WIFSTOPPED(status)) << "the copy ended before it could be stopped";
        ASSERT_FALSE(writes.empty());
        const std::string written = Path("to/" + writes.front().Name);
        ASSERT_LT(fs::file_size(written), static_cast<std::uintmax_t>(Size / 2)) << "stopped too late";
        ASSERT_EQ(::truncate(source.c_str(), 4096), 0);
        ::kill(child, SIGCONT);
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        char buffer[4096];
        const ssize_t got = ::read(result[0], buffer, sizeof buffer);
        ::close(result[0]);
        const std::string report(buffer, got > 0 ? static_cast<std::size_t>(got) : 0);
        EXPECT_NE(report.substr(0, 2), "0 ") << report;
        EXPECT_NE(report.find(source), std::string::npos) << report;
        EXPECT_NE(report.find("shrank"), std::string::npos) << report;
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(Path("to")))
            left.push_back(entry.path().filename().string());
        EXPECT_EQ(left, failIfExists ? std::vector<std::string>{} : std::vector<std::string>{"copy.bin"});
        if (!failIfExists) {
            EXPECT_TRUE(ReadText(target) == "theirs") << fs::file_size(target) << " bytes";
        }
        fs::remove(target);
    }
}

// An entry directly inside a folder is found with its attributes: hidden by a leading dot,
// read-only when the owner may not write, system when it is neither file nor folder.
TEST_F(TFileSystemTest, FindsEntriesWithAttributes)
{
    fs::create_directory(Path(".svn"));
    WriteText(Path("_svn"), "");
    WriteText(Path("locked.pas"), "");
    ::chmod(Path("locked.pas").c_str(), 0444);
    ::mkfifo(Path("pipe").c_str(), 0644);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = Path(".sock");
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    fs::create_symlink(Path("nowhere"), Path("dangling"));

    struct TRow {
        const char* Name;
        bool Found;
        host::TEntryAttributes Attributes; // directory, hidden, read-only, system
    };
    const TRow Rows[] = {
        {".svn", true, {true, true, false, false}},     {"_svn", true, {false, false, false, false}},
        {"locked.pas", true, {false, false, true, false}}, {"pipe", true, {false, false, false, true}},
        {".sock", true, {false, true, false, true}},      {"dangling", true, {false, false, false, false}},
        {"missing", false, {}},                           {"", false, {}},
        {".", false, {}},                                 {"..", false, {}},
        {".svn/entries", false, {}},
    };
    for (const TRow& row : Rows) {
        SCOPED_TRACE(row.Name);
        const auto entry = FFiles.FindEntry(FFolder.Path(), row.Name);
        ASSERT_EQ(entry.has_value(), row.Found);
        if (!entry)
            continue;
        EXPECT_EQ(entry->IsDirectory, row.Attributes.IsDirectory);
        EXPECT_EQ(entry->Hidden, row.Attributes.Hidden);
        EXPECT_EQ(entry->ReadOnly, row.Attributes.ReadOnly);
        EXPECT_EQ(entry->System, row.Attributes.System);
    }
    EXPECT_TRUE(FFiles.FindEntry(FFolder.Path() + "/", ".svn"));
    ::close(sock);
}

} // namespace

// A failure says why, in the system's words, with the file's name: a missing source, a target
// folder that is not there, and a pipe as the source, which fails at once instead of waiting in
// the open call for a writer.
TEST_F(TFileSystemTest, CopyFailuresTellTheirReason)
{
    WriteText(Path("a.pas"), "x");
    ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
    struct Row {
        std::string Source;
        std::string Target;
        int Code;
    };
    const Row rows[] = {
        {Path("missing.pas"), Path("c.pas"), ENOENT},
        {Path("a.pas"), Path("no/such/folder/c.pas"), ENOENT},
        {Path("pipe"), Path("c.pas"), EINVAL},
    };
    for (const Row& row : rows) {
        for (bool failIfExists : {true, false}) {
            const host::TFileResult result = FFiles.CopyFile(row.Source, row.Target, failIfExists);
            EXPECT_EQ(result.Code, row.Code) << row.Source << " " << result.Text;
            EXPECT_FALSE(result.Text.empty());
        }
    }
    EXPECT_FALSE(fs::exists(Path("c.pas")));
}

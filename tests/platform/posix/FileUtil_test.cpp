#include "platform/posix/FileUtil.h"

#include "BoundedChild.h"
#include "PosixTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using posix_test::ReadText;
using posix_test::WriteText;
namespace fs = std::filesystem;

constexpr off_t Limit = off_t(64) << 20; // the most a registry file may hold

// Only a regular file of at most 64 MB is read; anything else is refused at once, before a byte
// is read or the open waits for a writer, with the file's name and the reason. A missing file is
// none, and a file at the limit is read whole.
TEST(FileUtil, ReadsOnlyRegularFilesUpToTheLimit)
{
    const posix_test::TTempFolder folder;
    ASSERT_EQ(::mkfifo(folder.Path("pipe").c_str(), 0600), 0);
    WriteText(folder.Path("over"), "");
    ASSERT_EQ(::truncate(folder.Path("over").c_str(), Limit + 1), 0);
    WriteText(folder.Path("at"), "x");
    ASSERT_EQ(::truncate(folder.Path("at").c_str(), Limit), 0);
    struct TRow {
        std::string Path;
        const char* Reason;
    };
    const TRow Rows[] = {
        {"/dev/zero", "a character device, not a regular file"},
        {folder.Path("pipe"), "a FIFO, not a regular file"},
        {folder.Path(), "a folder, not a regular file"},
        {folder.Path("over"), "larger than 64 MB"},
    };
    for (const TRow& row : Rows) {
        SCOPED_TRACE(row.Path);
        const posix_test::TBoundedOutcome outcome = posix_test::RunBounded([&] { posix::ReadWholeFile(row.Path); });
        ASSERT_TRUE(outcome.Ended) << "the read did not end";
        EXPECT_NE(outcome.Thrown.find(row.Path), std::string::npos) << outcome.Thrown;
        EXPECT_NE(outcome.Thrown.find(row.Reason), std::string::npos) << outcome.Thrown;
        EXPECT_LT(outcome.Seconds, 2.0);
    }
    EXPECT_EQ(posix::ReadWholeFile(folder.Path("at"))->size(), static_cast<std::size_t>(Limit));
    EXPECT_FALSE(posix::ReadWholeFile(folder.Path("missing")));
}

// A replace through a symbolic link (a chain of them, relative and absolute) writes the file the
// links lead to, keeping its permissions; the links stay links, and nothing is left beside either.
TEST(FileUtil, ReplacesThroughSymbolicLinks)
{
    const posix_test::TTempFolder folder;
    fs::create_directories(folder.Path("real"));
    fs::create_directories(folder.Path("links"));
    const std::string file = folder.Path("real/settings.reg");
    WriteText(file, "old");
    ::chmod(file.c_str(), 0640);
    fs::create_symlink(file, folder.Path("real/middle.reg"));
    fs::create_symlink("../real/middle.reg", folder.Path("links/settings.reg"));

    posix::ReplaceFileAtomically(folder.Path("links/settings.reg"), "new");
    EXPECT_EQ(ReadText(file), "new");
    EXPECT_TRUE(fs::is_symlink(folder.Path("links/settings.reg")));
    EXPECT_EQ(fs::read_symlink(folder.Path("links/settings.reg")), "../real/middle.reg");
    EXPECT_TRUE(fs::is_symlink(folder.Path("real/middle.reg")));
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path("links")), fs::directory_iterator()), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path("real")), fs::directory_iterator()), 2);

    // A link that leads nowhere yet: the file is made where it points.
    fs::create_symlink("made.reg", folder.Path("real/dangling.reg"));
    posix::ReplaceFileAtomically(folder.Path("real/dangling.reg"), "made");
    EXPECT_TRUE(fs::is_symlink(folder.Path("real/dangling.reg")));
    EXPECT_EQ(ReadText(folder.Path("real/made.reg")), "made");
}

// Files with names as long as the file system takes (the export of filters to such a name) are
// replaced: the temporary file beside them gets a name that fits, and a stale one is found again.
TEST(FileUtil, ReplacesFilesWithTheLongestNames)
{
    const posix_test::TTempFolder folder;
    for (std::size_t length : {240u, 255u}) {
        SCOPED_TRACE(length);
        const std::string file = folder.Path(std::string(length - 4, 'f') + ".reg");
        posix::ReplaceFileAtomically(file, "first");
        posix::ReplaceFileAtomically(file, "second");
        EXPECT_EQ(ReadText(file), "second");
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
        // A save killed midway leaves its file; the next save's clean-up knows it by its name.
        const pid_t child = ::fork();
        if (child == 0) {
            try {
                posix::CreateTempBeside(file, 0600);
            } catch (...) {
                ::_exit(1);
            }
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 2);
        posix::RemoveStaleTempsBeside(file);
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
        fs::remove(file);
    }
}

// Whether a process or thread waits on an flock of the file with inode aInode (/proc/locks lists
// each waiter as "N: -> FLOCK ... MAJOR:MINOR:INODE ...").
bool SomeoneWaitsOn(ino_t aInode)
{
    std::ifstream locks("/proc/locks");
    const std::string mark = ":" + std::to_string(aInode) + " ";
    for (std::string line; std::getline(locks, line);)
        if (line.find("-> FLOCK") != std::string::npos && line.find(mark) != std::string::npos)
            return true;
    return false;
}

// A holder that removes the lock's file (a hive's last removal takes its lock file along) does
// not let two holders coexist: the one that waited on the removed file takes the lock of the file
// at the path now, after the newcomer that made that file has let go.
TEST(FileUtil, ALockWhoseFileWasRemovedIsTakenAnew)
{
    using namespace std::chrono_literals;
    const posix_test::TTempFolder folder;
    const std::string path = folder.Path("hive.reg.lock");
    std::optional<posix::TFileLock> holder(std::in_place, path);
    struct stat first {};
    ASSERT_EQ(::stat(path.c_str(), &first), 0);
    std::atomic<bool> waiterHolds{false};
    std::thread waiter([&] {
        const posix::TFileLock lock(path);
        waiterHolds = true;
    });
    for (int i = 0; i < 500 && !SomeoneWaitsOn(first.st_ino); ++i)
        std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(SomeoneWaitsOn(first.st_ino)) << "the waiter never waited";

    holder->RemoveFile();
    EXPECT_FALSE(fs::exists(path));
    std::optional<posix::TFileLock> newcomer(std::in_place, path);
    holder.reset();
    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(waiterHolds) << "the waiter holds the removed file's lock beside the newcomer";
    newcomer.reset();
    waiter.join();
    EXPECT_TRUE(waiterHolds);
}

} // namespace

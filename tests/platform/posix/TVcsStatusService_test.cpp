// Version-control statuses of items in real working copies: Subversion ones made with svnadmin
// and svn checkout, Git ones with git init and commits, read through the status service as the
// tree asks for them (the first answer pending, the reading's answer delivered on this thread).
#include "PosixTestSupport.h"
#include "platform/posix/GitStatusReader.h"
#include "platform/posix/Spawn.h"
#include "platform/posix/TVcsStatusService.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using host::TItemStatus;
using posix_test::TTempFolder;
using posix_test::WriteText;

class TVcsStatusTest : public ::testing::Test {
protected:
    TTempFolder FFolder;

    // Runs a program found on PATH that must succeed (unless told it fails), in aDirectory when
    // given.
    void Run(const std::string& aName, std::vector<std::string> aArguments, const std::string& aDirectory = {},
             bool aFails = false)
    {
        const std::string program = posix::FindInPath(aName);
        ASSERT_FALSE(program.empty()) << aName << " is missing: scripts/setup installs it";
        if (!aDirectory.empty()) {
            if (aName == "git")
                aArguments.insert(aArguments.begin(), {"-C", aDirectory});
            else
                FAIL() << "only git runs in a folder";
        }
        const posix_test::TProgramResult result = posix_test::RunAndWait(
            FFolder, program, aArguments,
            {{"GIT_AUTHOR_NAME", "Test"}, {"GIT_AUTHOR_EMAIL", "test@example.org"}, {"GIT_COMMITTER_NAME", "Test"},
             {"GIT_COMMITTER_EMAIL", "test@example.org"}, {"GIT_CONFIG_NOSYSTEM", "1"}, {"LC_ALL", "C.UTF-8"}});
        ASSERT_EQ(result.Status != 0, aFails) << aName << " " << (aArguments.empty() ? "" : aArguments.front()) << ": " << result.Err;
    }

    // A fresh repository and a working copy of it at aCopy.
    std::string SvnCheckout(const std::string& aName, const std::string& aCopy)
    {
        const std::string repository = FFolder.Path("repo-" + aName);
        Run("svnadmin", {"create", repository});
        Run("svn", {"checkout", "-q", "file://" + repository, aCopy});
        return "file://" + repository;
    }

    void GitInit(const std::string& aFolder)
    {
        Run("git", {"init", "-q", "-b", "main", aFolder});
    }
    void GitCommitAll(const std::string& aFolder, const std::string& aMessage = "commit")
    {
        Run("git", {"add", "-A"}, aFolder);
        Run("git", {"commit", "-q", "-m", aMessage}, aFolder);
    }

    // The status once no reading of its working copy is pending any more (delivered here).
    static host::TItemStatusInfo Settled(posix::TVcsStatusService& aService, const std::string& aPath, bool aIsFolder)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        host::TItemStatusInfo info = aService.Status(aPath, aIsFolder);
        while (info.Pending && std::chrono::steady_clock::now() < deadline) {
            aService.Wait(std::chrono::milliseconds(50));
            aService.Deliver();
            info = aService.Status(aPath, aIsFolder);
        }
        return info;
    }

    struct TCase {
        const char* Path; // under the working copy
        bool IsFolder;
        TItemStatus Expected;
    };
    static void ExpectTable(posix::TVcsStatusService& aService, const std::string& aTop, const std::vector<TCase>& aCases)
    {
        for (const TCase& c : aCases) {
            const std::string path = std::string(c.Path).empty() ? aTop : aTop + "/" + c.Path;
            const host::TItemStatusInfo info = Settled(aService, path, c.IsFolder);
            EXPECT_FALSE(info.Pending) << path;
            EXPECT_EQ(host::ItemStatusWord(info.Status), host::ItemStatusWord(c.Expected)) << path;
        }
    }
};

class TRecordingListener : public host::IItemStatusListener {
public:
    void ItemStatusChanged(const std::string& aFolder) override { Folders.push_back(aFolder); }
    std::vector<std::string> Folders;
};

TEST_F(TVcsStatusTest, SubversionWorkingCopyAnswersEveryStatusWord)
{
    // Each word for an item, folders holding a change shown modified, nested working copies
    // (one inside an ignored folder) answering for their own items, and nothing in a broken one.
    const std::string wc = FFolder.Path("wc");
    const std::string url = SvnCheckout("main", wc);
    for (const char* name : {"normal.pas", "modified.pas", "deleted.pas", "missing.pas", "conflicted.pas",
                             "clean/unit.pas", "holds/deep/changed.pas", "with space*star.pas", "Ünïcødé.pas"}) {
        fs::create_directories(fs::path(wc + "/" + name).parent_path());
        WriteText(wc + "/" + name, "first\n");
    }
    fs::create_directory(wc + "/out");
    Run("svn", {"add", "-q", "--depth", "infinity", "--force", "--", wc});
    Run("svn", {"propset", "-q", "svn:ignore", "*.dcu\nout\n", wc});
    Run("svn", {"remove", "-q", "--keep-local", "--", wc + "/out"});
    Run("svn", {"commit", "-q", "-m", "first", "--", wc});
    // A change from another working copy that the first one's own change conflicts with.
    const std::string other = FFolder.Path("other");
    Run("svn", {"checkout", "-q", url, other});
    WriteText(other + "/conflicted.pas", "theirs\n");
    Run("svn", {"commit", "-q", "-m", "theirs", "--", other});
    WriteText(wc + "/conflicted.pas", "mine\n");
    Run("svn", {"update", "-q", "--accept", "postpone", "--", wc});

    WriteText(wc + "/modified.pas", "changed\n");
    WriteText(wc + "/holds/deep/changed.pas", "changed\n");
    WriteText(wc + "/with space*star.pas", "changed\n");
    WriteText(wc + "/Ünïcødé.pas", "changed\n");
    WriteText(wc + "/added.pas", "new\n");
    Run("svn", {"add", "-q", "--", wc + "/added.pas"});
    Run("svn", {"remove", "-q", "--keep-local", "--", wc + "/deleted.pas"});
    fs::remove(wc + "/missing.pas");
    WriteText(wc + "/unversioned.pas", "new\n");
    fs::create_directories(wc + "/new/inside");
    WriteText(wc + "/new/inside/unit.pas", "new\n");
    WriteText(wc + "/unit.dcu", "binary\n");
    fs::create_directories(wc + "/out/bin");
    WriteText(wc + "/out/bin/program", "binary\n");
    SvnCheckout("nested", wc + "/nested");
    WriteText(wc + "/nested/inner.pas", "new\n");
    SvnCheckout("inignored", wc + "/out/inner");
    fs::create_directories(wc + "/broken/.svn");
    WriteText(wc + "/broken/.svn/wc.db", "not a database");
    WriteText(wc + "/broken/unit.pas", "text\n");

    posix::TVcsStatusService service;
    ExpectTable(service, wc,
                {
                    {"", true, TItemStatus::Modified},
                    {"normal.pas", false, TItemStatus::Normal},
                    {"modified.pas", false, TItemStatus::Modified},
                    {"added.pas", false, TItemStatus::Added},
                    {"deleted.pas", false, TItemStatus::Deleted},
                    {"missing.pas", false, TItemStatus::Missing},
                    {"conflicted.pas", false, TItemStatus::Conflicted},
                    {"unversioned.pas", false, TItemStatus::Unversioned},
                    {"unit.dcu", false, TItemStatus::Ignored},
                    {"with space*star.pas", false, TItemStatus::Modified},
                    {"Ünïcødé.pas", false, TItemStatus::Modified},
                    {"clean", true, TItemStatus::Normal},
                    {"clean/unit.pas", false, TItemStatus::Normal},
                    {"holds", true, TItemStatus::Modified},
                    {"holds/deep", true, TItemStatus::Modified},
                    {"new", true, TItemStatus::Unversioned},
                    {"new/inside/unit.pas", false, TItemStatus::Unversioned},
                    {"out", true, TItemStatus::Ignored},
                    {"out/bin/program", false, TItemStatus::Ignored},
                    {"out/inner", true, TItemStatus::Normal},
                    {"nested", true, TItemStatus::Normal},
                    {"nested/inner.pas", false, TItemStatus::Unversioned},
                    {".svn", true, TItemStatus::None},
                    {".svn/wc.db", false, TItemStatus::None},
                    // Subversion takes a folder whose `.svn` it cannot read for a folder of the
                    // working copy above it; with none above, nothing is marked.
                    {"broken", true, TItemStatus::Unversioned},
                    {"broken/unit.pas", false, TItemStatus::Unversioned},
                });
    fs::create_directories(FFolder.Path("broken/.svn"));
    WriteText(FFolder.Path("broken/.svn/wc.db"), "not a database");
    WriteText(FFolder.Path("broken/unit.pas"), "text\n");
    EXPECT_EQ(Settled(service, FFolder.Path("broken/unit.pas"), false), host::TItemStatusInfo{});
    EXPECT_EQ(Settled(service, FFolder.Path("outside.pas"), false), host::TItemStatusInfo{});
}

TEST_F(TVcsStatusTest, GitWorkTreeAnswersEveryStatusWord)
{
    // The same words for Git, with a submodule and a linked worktree (whose `.git` is a file
    // pointing elsewhere) answering for their own items.
    const std::string repo = FFolder.Path("repo");
    GitInit(repo);
    for (const char* name : {"normal.pas", "modified.pas", "deleted.pas", "missing.pas", "conflicted.pas",
                             "clean/unit.pas", "holds/deep/changed.pas", "with space*star.pas"})
    {
        fs::create_directories(fs::path(repo + "/" + name).parent_path());
        WriteText(repo + "/" + name, "first\n");
    }
    WriteText(repo + "/.gitignore", "*.dcu\nout/\n");
    GitCommitAll(repo);
    // A conflict: the same line changed on two branches, then merged.
    Run("git", {"checkout", "-q", "-b", "theirs"}, repo);
    WriteText(repo + "/conflicted.pas", "theirs\n");
    GitCommitAll(repo, "theirs");
    Run("git", {"checkout", "-q", "main"}, repo);
    WriteText(repo + "/conflicted.pas", "mine\n");
    GitCommitAll(repo, "mine");
    Run("git", {"merge", "-q", "theirs"}, repo, true);
    // A submodule from a repository of its own, changed inside.
    const std::string library = FFolder.Path("library");
    GitInit(library);
    WriteText(library + "/lib.pas", "first\n");
    GitCommitAll(library);
    Run("git", {"-c", "protocol.file.allow=always", "submodule", "add", "-q", library, "lib"}, repo);
    WriteText(repo + "/lib/lib.pas", "changed\n");

    WriteText(repo + "/modified.pas", "changed\n");
    WriteText(repo + "/holds/deep/changed.pas", "changed\n");
    WriteText(repo + "/with space*star.pas", "changed\n");
    WriteText(repo + "/added.pas", "new\n");
    WriteText(repo + "/gone.pas", "new\n");
    Run("git", {"add", "added.pas", "gone.pas"}, repo);
    fs::remove(repo + "/gone.pas"); // known to the index alone
    Run("git", {"rm", "-q", "--cached", "deleted.pas"}, repo);
    fs::remove(repo + "/missing.pas");
    WriteText(repo + "/unversioned.pas", "new\n");
    fs::create_directories(repo + "/new/inside");
    WriteText(repo + "/new/inside/unit.pas", "new\n");
    fs::create_directories(repo + "/empty");
    WriteText(repo + "/unit.dcu", "binary\n");
    fs::create_directories(repo + "/out/bin");
    WriteText(repo + "/out/bin/program", "binary\n");
    // A work tree of its own inside the ignored folder.
    GitInit(repo + "/out/inner");
    WriteText(repo + "/out/inner/inner.pas", "new\n");

    const std::vector<TCase> cases = {
                    {"", true, TItemStatus::Modified},
                    {"normal.pas", false, TItemStatus::Normal},
                    {"modified.pas", false, TItemStatus::Modified},
                    {"added.pas", false, TItemStatus::Added},
                    {"deleted.pas", false, TItemStatus::Deleted},
                    {"missing.pas", false, TItemStatus::Missing},
                    {"gone.pas", false, TItemStatus::Missing},
                    {"conflicted.pas", false, TItemStatus::Conflicted},
                    {"unversioned.pas", false, TItemStatus::Unversioned},
                    {"unit.dcu", false, TItemStatus::Ignored},
                    {"with space*star.pas", false, TItemStatus::Modified},
                    {"clean", true, TItemStatus::Normal},
                    {"holds", true, TItemStatus::Modified},
                    {"holds/deep/changed.pas", false, TItemStatus::Modified},
                    {"new", true, TItemStatus::Unversioned},
                    {"new/inside/unit.pas", false, TItemStatus::Unversioned},
                    {"empty", true, TItemStatus::Unversioned},
                    {"out", true, TItemStatus::Ignored},
                    {"out/bin/program", false, TItemStatus::Ignored},
                    {"out/inner/inner.pas", false, TItemStatus::Unversioned},
                    {"lib", true, TItemStatus::Modified},
                    {"lib/lib.pas", false, TItemStatus::Modified},
                    {".git", true, TItemStatus::None},
                    {".git/index", false, TItemStatus::None},
    };
    posix::TVcsStatusService service;
    ExpectTable(service, repo, cases);
    // Read in parts side by side, as a large work tree is, the answers are the same as in one run.
    const posix::TGitReading whole = posix::ReadGitStatus(repo, SIZE_MAX);
    const posix::TGitReading split = posix::ReadGitStatus(repo, 0);
    ASSERT_FALSE(split.Table.Failed()) << split.Table.Error();
    for (const TCase& c : cases) {
        const std::string path = std::string(c.Path).empty() ? repo : repo + "/" + c.Path;
        EXPECT_EQ(host::ItemStatusWord(split.Table.OfPath(path, c.IsFolder)),
                  host::ItemStatusWord(whole.Table.OfPath(path, c.IsFolder)))
            << "in parts: " << path;
    }

    const std::string worktree = FFolder.Path("worktree");
    Run("git", {"worktree", "add", "-q", "-b", "side", worktree, "HEAD~1"}, repo);
    ASSERT_TRUE(fs::is_regular_file(worktree + "/.git"));
    WriteText(worktree + "/modified.pas", "changed there\n");
    ExpectTable(service, worktree,
                {
                    {"normal.pas", false, TItemStatus::Normal},
                    {"modified.pas", false, TItemStatus::Modified},
                    {"", true, TItemStatus::Modified},
                });
}

TEST_F(TVcsStatusTest, ReadingIsPendingUntilDeliveredAndListenersAreTold)
{
    // The first question answers at once, pending; the reading reaches the listeners when the
    // loop delivers it, and a listener that has gone is not told.
    const std::string repo = FFolder.Path("repo");
    GitInit(repo);
    WriteText(repo + "/unit.pas", "first\n");
    GitCommitAll(repo);
    posix::TVcsStatusService service;
    TRecordingListener stays, goes;
    service.AddListener(&stays);
    service.AddListener(&goes);
    service.RemoveListener(&goes);
    EXPECT_EQ(service.Status(repo + "/unit.pas", false), (host::TItemStatusInfo{TItemStatus::None, true}));
    EXPECT_TRUE(stays.Folders.empty()) << "nothing is told before the loop delivers";
    EXPECT_EQ(Settled(service, repo + "/unit.pas", false), (host::TItemStatusInfo{TItemStatus::Normal, false}));
    EXPECT_EQ(stays.Folders, std::vector<std::string>{repo});
    EXPECT_TRUE(goes.Folders.empty());
    // The reading itself changes nothing it watches: no second reading follows.
    EXPECT_FALSE(service.Wait(std::chrono::milliseconds(300)));
    service.RemoveListener(&stays);
}

TEST_F(TVcsStatusTest, ChangesInTheWorkingCopyHaveItReadAgain)
{
    // A file written in a folder of the working copy, and a commit by the version-control
    // program (its admin files), each make the statuses pending at once and read again.
    const std::string wc = FFolder.Path("wc");
    SvnCheckout("main", wc);
    fs::create_directories(wc + "/src");
    WriteText(wc + "/src/unit.pas", "first\n");
    Run("svn", {"add", "-q", "--", wc + "/src"});
    Run("svn", {"commit", "-q", "-m", "first", "--", wc});
    posix::TVcsStatusService service;
    ASSERT_EQ(Settled(service, wc + "/src/unit.pas", false).Status, TItemStatus::Normal);

    WriteText(wc + "/src/unit.pas", "changed\n");
    service.Deliver();
    EXPECT_TRUE(service.Status(wc + "/src/unit.pas", false).Pending);
    EXPECT_EQ(Settled(service, wc + "/src/unit.pas", false).Status, TItemStatus::Modified);
    EXPECT_EQ(Settled(service, wc, true).Status, TItemStatus::Modified);

    Run("svn", {"commit", "-q", "-m", "second", "--", wc});
    service.Deliver();
    EXPECT_EQ(Settled(service, wc + "/src/unit.pas", false).Status, TItemStatus::Normal);
    EXPECT_EQ(Settled(service, wc, true).Status, TItemStatus::Normal);

    // A folder made after the first reading is watched as well.
    fs::create_directories(wc + "/later");
    service.Deliver();
    EXPECT_EQ(Settled(service, wc + "/later", true).Status, TItemStatus::Unversioned);
    Run("svn", {"add", "-q", "--", wc + "/later"});
    Run("svn", {"commit", "-q", "-m", "later", "--", wc});
    service.Deliver();
    ASSERT_EQ(Settled(service, wc + "/later", true).Status, TItemStatus::Normal);
    WriteText(wc + "/later/new.pas", "new\n");
    service.Deliver();
    EXPECT_EQ(Settled(service, wc + "/later/new.pas", false).Status, TItemStatus::Unversioned);
}

TEST_F(TVcsStatusTest, RefreshFindsAWorkingCopyMadeSinceTheLastQuestion)
{
    // A folder asked about before it became a work tree answers None until it is refreshed.
    const std::string folder = FFolder.Path("later");
    fs::create_directories(folder);
    WriteText(folder + "/unit.pas", "first\n");
    posix::TVcsStatusService service;
    EXPECT_EQ(Settled(service, folder + "/unit.pas", false).Status, TItemStatus::None);
    GitInit(folder);
    service.Refresh(folder);
    EXPECT_EQ(Settled(service, folder + "/unit.pas", false).Status, TItemStatus::Unversioned);
}

} // namespace

#include "platform/posix/TVcsStatusWorker.h"

#include "platform/posix/GitStatusReader.h"
#include "platform/posix/SvnStatusReader.h"

#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <utility>

namespace posix {

namespace {

// How much nicer than the process's other threads readings run.
constexpr int ReadingNiceness = 10;

// Working copies with more folders than this are watched at their admin files only: the
// kernel's watches are a limited resource shared with every other program of the user.
constexpr std::size_t MaxWatchedFolders = 4096;

bool Exists(const std::string& aPath)
{
    struct stat info {};
    return ::lstat(aPath.c_str(), &info) == 0;
}

// The folders under aRoot whose entries can change a status: every folder but the admin
// folders, the folders another working copy holds, and those the reading found unversioned or
// ignored as a whole (their entries are as they are). Symbolic links are not followed.
void ListFolders(const std::string& aRoot, const TVcsStatusTable& aTable, std::vector<std::string>& aFolders)
{
    std::vector<std::string> pending{aRoot};
    while (!pending.empty() && aFolders.size() < MaxWatchedFolders) {
        std::string folder = std::move(pending.back());
        pending.pop_back();
        DIR* dir = ::opendir(folder.c_str());
        if (!dir)
            continue;
        while (const dirent* entry = ::readdir(dir)) {
            const std::string_view name(entry->d_name);
            if (name == "." || name == ".." || name == ".git" || name == ".svn")
                continue;
            bool isDir = entry->d_type == DT_DIR;
            std::string path = folder + "/" + std::string(name);
            if (entry->d_type == DT_UNKNOWN) {
                struct stat info {};
                isDir = ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
            }
            if (!isDir)
                continue;
            const std::string_view relative = std::string_view(path).substr(aRoot.size() + 1);
            if (aTable.IsOpaqueFolder(relative) || Exists(path + "/.git") || Exists(path + "/.svn"))
                continue;
            pending.push_back(std::move(path));
        }
        ::closedir(dir);
        aFolders.push_back(std::move(folder));
    }
}

} // namespace

TVcsStatusWorker::TVcsStatusWorker(int aWakeHandle) : FWakeHandle(aWakeHandle) {}

TVcsStatusWorker::~TVcsStatusWorker()
{
    {
        const std::lock_guard lock(FLock);
        FStopping = true;
    }
    FWake.notify_all();
    if (FThread.joinable())
        FThread.join();
}

void TVcsStatusWorker::Post(TVcsJob aJob)
{
    {
        const std::lock_guard lock(FLock);
        const auto waiting = std::find_if(FJobs.begin(), FJobs.end(), [&](const TVcsJob& aOther) { return aOther.Root == aJob.Root; });
        if (waiting != FJobs.end()) {
            waiting->Generation = std::max(waiting->Generation, aJob.Generation);
            waiting->NotBefore = std::min(waiting->NotBefore, aJob.NotBefore);
            waiting->ListFolders = waiting->ListFolders || aJob.ListFolders;
        } else {
            FJobs.push_back(std::move(aJob));
        }
        if (!FThread.joinable())
            FThread = std::thread([this] { Run(); });
    }
    FWake.notify_all();
}

std::vector<TVcsResult> TVcsStatusWorker::Take()
{
    const std::lock_guard lock(FLock);
    return std::exchange(FResults, {});
}

void TVcsStatusWorker::Run()
{
    // Below the host's loop: the readings (and the threads a large Git work tree is read with,
    // which take this thread's priority) give way to the thread that paints, so that a tree opened
    // in a working copy paints as soon as one outside. Linux gives each thread its own nice value.
    const auto self = static_cast<id_t>(::gettid());
    errno = 0;
    const int nice = ::getpriority(PRIO_PROCESS, self);
    if (errno == 0)
        ::setpriority(PRIO_PROCESS, self, std::min(19, nice + ReadingNiceness));
    const std::function<bool()> cancelled = [this] {
        const std::lock_guard lock(FLock);
        return FStopping;
    };
    std::unique_lock lock(FLock);
    for (;;) {
        if (FStopping)
            return;
        if (FJobs.empty()) {
            FWake.wait(lock);
            continue;
        }
        // The job due first; one that is not due yet is waited for, or for a new job.
        const auto due = std::min_element(FJobs.begin(), FJobs.end(),
                                          [](const TVcsJob& a, const TVcsJob& b) { return a.NotBefore < b.NotBefore; });
        if (due->NotBefore > std::chrono::steady_clock::now()) {
            FWake.wait_until(lock, due->NotBefore);
            continue;
        }
        const TVcsJob job = std::move(*due);
        FJobs.erase(due);
        lock.unlock();
        TVcsResult result = Read(job, cancelled);
        lock.lock();
        FResults.push_back(std::move(result));
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(FWakeHandle, &one, sizeof one);
    }
}

TVcsResult TVcsStatusWorker::Read(const TVcsJob& aJob, const std::function<bool()>& aCancelled)
{
    TVcsResult result;
    result.Root = aJob.Root;
    result.Generation = aJob.Generation;
    std::shared_ptr<TVcsStatusTable> table;
    if (aJob.Kind == TVcsKind::Subversion) {
        table = std::make_shared<TVcsStatusTable>(ReadSvnStatus(aJob.Root, aCancelled));
        result.AdminFolders.push_back(aJob.Root + "/.svn");
    } else {
        TGitReading reading = ReadGitStatus(aJob.Root);
        table = std::make_shared<TVcsStatusTable>(std::move(reading.Table));
        result.AdminFolders = std::move(reading.AdminFolders);
    }
    if (aJob.ListFolders && !table->Failed()) {
        result.Listed = true;
        ListFolders(aJob.Root, *table, result.Folders);
    }
    result.Table = std::move(table);
    return result;
}

} // namespace posix

#pragma once
// The thread that reads working copies' statuses, so that the host's loop never waits on a
// working copy. The loop posts jobs (a working copy to read, not before a given time, so that a
// burst of changes makes one reading); the worker reads one at a time, posts each result to a
// small queue and makes a wake-up handle readable, on which the loop takes the results. It starts
// with the first job and ends with the object, a reading under way cancelled where it can be.
#include "platform/posix/TVcsStatusTable.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace posix {

enum class TVcsKind : std::uint8_t { Subversion, Git };

struct TVcsJob {
    std::string Root;
    TVcsKind Kind = TVcsKind::Git;
    std::uint64_t Generation = 0; // the loop's count of the asking, returned with the result
    std::chrono::steady_clock::time_point NotBefore{};
    bool ListFolders = false; // also list the folders worth watching (the first reading)
};

struct TVcsResult {
    std::string Root;
    std::uint64_t Generation = 0;
    std::shared_ptr<const TVcsStatusTable> Table;
    // With ListFolders: the working copy's folders whose entries can change a status (neither
    // unversioned nor ignored, nor another working copy's), and its own admin folders.
    bool Listed = false;
    std::vector<std::string> Folders;
    std::vector<std::string> AdminFolders;
};

class TVcsStatusWorker {
public:
    // aWakeHandle: an eventfd the worker adds one to whenever it posts a result.
    explicit TVcsStatusWorker(int aWakeHandle);
    ~TVcsStatusWorker();
    TVcsStatusWorker(const TVcsStatusWorker&) = delete;
    TVcsStatusWorker& operator=(const TVcsStatusWorker&) = delete;

    // A job for a working copy already waiting is merged into it: the newer generation, the
    // earlier time, the folders if either asks.
    void Post(TVcsJob aJob);
    // The results posted since the last call, oldest first.
    std::vector<TVcsResult> Take();

private:
    void Run();
    static TVcsResult Read(const TVcsJob& aJob, const std::function<bool()>& aCancelled);

    int FWakeHandle;
    std::mutex FLock;
    std::condition_variable FWake;
    std::deque<TVcsJob> FJobs;
    std::vector<TVcsResult> FResults;
    bool FStopping = false;
    std::thread FThread;
};

} // namespace posix

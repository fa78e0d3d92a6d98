#pragma once
// The thread that asks the shell's overlays (TOverlayIdentifiers) for items' statuses, so that
// the host's loop never waits on an overlay handler: a client's handler may ask its cache over a
// pipe, or read the working copy itself. The loop posts the items to ask about; the worker asks
// them one at a time, oldest first, in a COM apartment of its own where the identifiers live,
// and posts each answer to a queue whose handle (an event, set while anything waits there) the
// loop looks at before it takes them. Paths the shell was told changed (TShellChangeListener)
// wait in the same queue. It starts with the object and ends with it, after the question under
// way.
#include "host/TItemStatus.h"

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace win32 {

struct TOverlayJob {
    std::string Path;
    bool IsFolder = false;
    std::uint64_t Generation = 0; // the loop's count of the asking, returned with the answer
};

struct TOverlayAnswer {
    std::string Path;
    std::uint64_t Generation = 0;
    host::TItemStatus Status = host::TItemStatus::None;
};

class TOverlayStatusWorker {
public:
    TOverlayStatusWorker();
    ~TOverlayStatusWorker();
    TOverlayStatusWorker(const TOverlayStatusWorker&) = delete;
    TOverlayStatusWorker& operator=(const TOverlayStatusWorker&) = delete;

    void Post(TOverlayJob aJob);
    // From any thread: the shell was told that the item at aPath (empty: every item) changed.
    void PostChanged(std::string aPath);

    struct TTaken {
        std::vector<TOverlayAnswer> Answers;
        std::vector<std::string> Changed;
    };
    // What was posted since the last call, oldest first; the handle is no longer set afterwards.
    TTaken Take();
    // Set while Take has something to hand out (a manual-reset event: waiting does not take it).
    void* Handle() const { return FReady; }

private:
    void Run();

    void* FReady = nullptr;   // event: answers or changes wait
    void* FPosted = nullptr;  // event: jobs wait or the worker is to stop
    std::mutex FLock;
    std::deque<TOverlayJob> FJobs;
    TTaken FTaken;
    bool FStopping = false;
    std::thread FThread;
};

} // namespace win32

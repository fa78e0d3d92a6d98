#pragma once
// Watching folders through inotify: one instance for the watcher, one kernel watch for each
// folder watched (the same folder watched twice, by two paths or two trees, shares its kernel
// watch), and nothing read until the host's loop asks: Handle() turns readable when the kernel
// has queued events, and Deliver() reads them and tells the watches, on the caller's thread. A
// loop that waits on Handle() wakes for nothing else, so a quiet folder costs no system call.
//
// The kernel's limit of watches (fs.inotify.max_user_watches) reached, or a limit of the
// watcher's own, makes Watch answer none from then on, and TakeNotice says so once.
#include "host/IFileWatcher.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace posix {

class TFileWatcher : public host::IFileWatcher {
public:
    TFileWatcher() : TFileWatcher(0) {}
    // aLimit: at most so many folders watched at once besides the kernel's own limit (0: none).
    explicit TFileWatcher(std::size_t aLimit);
    ~TFileWatcher() override;
    TFileWatcher(const TFileWatcher&) = delete;
    TFileWatcher& operator=(const TFileWatcher&) = delete;

    // The inotify descriptor, readable while events wait; -1 when the system gave none.
    int Handle() const { return FFd; }
    // How many folders have a kernel watch.
    std::size_t FolderCount() const { return FFolders.size(); }

    // Absolute paths of folders only.
    std::unique_ptr<host::IFolderWatch> Watch(const std::string& aPath, host::IFolderEvents& aEvents) override;
    void Deliver() override;
    std::uint64_t Deliveries() const override { return FDeliveries; }
    std::string TakeNotice() override;

private:
    class TWatch;
    friend class TWatch;
    void Unwatch(TWatch& aWatch);
    void LimitReached(const std::string& aWhy);

    int FFd;
    std::size_t FLimit;
    // The watches of each kernel watch, by its descriptor.
    std::unordered_map<int, std::vector<TWatch*>> FFolders;
    std::string FNotice;
    bool FNoticeGiven = false;
    std::vector<char> FBuffer;
    std::uint64_t FDeliveries = 0;
};

} // namespace posix

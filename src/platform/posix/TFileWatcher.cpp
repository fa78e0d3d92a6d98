#include "platform/posix/TFileWatcher.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <utility>

namespace posix {

namespace {

// The entries' arrivals, departures and renames, and the folder's own end; IN_ONLYDIR refuses a
// file given as a folder, IN_EXCL_UNLINK leaves out what happens to entries already removed.
constexpr std::uint32_t WatchMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF |
                                    IN_MOVE_SELF | IN_ONLYDIR | IN_EXCL_UNLINK;

// A read that comes back with less than the largest event's room left took all that was queued.
constexpr std::size_t BufferSize = 64 * 1024;
constexpr std::size_t LargestEvent = sizeof(inotify_event) + NAME_MAX + 1;

std::string KernelLimit()
{
    std::ifstream file("/proc/sys/fs/inotify/max_user_watches");
    std::string limit;
    file >> limit;
    return limit;
}

} // namespace

class TFileWatcher::TWatch final : public host::IFolderWatch {
public:
    TWatch(TFileWatcher& aOwner, int aDescriptor, host::IFolderEvents& aEvents)
        : Owner(aOwner), Descriptor(aDescriptor), Events(aEvents)
    {
    }
    ~TWatch() override { Owner.Unwatch(*this); }

    TFileWatcher& Owner;
    const int Descriptor;
    host::IFolderEvents& Events;
};

TFileWatcher::TFileWatcher(std::size_t aLimit)
    : FFd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), FLimit(aLimit)
{
    if (FFd < 0)
        FNotice = std::string("Folders are not watched for changes: ") + std::strerror(errno) +
                  ". The tree shows what it read until it is refreshed.";
}

TFileWatcher::~TFileWatcher()
{
    if (FFd >= 0)
        ::close(FFd);
}

void TFileWatcher::LimitReached(const std::string& aWhy)
{
    if (FNotice.empty() && !FNoticeGiven)
        FNotice = aWhy + " Folders opened from now on are not refreshed by themselves; Refresh reads them again.";
}

std::unique_ptr<host::IFolderWatch> TFileWatcher::Watch(const std::string& aPath, host::IFolderEvents& aEvents)
{
    // A place outside the file system has a name, not a path.
    if (FFd < 0 || aPath.empty() || aPath.front() != '/')
        return nullptr;
    const int descriptor = ::inotify_add_watch(FFd, aPath.c_str(), WatchMask);
    if (descriptor < 0) {
        if (errno == ENOSPC)
            LimitReached("The system's limit of " + KernelLimit() +
                         " folder watches (fs.inotify.max_user_watches) is reached.");
        return nullptr;
    }
    auto folder = FFolders.find(descriptor);
    if (folder == FFolders.end()) {
        if (FLimit != 0 && FFolders.size() >= FLimit) {
            ::inotify_rm_watch(FFd, descriptor);
            LimitReached("The limit of " + std::to_string(FLimit) + " folder watches is reached.");
            return nullptr;
        }
        folder = FFolders.emplace(descriptor, std::vector<TWatch*>()).first;
    }
    auto watch = std::make_unique<TWatch>(*this, descriptor, aEvents);
    folder->second.push_back(watch.get());
    return watch;
}

void TFileWatcher::Unwatch(TWatch& aWatch)
{
    const auto folder = FFolders.find(aWatch.Descriptor);
    if (folder == FFolders.end())
        return; // the kernel ended the watch already
    std::erase(folder->second, &aWatch);
    if (!folder->second.empty())
        return;
    ::inotify_rm_watch(FFd, aWatch.Descriptor);
    FFolders.erase(folder);
}

void TFileWatcher::Deliver()
{
    if (FFd < 0)
        return;
    using TKind = host::TFolderEvent::TKind;
    FBuffer.resize(BufferSize);
    std::vector<TWatch*> receivers;
    bool handed = false;
    while (true) {
        const ssize_t got = ::read(FFd, FBuffer.data(), FBuffer.size());
        if (got <= 0) {
            if (got < 0 && errno == EINTR)
                continue;
            return;
        }
        for (std::size_t at = 0; at < static_cast<std::size_t>(got);) {
            inotify_event event;
            std::memcpy(&event, FBuffer.data() + at, sizeof event);
            const char* name = FBuffer.data() + at + sizeof event;
            at += sizeof event + event.len;
            host::TFolderEvent told;
            told.Cookie = event.cookie;
            if (event.len > 0)
                told.Name = std::string_view(name, ::strnlen(name, event.len));
            receivers.clear();
            if (event.mask & IN_Q_OVERFLOW) {
                // Lost events could have been any folder's.
                told.Kind = TKind::Overflow;
                for (const auto& [descriptor, watches] : FFolders)
                    receivers.insert(receivers.end(), watches.begin(), watches.end());
            } else {
                const auto folder = FFolders.find(event.wd);
                if (folder == FFolders.end())
                    continue;
                receivers = folder->second;
                if (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED))
                    told.Kind = TKind::Gone;
                else if (event.mask & IN_CREATE)
                    told.Kind = TKind::Added;
                else if (event.mask & IN_DELETE)
                    told.Kind = TKind::Removed;
                else if (event.mask & IN_MOVED_FROM)
                    told.Kind = TKind::MovedFrom;
                else if (event.mask & IN_MOVED_TO)
                    told.Kind = TKind::MovedTo;
                else
                    continue;
                // The kernel has ended this watch: a later removal of the watches asks nothing
                // of it.
                if (event.mask & IN_IGNORED)
                    FFolders.erase(folder);
            }
            if (!receivers.empty() && !handed) {
                handed = true;
                ++FDeliveries;
            }
            for (TWatch* watch : receivers)
                watch->Events.FolderEvent(told);
        }
        if (static_cast<std::size_t>(got) + LargestEvent <= FBuffer.size())
            return;
    }
}

std::string TFileWatcher::TakeNotice()
{
    if (FNotice.empty())
        return {};
    FNoticeGiven = true;
    return std::exchange(FNotice, std::string());
}

} // namespace posix

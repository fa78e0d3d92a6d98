#include "platform/posix/TVcsStatusService.h"

#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <unordered_set>

namespace posix {

namespace {

using Clock = std::chrono::steady_clock;

// What changes an item's status: entries made, removed, renamed, written or given other
// attributes (Git versions the executable bit). Closing a file is no news: readers that open
// files for writing without writing (SQLite does) would have each reading cause the next.
constexpr std::uint32_t FolderEvents =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY | IN_ATTRIB | IN_DONT_FOLLOW | IN_ONLYDIR;
constexpr std::uint32_t AdminEvents = IN_CREATE | IN_DELETE | IN_MOVED_TO | IN_MODIFY | IN_DONT_FOLLOW | IN_ONLYDIR;

bool IsMarker(std::string_view aName)
{
    return aName == ".git" || aName == ".svn";
}

// Whether a change of this admin file is one of the version-control program's own doings
// that changes statuses: Subversion's working-copy database; any of Git's files (the index,
// HEAD, branches) except the lock files it writes before it renames them into place.
bool AdminNews(TVcsKind aKind, std::string_view aName)
{
    if (aKind == TVcsKind::Subversion)
        return aName == "wc.db" || aName == "wc.db-wal";
    return !aName.empty() && !aName.ends_with(".lock");
}

std::string ParentOf(const std::string& aPath)
{
    const std::size_t slash = aPath.rfind('/');
    if (slash == std::string::npos)
        return {};
    return slash == 0 ? std::string("/") : aPath.substr(0, slash);
}

std::string WithoutFinalDelimiter(std::string aPath)
{
    while (aPath.size() > 1 && aPath.back() == '/')
        aPath.pop_back();
    return aPath;
}

bool Exists(const std::string& aPath)
{
    struct stat info {};
    return ::stat(aPath.c_str(), &info) == 0;
}

bool IsFolder(const std::string& aPath)
{
    struct stat info {};
    return ::stat(aPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

namespace {
void AddToEpoll(int aEpoll, int aHandle)
{
    if (aEpoll < 0 || aHandle < 0)
        return;
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = aHandle;
    ::epoll_ctl(aEpoll, EPOLL_CTL_ADD, aHandle, &event);
}
} // namespace

// The inotify instance comes with the first watch: a user has few of them, and a namespace that
// is never asked for a status needs none.
TVcsStatusService::TVcsStatusService()
    : FWakeHandle(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)), FEpoll(::epoll_create1(EPOLL_CLOEXEC))
{
    AddToEpoll(FEpoll, FWakeHandle);
}

TVcsStatusService::~TVcsStatusService()
{
    // The worker first: it writes to the wake-up handle until it ends.
    FWorker.reset();
    for (const int handle : {FEpoll, FInotify, FWakeHandle})
        if (handle >= 0)
            ::close(handle);
}

const TVcsStatusService::TRootOf& TVcsStatusService::RootOfFolder(const std::string& aFolder)
{
    if (const auto known = FFolderRoots.find(aFolder); known != FFolderRoots.end())
        return known->second;
    // Up from the folder to the first that holds a marker, or to one whose answer is known; every
    // folder on the way takes the same answer.
    std::vector<std::string> visited;
    TRootOf found;
    for (std::string folder = aFolder; !folder.empty(); folder = ParentOf(folder)) {
        if (const auto known = FFolderRoots.find(folder); known != FFolderRoots.end()) {
            found = known->second;
            break;
        }
        visited.push_back(folder);
        const std::string prefix = folder == "/" ? folder : folder + "/";
        if (Exists(prefix + ".git")) {
            found = {folder, TVcsKind::Git};
            break;
        }
        if (IsFolder(prefix + ".svn")) {
            found = {folder, TVcsKind::Subversion};
            break;
        }
        if (folder == "/")
            break;
    }
    for (const std::string& folder : visited)
        FFolderRoots.insert_or_assign(folder, found);
    return FFolderRoots[aFolder];
}

host::TItemStatusInfo TVcsStatusService::Status(const std::string& aPath, bool aIsFolder)
{
    const std::string path = WithoutFinalDelimiter(aPath);
    if (path.empty() || path.front() != '/')
        return {};
    const TRootOf root = RootOfFolder(aIsFolder ? path : ParentOf(path));
    if (root.Root.empty())
        return {};
    TCopy& copy = FCopies[root.Root];
    if (copy.Requested == 0) {
        copy.Kind = root.Kind;
        Request(root.Root, copy, Clock::now());
    }
    host::TItemStatusInfo info;
    info.Pending = copy.Requested > copy.Read;
    if (copy.Table)
        info.Status = copy.Table->OfPath(path, aIsFolder);
    return info;
}

void TVcsStatusService::Refresh(const std::string& aPath)
{
    const std::string path = WithoutFinalDelimiter(aPath);
    if (path.empty() || path.front() != '/')
        return;
    // Markers may have come or gone anywhere below: the answers are found again when asked.
    FFolderRoots.clear();
    const TRootOf root = RootOfFolder(IsFolder(path) ? path : ParentOf(path));
    if (root.Root.empty())
        return;
    TCopy& copy = FCopies[root.Root];
    copy.Kind = root.Kind;
    Request(root.Root, copy, Clock::now());
}

void TVcsStatusService::Request(const std::string& aRoot, TCopy& aCopy, Clock::time_point aNotBefore)
{
    if (!FWorker)
        FWorker = std::make_unique<TVcsStatusWorker>(FWakeHandle);
    aCopy.Requested = ++FGeneration;
    FWorker->Post({aRoot, aCopy.Kind, aCopy.Requested, aNotBefore, !aCopy.FoldersWatched});
}

void TVcsStatusService::AddListener(host::IItemStatusListener* aListener)
{
    if (aListener && std::find(FListeners.begin(), FListeners.end(), aListener) == FListeners.end())
        FListeners.push_back(aListener);
}

void TVcsStatusService::RemoveListener(host::IItemStatusListener* aListener)
{
    std::erase(FListeners, aListener);
}

bool TVcsStatusService::Wait(std::chrono::milliseconds aTimeout) const
{
    pollfd entry{FEpoll, POLLIN, 0};
    return ::poll(&entry, 1, static_cast<int>(aTimeout.count())) > 0;
}

void TVcsStatusService::Deliver()
{
    // Until a working copy has been asked about there is nothing to look at.
    if (!FWorker)
        return;
    if (!Wait(std::chrono::milliseconds(0)))
        return;
    ReadWatches();
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t read = ::read(FWakeHandle, &count, sizeof count);
    for (TVcsResult& result : FWorker->Take())
        Install(std::move(result));
}

void TVcsStatusService::ReadWatches()
{
    std::unordered_set<std::string> changed;
    alignas(inotify_event) std::array<char, 16384> buffer;
    while (FInotify >= 0) {
        const ssize_t length = ::read(FInotify, buffer.data(), buffer.size());
        if (length <= 0)
            break;
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW) {
                // Events were lost: every working copy watched is read again.
                for (const auto& [wd, watch] : FWatches)
                    changed.insert(watch.Root);
                continue;
            }
            const auto watch = FWatches.find(event->wd);
            if (watch == FWatches.end())
                continue;
            if (event->mask & IN_IGNORED) {
                FWatches.erase(watch);
                continue;
            }
            const std::string_view name = event->len > 0 ? std::string_view(event->name) : std::string_view();
            const TWatch& at_ = watch->second;
            const auto copy = FCopies.find(at_.Root);
            if (copy == FCopies.end())
                continue;
            if (at_.Admin) {
                if (AdminNews(copy->second.Kind, name))
                    changed.insert(at_.Root);
                continue;
            }
            if (IsMarker(name)) {
                // A working copy made or removed in a watched folder.
                FFolderRoots.clear();
            } else if ((event->mask & (IN_CREATE | IN_MOVED_TO)) && (event->mask & IN_ISDIR)) {
                AddWatch(at_.Folder + "/" + std::string(name), at_.Root, false);
            }
            changed.insert(at_.Root);
        }
    }
    const Clock::time_point due = Clock::now() + SettleTime;
    for (const std::string& root : changed)
        if (const auto copy = FCopies.find(root); copy != FCopies.end())
            Request(root, copy->second, due);
}

void TVcsStatusService::AddWatch(const std::string& aFolder, const std::string& aRoot, bool aAdmin)
{
    if (FInotify < 0 && !FInotifyFailed) {
        FInotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        FInotifyFailed = FInotify < 0;
        AddToEpoll(FEpoll, FInotify);
    }
    if (FInotify < 0)
        return;
    const int wd = ::inotify_add_watch(FInotify, aFolder.c_str(), aAdmin ? AdminEvents : FolderEvents);
    // Without a watch (the user's limit reached, the folder gone) the working copy is read again
    // only when asked to.
    if (wd >= 0)
        FWatches.insert_or_assign(wd, TWatch{aRoot, aFolder, aAdmin});
}

void TVcsStatusService::Install(TVcsResult aResult)
{
    const auto found = FCopies.find(aResult.Root);
    if (found == FCopies.end())
        return;
    TCopy& copy = found->second;
    if (aResult.Generation >= copy.Read) {
        copy.Table = std::move(aResult.Table);
        copy.Read = aResult.Generation;
    }
    if (!copy.AdminWatched) {
        copy.AdminWatched = true;
        for (const std::string& folder : aResult.AdminFolders) {
            AddWatch(folder, aResult.Root, true);
            // Git records every move of HEAD in its log and keeps branches in refs/heads.
            if (copy.Kind == TVcsKind::Git) {
                AddWatch(folder + "/logs", aResult.Root, true);
                AddWatch(folder + "/refs/heads", aResult.Root, true);
            }
        }
    }
    if (aResult.Listed && !copy.FoldersWatched) {
        copy.FoldersWatched = true;
        for (const std::string& folder : aResult.Folders)
            AddWatch(folder, aResult.Root, false);
    }
    Notify(aResult.Root);
}

void TVcsStatusService::Notify(const std::string& aRoot)
{
    // A listener may go (or another come) while the others are told.
    const std::vector<host::IItemStatusListener*> listeners = FListeners;
    for (host::IItemStatusListener* listener : listeners)
        if (std::find(FListeners.begin(), FListeners.end(), listener) != FListeners.end())
            listener->ItemStatusChanged(aRoot);
}

} // namespace posix

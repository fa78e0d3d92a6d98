#pragma once
// Items' version-control statuses for the shell namespace, answered at once on the host's loop
// from what was last read, never waiting on a working copy. An item belongs to the working copy
// of the nearest folder at or above it that holds a `.svn` folder (Subversion) or a `.git` folder
// or file (Git), so nested working copies, submodules and linked worktrees each answer for their
// own items. The first question about a working copy has it read on the worker (one status run
// for the whole working copy, TVcsStatusWorker); until the result arrives its items answer None,
// pending. Once read, a working copy is watched (inotify): its folders for items that change,
// and its admin files (`.svn/wc.db`; the Git folder's index, HEAD and branches) for what the
// version-control programs do; a change has it read again a moment later, the old statuses
// shown meanwhile.
//
// The host's loop waits on Handle() and calls Deliver() when it is readable (the workbench with a
// socket notifier, the in-memory IDE at its idle step): the watches' news are taken, finished
// readings installed, and the listeners told, all on that loop.
#include "host/TItemStatus.h"
#include "platform/posix/TVcsStatusTable.h"
#include "platform/posix/TVcsStatusWorker.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace posix {

class TVcsStatusService {
public:
    TVcsStatusService();
    ~TVcsStatusService();
    TVcsStatusService(const TVcsStatusService&) = delete;
    TVcsStatusService& operator=(const TVcsStatusService&) = delete;

    // The status of the item at a full path. Asks for a reading of its working copy when none was
    // made or asked for yet.
    host::TItemStatusInfo Status(const std::string& aPath, bool aIsFolder);
    // Has the working copy holding aPath (a file or folder) read again, and forgets which
    // folders are working copies at or below aPath's folder (one may have been made or removed).
    void Refresh(const std::string& aPath);

    void AddListener(host::IItemStatusListener* aListener);
    void RemoveListener(host::IItemStatusListener* aListener);

    // Readable when Deliver has something to do.
    int Handle() const { return FEpoll; }
    void Deliver();
    // Waits until Handle() is readable or aTimeout has passed; answers whether it is.
    bool Wait(std::chrono::milliseconds aTimeout) const;

    // How long after a change the working copy is read again: a burst of changes makes one
    // reading.
    static constexpr std::chrono::milliseconds SettleTime{40};

private:
    struct TCopy {
        TVcsKind Kind = TVcsKind::Git;
        std::shared_ptr<const TVcsStatusTable> Table;
        std::uint64_t Requested = 0; // the generation last asked for
        std::uint64_t Read = 0;      // the generation of Table
        bool AdminWatched = false;
        bool FoldersWatched = false;
    };
    struct TRootOf {
        std::string Root; // empty: in no working copy
        TVcsKind Kind = TVcsKind::Git;
    };
    struct TWatch {
        std::string Root;
        std::string Folder;
        bool Admin = false;
    };

    // The working copy that holds the folder, from the folders' markers, remembered per folder.
    const TRootOf& RootOfFolder(const std::string& aFolder);
    void Request(const std::string& aRoot, TCopy& aCopy, std::chrono::steady_clock::time_point aNotBefore);
    void ReadWatches();
    void Install(TVcsResult aResult);
    void AddWatch(const std::string& aFolder, const std::string& aRoot, bool aAdmin);
    void Notify(const std::string& aRoot);

    int FWakeHandle = -1; // the worker's eventfd
    int FInotify = -1;
    bool FInotifyFailed = false; // the user's limit of inotify instances reached: no watching
    int FEpoll = -1;
    std::unique_ptr<TVcsStatusWorker> FWorker;
    std::uint64_t FGeneration = 0;
    std::unordered_map<std::string, TCopy> FCopies;
    std::unordered_map<std::string, TRootOf> FFolderRoots;
    std::unordered_map<int, TWatch> FWatches;
    std::vector<host::IItemStatusListener*> FListeners;
};

} // namespace posix

#pragma once
// What keeps a shell tree in step with the disk while its AutoRefresh is on: a watch on every
// filled folder (host::OS().Watcher), whose events, as the host delivers them on its loop, are
// gathered per folder; the first event starts a timer of Delay milliseconds, and the tree
// applies everything gathered at once (TShellTreeView::ApplyChanges) when it runs out, so that a
// burst of changes is one update. A burst still going on (delivered again since the timer last
// ran out) puts the update off by another interval, up to LongestWait intervals after the first
// change, so that a long stream of changes still shows every so often. Renames are paired here
// (the MovedFrom and MovedTo of one cookie), so that the tree can carry a renamed item's
// selection and open branches to its new name. Internal to the tree.
#include "host/IFileWatcher.h"
#include "vcl/TTimer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace shellctrls {

class TShellTreeView;
class TTreeNode;
class TTreeNodeBlock;
class TWatchedFolder;

class TAutoRefresh {
public:
    // How long after the first change of a batch the batch is applied, in milliseconds, unless
    // changes go on.
    static constexpr unsigned Delay = 30;
    // The most intervals of Delay a batch waits while changes go on.
    static constexpr int LongestWait = 10;
    // Past so many names gathered for one folder the folder is read again whole instead.
    static constexpr std::size_t NamesLimit = std::size_t{1} << 16;

    explicit TAutoRefresh(TShellTreeView& aTree);
    ~TAutoRefresh();
    TAutoRefresh(const TAutoRefresh&) = delete;
    TAutoRefresh& operator=(const TAutoRefresh&) = delete;

    // Starts watching the folder at aPath, before it is read, so that nothing that happens while
    // it is read goes unseen; none without a watcher or when the folder cannot be watched (the
    // watcher's notice is shown after the next batch, or on its own shortly). Attach gives the
    // watch to the block of the folder's children once they are read.
    std::unique_ptr<TWatchedFolder> Begin(const std::string& aPath);
    void Attach(std::unique_ptr<TWatchedFolder> aWatch, TTreeNodeBlock& aBlock);
    // How many folders are watched.
    std::size_t WatchCount() const { return FWatchCount; }

    // What a batch holds for one watched folder.
    struct TFolderChange {
        std::vector<std::string> Names; // the entries the events named, each once
        bool All = false;               // events were lost: the whole folder may have changed
        bool Gone = false;              // the folder itself was removed or moved away
    };
    // A rename the events paired: the entry's full path before and after.
    struct TMove {
        std::string From;
        std::string To;
    };

    // While the tree applies a batch: the next folder with changes whose watch is still there,
    // taken out of the batch (with the node it belongs to as it is now); false when none is left.
    bool TakeNext(TTreeNode*& aFolder, TFolderChange& aChange);

    // From the watches.
    void Event(TWatchedFolder& aFolder, const host::TFolderEvent& aEvent);
    void Forget(TWatchedFolder& aFolder);

private:
    struct TGathered {
        std::vector<std::string> Names;
        bool All = false;
        bool Gone = false;
    };
    struct TLeft {
        TWatchedFolder* Folder;
        std::string Name;
    };
    struct TPairedMove {
        TWatchedFolder* From;
        std::string FromName;
        TWatchedFolder* To;
        std::string ToName;
    };

    void Tick();
    void Start();
    std::string EntryPath(const TWatchedFolder& aFolder, const std::string& aName) const;

    TShellTreeView& FTree;
    vcl::TTimer FTimer{nullptr};
    std::unordered_map<TWatchedFolder*, TGathered> FPending;
    std::unordered_map<std::uint32_t, TLeft> FLeft; // MovedFrom by cookie, waiting for its MovedTo
    std::vector<TPairedMove> FMoves;
    std::size_t FWatchCount = 0;
    std::string FNotice; // the watcher's notice, shown at the next tick
    int FIntervals = 0;            // of the batch, run out so far
    std::uint64_t FDelivered = 0;  // the watcher's deliveries when the timer started or last ran out
};

} // namespace shellctrls

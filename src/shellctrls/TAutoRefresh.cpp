#include "shellctrls/TAutoRefresh.h"

#include "host/TOSServices.h"
#include "rtl/Paths.h"
#include "shellctrls/TShellTreeView.h"
#include "shellctrls/TTreeNodeBlock.h"
#include "shellctrls/TWatchedFolder.h"
#include "vcl/Dialogs.h"

#include <algorithm>
#include <utility>

namespace shellctrls {

TWatchedFolder::~TWatchedFolder()
{
    // Only a folder that was watched was counted and may have gathered events.
    if (FWatch)
        FOwner.Forget(*this);
}

void TWatchedFolder::FolderEvent(const host::TFolderEvent& aEvent)
{
    FOwner.Event(*this, aEvent);
}

TAutoRefresh::TAutoRefresh(TShellTreeView& aTree) : FTree(aTree)
{
    FTimer.SetEnabled(false);
    FTimer.SetInterval(Delay);
    FTimer.SetOnTimer([this](vcl::TObject*) { Tick(); });
}

TAutoRefresh::~TAutoRefresh() = default;

std::unique_ptr<TWatchedFolder> TAutoRefresh::Begin(const std::string& aPath)
{
    host::IFileWatcher* watcher = host::OS().Watcher;
    if (!watcher)
        return nullptr;
    // The receiver first: the watch is told whom to tell.
    auto folder = std::make_unique<TWatchedFolder>(*this);
    std::unique_ptr<host::IFolderWatch> watch = watcher->Watch(aPath, *folder);
    if (!watch) {
        // Shown from the timer, not from inside the fill that asked for the watch.
        if (std::string notice = watcher->TakeNotice(); !notice.empty()) {
            FNotice = std::move(notice);
            Start();
        }
        return nullptr;
    }
    folder->SetWatch(std::move(watch));
    ++FWatchCount;
    return folder;
}

void TAutoRefresh::Attach(std::unique_ptr<TWatchedFolder> aWatch, TTreeNodeBlock& aBlock)
{
    aWatch->SetBlock(aBlock);
    aBlock.Watch = std::move(aWatch);
}

void TAutoRefresh::Start()
{
    if (FTimer.Enabled())
        return;
    FIntervals = 0;
    if (host::IFileWatcher* watcher = host::OS().Watcher)
        FDelivered = watcher->Deliveries();
    FTimer.SetEnabled(true);
}

void TAutoRefresh::Event(TWatchedFolder& aFolder, const host::TFolderEvent& aEvent)
{
    using TKind = host::TFolderEvent::TKind;
    TGathered& gathered = FPending[&aFolder];
    switch (aEvent.Kind) {
    case TKind::Overflow:
        gathered.All = true;
        gathered.Names.clear();
        break;
    case TKind::Gone:
        gathered.Gone = true;
        break;
    case TKind::MovedFrom:
        FLeft[aEvent.Cookie] = {&aFolder, std::string(aEvent.Name)};
        [[fallthrough]];
    case TKind::Added:
    case TKind::Removed:
    case TKind::MovedTo:
        if (aEvent.Kind == TKind::MovedTo)
            if (const auto left = FLeft.find(aEvent.Cookie); left != FLeft.end()) {
                FMoves.push_back({left->second.Folder, std::move(left->second.Name), &aFolder, std::string(aEvent.Name)});
                FLeft.erase(left);
            }
        if (gathered.All)
            break;
        gathered.Names.emplace_back(aEvent.Name);
        // A flood of names costs more to look at one by one than to read the folder again.
        if (gathered.Names.size() > NamesLimit) {
            gathered.All = true;
            gathered.Names.clear();
        }
        break;
    }
    Start();
}

void TAutoRefresh::Forget(TWatchedFolder& aFolder)
{
    --FWatchCount;
    FPending.erase(&aFolder);
    std::erase_if(FLeft, [&](const auto& aLeft) { return aLeft.second.Folder == &aFolder; });
    for (TPairedMove& move : FMoves) {
        if (move.From == &aFolder)
            move.From = nullptr;
        if (move.To == &aFolder)
            move.To = nullptr;
    }
}

bool TAutoRefresh::TakeNext(TTreeNode*& aFolder, TFolderChange& aChange)
{
    if (FPending.empty())
        return false;
    auto taken = FPending.extract(FPending.begin());
    aFolder = taken.key()->Block().Parent();
    TGathered& gathered = taken.mapped();
    std::sort(gathered.Names.begin(), gathered.Names.end());
    gathered.Names.erase(std::unique(gathered.Names.begin(), gathered.Names.end()), gathered.Names.end());
    aChange.Names = std::move(gathered.Names);
    aChange.All = gathered.All;
    aChange.Gone = gathered.Gone;
    return true;
}

std::string TAutoRefresh::EntryPath(const TWatchedFolder& aFolder, const std::string& aName) const
{
    return rtl::IncludeTrailingPathDelimiter(TShellTreeView::FullPath(*aFolder.Block().Parent())) + aName;
}

void TAutoRefresh::Tick()
{
    // Delivered again meanwhile: the burst goes on, for a while.
    host::IFileWatcher* watcher = host::OS().Watcher;
    if (watcher && watcher->Deliveries() != FDelivered && ++FIntervals < LongestWait && !FPending.empty()) {
        FDelivered = watcher->Deliveries();
        return;
    }
    FTimer.SetEnabled(false);
    // Paths now, while every node the events named is where they found it.
    std::vector<TMove> moves;
    for (const TPairedMove& move : FMoves)
        if (move.From && move.To)
            moves.push_back({EntryPath(*move.From, move.FromName), EntryPath(*move.To, move.ToName)});
    FMoves.clear();
    FLeft.clear();
    if (!FPending.empty())
        FTree.ApplyChanges(*this, moves);
    FPending.clear();
    if (!FNotice.empty())
        vcl::MessageDlg(std::exchange(FNotice, std::string()), vcl::mtWarning, {vcl::mbOK}, 0);
}

} // namespace shellctrls

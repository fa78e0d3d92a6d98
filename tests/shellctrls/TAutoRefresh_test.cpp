// The live tree: a shell tree with AutoRefresh over real folders, watched through inotify, changed
// on disk and brought in step when the host delivers the events and the delay has passed.
#include "shellctrls/TAutoRefresh.h"

#include "platform/posix/ShellTestDialogs.h"
#include "platform/posix/ShellTestFolder.h"
#include "platform/posix/ShellTestServices.h"
#include "platform/posix/TFileWatcher.h"
#include "platform/posix/TShellNamespace.h"
#include "shellctrls/TShellFolder.h"
#include "shellctrls/TShellTreeView.h"
#include "vcl/IComponentObserver.h"
#include "vcl/TApplication.h"
#include "vcl/THeadlessHost.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>

using namespace shellctrls;
namespace fs = std::filesystem;

namespace {

// Counts the tree's changes of shape, as a renderer hears of them.
class TShapeCounter : public vcl::IComponentObserver {
public:
    TShapeCounter() : FPrevious(vcl::Application().SetObserver(this)) {}
    ~TShapeCounter() override { vcl::Application().SetObserver(FPrevious); }
    void Changed(vcl::TComponent* aComponent, std::string_view aProperty) override
    {
        if (dynamic_cast<TShellTreeView*>(aComponent) && aProperty == "Items")
            ++Shapes;
    }
    void ChildInserted(vcl::TComponent*, vcl::TComponent*) override {}
    void ChildRemoved(vcl::TComponent*, vcl::TComponent*) override {}
    void Destroying(vcl::TComponent*) override {}
    int Shapes = 0;

private:
    vcl::IComponentObserver* FPrevious;
};

class LiveTree : public ::testing::Test {
public:
    LiveTree() : FNamespace(posix::ReadShellPlaces(FDir.Path())), FServices(&FNamespace) { Install(FWatcher); }
    ~LiveTree() override
    {
        FTree.reset();
        host::SetOS(FPrevious);
    }

    void Install(host::IFileWatcher& aWatcher)
    {
        host::TOSServices os = host::OS();
        os.Watcher = &aWatcher;
        const host::TOSServices previous = host::SetOS(os);
        if (!FInstalled)
            FPrevious = previous;
        FInstalled = true;
    }
    // A tree of files and folders rooted at aRoot (under the test's folder), following the disk.
    void Open(const std::string& aRoot = {})
    {
        FTree = std::make_unique<TShellTreeView>(nullptr);
        FTree->SetObjectTypes({otFolders, otNonFolders});
        FTree->SetAutoRefresh(true);
        FTree->SetRoot(FDir.Path(aRoot));
    }
    // What the host's loop does after a change: the events delivered, the delay run out.
    void Settle()
    {
        FWatcher.Deliver();
        vcl::HeadlessHost().AdvanceTimers(TAutoRefresh::Delay);
    }
    TTreeNode* Root() const { return FTree->Items().GetFirstNode(); }
    TTreeNode* Node(const std::string& aPath) const
    {
        TTreeNode* found = nullptr;
        for (int i = 0; i < FTree->Items().Count() && !found; ++i)
            if (TTreeNode* node = FTree->Items()[i]; node->Data()->PathName() == FDir.Path(aPath))
                found = node;
        return found;
    }
    void Expand(const std::string& aPath) const
    {
        TTreeNode* node = Node(aPath);
        ASSERT_NE(node, nullptr) << aPath;
        node->Expand(false);
    }
    // The filled nodes in index order, one '.' per level below the root, the root shown as "R";
    // "+" marks an expanded folder.
    std::string Shown() const
    {
        std::string shown;
        for (int i = 0; i < FTree->Items().Count(); ++i) {
            const TTreeNode* node = FTree->Items()[i];
            shown += (i ? "|" : "") + std::string(static_cast<std::size_t>(node->Level()), '.') +
                     (i == 0 ? std::string("R") : node->Text()) + (i > 0 && node->Expanded() ? "+" : "");
        }
        return shown;
    }
    std::string Selected() const
    {
        std::string joined;
        for (int i = 0; i < FTree->SelectionCount(); ++i)
            joined += (i ? "*" : "") + fs::relative(FTree->Selections(i)->Data()->PathName(), FDir.Path()).string();
        return joined + (FTree->Selected() ? " @" + FTree->Selected()->Text() : "");
    }
    void Touch(const std::string& aPath) const { FDir.File(aPath); }
    void Move(const std::string& aFrom, const std::string& aTo) const { fs::rename(FDir.Path(aFrom), FDir.Path(aTo)); }
    void Remove(const std::string& aPath) const { fs::remove_all(FDir.Path(aPath)); }

    TShellTestFolder FDir;
    posix::TShellNamespace FNamespace;
    TShellTestServices FServices;
    posix::TFileWatcher FWatcher;
    host::TOSServices FPrevious;
    bool FInstalled = false;
    std::unique_ptr<TShellTreeView> FTree;
};

} // namespace

// Each change on disk shows in place, in the folder's order, with the open folders still open;
// nothing shows before the delay has passed.
TEST_F(LiveTree, ChangesOnDiskShowInPlace)
{
    struct TCase {
        const char* Name;
        std::function<void(LiveTree&)> Change;
        const char* Shown;
    };
    const TCase cases[] = {
        {"file created", [](LiveTree& t) { t.Touch("b.txt"); }, "R|.lib+|..x.pas|.src+|..deep|..a.pas|.a.txt|.b.txt|.c.txt"},
        {"folder created", [](LiveTree& t) { fs::create_directory(t.FDir.Path("m")); },
         "R|.lib+|..x.pas|.m|.src+|..deep|..a.pas|.a.txt|.c.txt"},
        {"file removed", [](LiveTree& t) { t.Remove("a.txt"); }, "R|.lib+|..x.pas|.src+|..deep|..a.pas|.c.txt"},
        {"renamed in its folder", [](LiveTree& t) { t.Move("a.txt", "d.txt"); },
         "R|.lib+|..x.pas|.src+|..deep|..a.pas|.c.txt|.d.txt"},
        {"renamed into another folder", [](LiveTree& t) { t.Move("src/a.pas", "lib/a.pas"); },
         "R|.lib+|..a.pas|..x.pas|.src+|..deep|.a.txt|.c.txt"},
        {"created in a folder below", [](LiveTree& t) { t.Touch("src/deep/z.pas"); },
         "R|.lib+|..x.pas|.src+|..deep|...z.pas|..a.pas|.a.txt|.c.txt"},
        {"folder removed with its open children", [](LiveTree& t) { t.Remove("src"); },
         "R|.lib+|..x.pas|.a.txt|.c.txt"},
        {"file replaced by a folder", [](LiveTree& t) {
             t.Remove("c.txt");
             fs::create_directory(t.FDir.Path("c.txt"));
         }, "R|.c.txt|.lib+|..x.pas|.src+|..deep|..a.pas|.a.txt"},
        {"moved out of the tree", [](LiveTree& t) { t.Move("a.txt", "../" + fs::path(t.FDir.Path()).filename().string() + "-out.txt"); },
         "R|.lib+|..x.pas|.src+|..deep|..a.pas|.c.txt"},
        {"hidden file", [](LiveTree& t) { t.Touch(".hidden"); }, "R|.lib+|..x.pas|.src+|..deep|..a.pas|.a.txt|.c.txt"},
        {"made and removed within the delay", [](LiveTree& t) {
             t.Touch("gone.txt");
             t.Remove("gone.txt");
         }, "R|.lib+|..x.pas|.src+|..deep|..a.pas|.a.txt|.c.txt"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        for (const auto& entry : fs::directory_iterator(FDir.Path()))
            fs::remove_all(entry.path());
        fs::remove(FDir.Path() + "-out.txt");
        Touch("a.txt");
        Touch("c.txt");
        Touch("lib/x.pas");
        Touch("src/a.pas");
        fs::create_directory(FDir.Path("src/deep"));
        Open();
        Expand("lib");
        Expand("src");
        Node("src/deep")->Expand(false);
        Node("src/deep")->Collapse(false); // read, and watched, but closed
        const std::string before = Shown();
        c.Change(*this);
        FWatcher.Deliver();
        vcl::HeadlessHost().AdvanceTimers(TAutoRefresh::Delay - 1);
        EXPECT_EQ(Shown(), before);
        vcl::HeadlessHost().AdvanceTimers(1);
        EXPECT_EQ(Shown(), c.Shown);
        // The nodes are what a fresh read of the folders gives.
        FTree->Refresh(Root());
        if (TTreeNode* deep = Node("src/deep")) {
            deep->Expand(false);
            deep->Collapse(false);
        }
        EXPECT_EQ(Shown(), c.Shown);
    }
    fs::remove(FDir.Path() + "-out.txt");
}

// In a large folder a few changes are looked up among the nodes rather than met in a pass over
// them: the nodes come out as a fresh read gives them all the same.
TEST_F(LiveTree, FewChangesInALargeFolder)
{
    for (int i = 0; i < 500; ++i)
        Touch("f" + std::to_string(i) + ".pas");
    fs::create_directory(FDir.Path("m"));
    Open();
    const std::function<void()> changes[] = {
        [&] { Touch("f250a.pas"); },
        [&] { Remove("f0.pas"); },
        [&] { Move("f3.pas", "F3.PAS"); },
        [&] {
            Remove("f7.pas");
            fs::create_directory(FDir.Path("f7.pas"));
        },
        [&] { Remove("m"); },
        [&] { fs::create_directory(FDir.Path("A")); },
    };
    for (const auto& change : changes) {
        change();
        Settle();
        const std::string shown = Shown();
        FTree->Refresh(Root());
        EXPECT_EQ(shown, Shown());
    }
    EXPECT_EQ(Root()->Item(0)->Text(), "A");
    EXPECT_EQ(Root()->Item(1)->Text(), "f7.pas");
    EXPECT_EQ(Root()->Count(), 501);
}

// A renamed item stays selected under its new name, in its folder or another; a removed one hands
// the selection to the next item still there, else the one before, else its folder, as Delete
// does; a selection inside a removed folder goes to the folder's next sibling.
TEST_F(LiveTree, TheSelectionFollowsRenamesAndMovesOnFromRemovals)
{
    struct TCase {
        const char* Name;
        std::vector<const char*> Select;
        std::function<void(LiveTree&)> Change;
        const char* Selected;
    };
    const TCase cases[] = {
        {"renamed", {"b.txt"}, [](LiveTree& t) { t.Move("b.txt", "z.txt"); }, "z.txt @z.txt"},
        {"moved to another folder", {"b.txt"}, [](LiveTree& t) { t.Move("b.txt", "lib/b.txt"); },
         "lib/b.txt @b.txt"},
        {"removed", {"b.txt"}, [](LiveTree& t) { t.Remove("b.txt"); }, "c.txt @c.txt"},
        {"removed, the last", {"c.txt"}, [](LiveTree& t) { t.Remove("c.txt"); }, "b.txt @b.txt"},
        {"removed with its neighbours", {"b.txt"}, [](LiveTree& t) {
             t.Remove("b.txt");
             t.Remove("c.txt");
         }, "a.txt @a.txt"},
        {"inside a removed folder", {"lib/x.pas"}, [](LiveTree& t) { t.Remove("lib"); }, "a.txt @a.txt"},
        {"the only item", {"lib/x.pas"}, [](LiveTree& t) { t.Remove("lib/x.pas"); }, "lib @lib"},
        {"one of two", {"a.txt", "c.txt"}, [](LiveTree& t) { t.Remove("a.txt"); }, "c.txt @c.txt"},
        {"renamed among others", {"a.txt", "c.txt"}, [](LiveTree& t) { t.Move("a.txt", "e.txt"); },
         "c.txt*e.txt @e.txt"},
        {"left alone", {"b.txt"}, [](LiveTree& t) { t.Touch("a2.txt"); }, "b.txt @b.txt"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        for (const auto& entry : fs::directory_iterator(FDir.Path()))
            fs::remove_all(entry.path());
        for (const char* file : {"a.txt", "b.txt", "c.txt", "lib/x.pas"})
            Touch(file);
        Open();
        Expand("lib");
        FTree->SetMultiSelect(true);
        FTree->SetSelected(Node(c.Select.front()));
        for (std::size_t i = 1; i < c.Select.size(); ++i)
            FTree->ClickNode(Node(c.Select[i]), vcl::TShiftState{vcl::ssCtrl});
        FTree->ClickNode(Node(c.Select.front()), vcl::TShiftState{vcl::ssCtrl}); // off, and on again
        FTree->ClickNode(Node(c.Select.front()), vcl::TShiftState{vcl::ssCtrl});
        c.Change(*this);
        Settle();
        EXPECT_EQ(Selected(), c.Selected);
    }
}

// A folder renamed while open stays open under its new name, with its open folders; a burst of
// changes is one change of the tree's shape.
TEST_F(LiveTree, ARenamedFolderStaysOpenAndABurstIsOneUpdate)
{
    Touch("src/inner/u.pas");
    Touch("src/v.pas");
    Open();
    Expand("src");
    Expand("src/inner");
    Move("src", "lib");
    Settle();
    EXPECT_EQ(Shown(), "R|.lib+|..inner+|...u.pas|..v.pas");

    TShapeCounter counter;
    for (int i = 0; i < 10000; ++i)
        ::close(::open(FDir.Path("lib/n" + std::to_string(i)).c_str(), O_CREAT | O_WRONLY, 0644));
    Settle();
    EXPECT_EQ(counter.Shapes, 1);
    EXPECT_EQ(Node("lib")->Count(), 10002);
    EXPECT_EQ(Node("lib")->Item(1)->Text(), "n0");
    EXPECT_EQ(Node("lib")->Item(10001)->Text(), "v.pas");
}

// Changes delivered again before the delay runs out put the update off until they stop, so that
// a burst is one update; a stream that never stops still shows after LongestWait intervals.
TEST_F(LiveTree, ABurstGoingOnIsOneUpdate)
{
    Open();
    TShapeCounter counter;
    const auto advance = [](unsigned aMilliseconds) { vcl::HeadlessHost().AdvanceTimers(aMilliseconds); };
    Touch("a");
    FWatcher.Deliver();
    advance(TAutoRefresh::Delay / 2);
    Touch("b");
    FWatcher.Deliver();
    advance(TAutoRefresh::Delay / 2);
    Touch("c");
    FWatcher.Deliver();
    advance(TAutoRefresh::Delay);
    EXPECT_EQ(counter.Shapes, 0);
    advance(TAutoRefresh::Delay);
    EXPECT_EQ(counter.Shapes, 1);
    EXPECT_EQ(Shown(), "R|.a|.b|.c");

    // A change every half interval: each batch waits LongestWait intervals.
    constexpr int Wait = 2 * TAutoRefresh::LongestWait;
    for (int i = 0; i < 2 * Wait; ++i) {
        Touch("s" + std::to_string(i));
        FWatcher.Deliver();
        advance(TAutoRefresh::Delay / 2);
        EXPECT_EQ(counter.Shapes, i < Wait - 1 ? 1 : i < 2 * Wait - 1 ? 2 : 3) << i;
    }
}

// More events than the kernel queues (an overflow) read the watched folders again.
TEST_F(LiveTree, AnOverflowReadsTheFoldersAgain)
{
    Touch("a/keep.txt");
    Touch("a/old.txt");
    Open();
    Expand("a");
    Remove("a/old.txt");
    std::ifstream limit("/proc/sys/fs/inotify/max_queued_events");
    int queued = 16384;
    limit >> queued;
    for (int i = 0; i < queued + 10; ++i)
        ::close(::open(FDir.Path("a/f" + std::to_string(i)).c_str(), O_CREAT | O_WRONLY, 0644));
    Settle();
    ASSERT_EQ(Node("a")->Count(), queued + 11);
    EXPECT_EQ(Node("a")->Item(0)->Text(), "f0");
    EXPECT_EQ(Node("a")->Item(queued + 10)->Text(), "keep.txt");
}

// The filter of OnAddFolder decides as at a fill; items it keeps out stay out.
TEST_F(LiveTree, TheFilterDecides)
{
    Touch("a.pas");
    FTree = std::make_unique<TShellTreeView>(nullptr);
    FTree->SetObjectTypes({otFolders, otNonFolders});
    FTree->OnAddFolder = [](vcl::TObject*, TShellFolder* aFolder, bool& aCanAdd) {
        aCanAdd = aFolder->IsFolder() || aFolder->PathName().ends_with(".pas");
    };
    FTree->SetAutoRefresh(true);
    FTree->SetRoot(FDir.Path());
    Touch("b.txt");
    Touch("c.pas");
    fs::create_directory(FDir.Path("d"));
    Settle();
    EXPECT_EQ(Shown(), "R|.d|.a.pas|.c.pas");
}

// Hidden items come in when the tree shows hidden items.
TEST_F(LiveTree, HiddenItemsWhenShown)
{
    Open();
    FTree->SetObjectTypes({otFolders, otNonFolders, otHidden});
    Touch(".hidden");
    Settle();
    EXPECT_EQ(Shown(), "R|..hidden");
}

// Turned off, the tree stands still and watches nothing; turned on again, it shows what changed
// meanwhile at once and follows the disk again.
TEST_F(LiveTree, OffThenOn)
{
    Touch("src/a.pas");
    Open();
    Expand("src");
    EXPECT_EQ(FTree->WatchedFolderCount(), 2u);
    FTree->SetAutoRefresh(false);
    EXPECT_EQ(FTree->WatchedFolderCount(), 0u);
    EXPECT_EQ(FWatcher.FolderCount(), 0u);
    Touch("src/b.pas");
    Settle();
    EXPECT_EQ(Shown(), "R|.src+|..a.pas");
    FTree->SetAutoRefresh(true);
    EXPECT_EQ(Shown(), "R|.src+|..a.pas|..b.pas");
    Touch("src/c.pas");
    Settle();
    EXPECT_EQ(Shown(), "R|.src+|..a.pas|..b.pas|..c.pas");
}

// Every filled folder has one watch, which goes with its node: with the folder removed, with the
// branch refreshed, with the tree.
TEST_F(LiveTree, AWatchGoesWithItsNode)
{
    Touch("a/b/c.txt");
    Touch("d/e.txt");
    Open();
    Expand("a");
    Expand("a/b");
    Expand("d");
    EXPECT_EQ(FTree->WatchedFolderCount(), 4u);
    EXPECT_EQ(FWatcher.FolderCount(), 4u);
    Remove("a");
    Settle();
    EXPECT_EQ(FTree->WatchedFolderCount(), 2u);
    EXPECT_EQ(FWatcher.FolderCount(), 2u);
    Node("d")->DeleteChildren();
    EXPECT_EQ(FTree->WatchedFolderCount(), 1u);
    // A second tree over the same folder shares the kernel's watch.
    TShellTreeView other(nullptr);
    other.SetAutoRefresh(true);
    other.SetRoot(FDir.Path());
    EXPECT_EQ(other.WatchedFolderCount(), 1u);
    EXPECT_EQ(FWatcher.FolderCount(), 1u);
    FTree.reset();
    EXPECT_EQ(FWatcher.FolderCount(), 1u);
    fs::create_directory(FDir.Path("f"));
    Settle();
    EXPECT_EQ(other.Items().GetFirstNode()->Count(), 2);
}

// A removed root moves the root to the nearest folder still there; one made again in its place
// is read afresh.
TEST_F(LiveTree, ARemovedRootMovesUp)
{
    Touch("a/b/c/d.txt");
    Touch("a/e.txt");
    Open("a/b/c");
    Remove("a/b");
    Settle();
    EXPECT_EQ(FTree->Root(), FDir.Path("a"));
    EXPECT_EQ(Shown(), "R|.e.txt");

    Remove("a");
    fs::create_directory(FDir.Path("a"));
    Touch("a/new.txt");
    Settle();
    EXPECT_EQ(FTree->Root(), FDir.Path("a"));
    EXPECT_EQ(Shown(), "R|.new.txt");
    Touch("a/newer.txt");
    Settle();
    EXPECT_EQ(Shown(), "R|.new.txt|.newer.txt");
}

// Past the limit of watches the tree goes on without watching more folders, and says so once.
TEST_F(LiveTree, TheLimitOfWatchesIsReportedOnce)
{
    posix::TFileWatcher limited(3);
    Install(limited);
    TShellTestDialogs dialogs;
    for (const char* file : {"a/x.txt", "b/y.txt", "c/z.txt", "e/w.txt"})
        Touch(file);
    Open();
    Expand("a");
    Expand("b");
    Expand("c");
    EXPECT_EQ(FTree->WatchedFolderCount(), 3u);
    vcl::HeadlessHost().AdvanceTimers(TAutoRefresh::Delay);
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0], "error: The limit of 3 folder watches is reached. Folders opened from now on "
                                  "are not refreshed by themselves; Refresh reads them again.");
    // A watch freed makes room for the next folder read.
    Node("b")->DeleteChildren();
    fs::create_directory(FDir.Path("d"));
    limited.Deliver();
    vcl::HeadlessHost().AdvanceTimers(TAutoRefresh::Delay);
    Expand("d");
    EXPECT_EQ(FTree->WatchedFolderCount(), 3u);
    Expand("e");
    Touch("a/more.txt");
    Touch("e/more.txt");
    limited.Deliver();
    vcl::HeadlessHost().AdvanceTimers(TAutoRefresh::Delay);
    EXPECT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(Node("a")->Count(), 2);
    EXPECT_EQ(Node("e")->Count(), 1);
    FTree.reset();
}

// The tree's version-control statuses on a real Git work tree: asked for a row, answered at once
// (pending until the reading arrives), the tree telling its renderer when statuses arrive, and
// its registration with the namespace gone with it.
#include "shellctrls/TShellTreeView.h"

#include "platform/posix/PosixTestSupport.h"
#include "platform/posix/ShellTestServices.h"
#include "platform/posix/Spawn.h"
#include "platform/posix/TShellNamespace.h"
#include "vcl/IComponentObserver.h"
#include "vcl/TApplication.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>

using namespace shellctrls;
using host::TItemStatus;

namespace {

// The Linux namespace, counting the listeners registered with it.
class TCountingNamespace : public posix::TShellNamespace {
public:
    using posix::TShellNamespace::TShellNamespace;
    void AdviseItemStatus(host::IItemStatusListener* aListener) override
    {
        ++Listeners;
        posix::TShellNamespace::AdviseItemStatus(aListener);
    }
    void UnadviseItemStatus(host::IItemStatusListener* aListener) override
    {
        --Listeners;
        posix::TShellNamespace::UnadviseItemStatus(aListener);
    }
    int Listeners = 0;
};

// Counts what the renderer hears of the tree's statuses.
class TStatusCounter : public vcl::IComponentObserver {
public:
    TStatusCounter() : FPrevious(vcl::Application().SetObserver(this)) {}
    ~TStatusCounter() override { vcl::Application().SetObserver(FPrevious); }
    void Changed(vcl::TComponent* aComponent, std::string_view aProperty) override
    {
        if (dynamic_cast<TShellTreeView*>(aComponent) && aProperty == "ItemStatus")
            ++Changes;
    }
    void ChildInserted(vcl::TComponent*, vcl::TComponent*) override {}
    void ChildRemoved(vcl::TComponent*, vcl::TComponent*) override {}
    void Destroying(vcl::TComponent*) override {}
    int Changes = 0;

private:
    vcl::IComponentObserver* FPrevious;
};

TEST(ShellTreeStatus, RowsAnswerAtOnceAndStatusesArriveOnTheLoop)
{
    // A row's status is asked without waiting: none and pending at first, then, once the loop has
    // delivered the reading, the word, with the renderer told to paint; a tree without shell
    // images shows none and asks nothing.
    posix_test::TTempFolder folder;
    const std::string git = posix::FindInPath("git");
    ASSERT_FALSE(git.empty()) << "git is missing: scripts/setup installs it";
    ASSERT_EQ(posix_test::RunAndWait(folder, git, {"init", "-q", folder.Path("repo")}).Status, 0);
    posix_test::WriteText(folder.Path("repo/unit.pas"), "new\n");
    TCountingNamespace shell(posix::ReadShellPlaces(folder.Path()));
    TShellTestServices services(&shell);
    TStatusCounter counter;
    {
        TShellTreeView tree(nullptr);
        tree.SetObjectTypes({otFolders, otNonFolders});
        tree.SetRoot(folder.Path("repo"));
        TTreeNode* unit = tree.Items().GetFirstNode()->GetFirstChild();
        ASSERT_NE(unit, nullptr);
        ASSERT_EQ(unit->Text(), "unit.pas");
        EXPECT_EQ(tree.ItemStatus(*unit), (host::TItemStatusInfo{TItemStatus::None, true}));
        EXPECT_EQ(shell.Listeners, 1);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (counter.Changes == 0 && std::chrono::steady_clock::now() < deadline) {
            shell.ItemStatusService().Wait(std::chrono::milliseconds(50));
            shell.DeliverItemStatus();
        }
        EXPECT_GE(counter.Changes, 1);
        EXPECT_EQ(tree.ItemStatus(*unit), (host::TItemStatusInfo{TItemStatus::Unversioned, false}));
        EXPECT_EQ(tree.ItemStatus(*tree.Items().GetFirstNode()).Status, TItemStatus::Normal);

        tree.SetUseShellImages(false);
        EXPECT_EQ(tree.ItemStatus(*unit), host::TItemStatusInfo{});
    }
    EXPECT_EQ(shell.Listeners, 0) << "the tree that went left its registration behind";
}

} // namespace

#include "shellctrls/TShellTreeView.h"

#include "host/IDataObject.h"
#include "platform/posix/DesktopTestEnvironment.h"
#include "platform/posix/ShellItemIDs.h"
#include "platform/posix/ShellTestDialogs.h"
#include "platform/posix/ShellTestFolder.h"
#include "platform/posix/ShellTestServices.h"
#include "platform/posix/TShellNamespace.h"
#include "rtl/Paths.h"
#include "rtl/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>

using namespace shellctrls;
using vcl::TShiftState;

namespace {

// The shell's commands reach GIO: the desktop, its applications and its trash are the test's.
posix_test::TDesktopTestEnvironment& Desktop = posix_test::DesktopTestEnvironment();

class ShellTree : public ::testing::Test {
protected:
    // A tree over a real temporary folder, which is also the home of the namespace's places.
    ShellTree() : FNamespace(posix::ReadShellPlaces(FDir.Path())), FServices(&FNamespace)
    {
        FTree = std::make_unique<TShellTreeView>(nullptr);
        FTree->SetObjectTypes({otFolders, otNonFolders});
        FTree->OnChange = [this](vcl::TObject* aSender, TTreeNode* aNode) {
            EXPECT_EQ(aSender, FTree.get());
            Changes.push_back(aNode ? aNode->Text() : "<none>");
        };
    }

    TTreeNode* Root() const { return FTree->Items().GetFirstNode(); }
    // The node at a path of texts below the root ("a/b.txt"), among the nodes held.
    TTreeNode* Node(const std::string& aPath) const
    {
        TTreeNode* node = Root();
        std::size_t start = 0;
        while (node && start < aPath.size()) {
            const std::size_t end = std::min(aPath.find('/', start), aPath.size());
            const std::string text = aPath.substr(start, end - start);
            TTreeNode* found = nullptr;
            for (int i = 0; i < node->Count() && !found; ++i)
                if (node->Item(i)->Text() == text)
                    found = node->Item(i);
            node = found;
            start = end + 1;
        }
        EXPECT_NE(node, nullptr) << aPath;
        return node;
    }
    static std::vector<std::string> Texts(const TTreeNode* aNode)
    {
        std::vector<std::string> texts;
        for (int i = 0; i < aNode->Count(); ++i)
            texts.push_back(aNode->Item(i)->Text());
        return texts;
    }
    std::vector<std::string> Selection() const
    {
        std::vector<std::string> texts;
        for (int i = 0; i < FTree->SelectionCount(); ++i)
            texts.push_back(FTree->Selections(i)->Text());
        return texts;
    }
    std::string UriList(const TShellFoldersArray& aArray) const
    {
        std::vector<const host::TItemIDList*> ids;
        for (std::size_t i = 0; i < aArray.Length(); ++i)
            ids.push_back(&aArray[i]->RelativeID());
        void* object = nullptr;
        const host::HRESULT result = aArray[0]->ParentShellFolder()->GetUIObjectOf(
            nullptr, static_cast<std::uint32_t>(ids.size()), ids.data(), host::IDataObject::IID, nullptr, &object);
        EXPECT_EQ(result, host::S_OK);
        if (result != host::S_OK)
            return {};
        const auto data = host::ComPtr<host::IDataObject>::Attach(static_cast<host::IDataObject*>(object));
        std::string text;
        data->GetData(host::CF_URILIST, text);
        return text;
    }

    TShellTestFolder FDir;
    posix::TShellNamespace FNamespace;
    TShellTestServices FServices;
    std::unique_ptr<TShellTreeView> FTree;
    std::vector<std::string> Changes;
};

} // namespace

// A folder root, with or without its final delimiter, gives one root node for the folder itself,
// expanded and selected, holding its items folders first; sub-folders are not read yet but show
// that they may hold items. Setting the same root again rebuilds nothing.
TEST_F(ShellTree, SetRootBuildsTheTreeUnderAFolder)
{
    FDir.File("src/u.pas");
    FDir.File("b.txt");
    FDir.File("A.txt");
    FDir.Folder("empty");
    for (const std::string& root : {FDir.Path(), FDir.Path() + "/"}) {
        Changes.clear();
        FTree->SetRoot(root);
        EXPECT_EQ(FTree->Root(), root);
        ASSERT_NE(Root(), nullptr);
        EXPECT_EQ(Root()->Data()->PathName(), FDir.Path());
        EXPECT_EQ(Root()->Text(), rtl::ExtractFileName(FDir.Path()));
        EXPECT_TRUE(Root()->Expanded());
        EXPECT_EQ(FTree->Selected(), Root());
        EXPECT_EQ(FTree->GetPath(), FDir.Path());
        EXPECT_EQ(Changes, std::vector<std::string>{Root()->Text()});
        EXPECT_EQ(Texts(Root()), (std::vector<std::string>{"empty", "src", "A.txt", "b.txt"}));

        TTreeNode* src = Node("src");
        EXPECT_TRUE(src->HasChildren());
        EXPECT_EQ(src->Count(), 0);
        EXPECT_FALSE(src->Expanded());
        EXPECT_FALSE(Node("b.txt")->HasChildren());
        EXPECT_EQ(Node("b.txt")->Data()->PathName(), FDir.Path("b.txt"));
        EXPECT_FALSE(Node("b.txt")->Data()->IsFolder());
        EXPECT_NE(Root()->Data()->ParentShellFolder(), nullptr);
        EXPECT_EQ(Root()->Data()->RelativeID().Count(), 1u);

        FTree->SetRoot(root);
        EXPECT_EQ(Changes.size(), 1u);
    }
}

// Special-folder names root the tree at their places; a root that names nothing (or a file)
// leaves the tree empty and the selection gone.
TEST_F(ShellTree, SetRootTakesSpecialFoldersAndEmptiesForNothing)
{
    FDir.Folder("Desktop");
    FDir.Folder("Documents/letters");
    FTree->SetRoot("rfDesktop");
    EXPECT_EQ(Root()->Data()->PathName(), "rfDesktop");
    EXPECT_EQ(Root()->Data()->ParentShellFolder(), nullptr);
    EXPECT_EQ(Texts(Root()),
              (std::vector<std::string>{"Desktop", rtl::ExtractFileName(FDir.Path()), "File System"}));

    FTree->SetRoot("RFPERSONAL");
    EXPECT_EQ(Root()->Data()->PathName(), FDir.Path("Documents"));
    EXPECT_EQ(Texts(Root()), std::vector<std::string>{"letters"});

    FDir.File("file.txt");
    for (const std::string& nothing : {FDir.Path("missing"), FDir.Path("file.txt"), std::string()}) {
        FTree->SetRoot("rfPersonal");
        Changes.clear();
        FTree->SetRoot(nothing);
        EXPECT_EQ(FTree->Items().Count(), 0) << nothing;
        EXPECT_EQ(FTree->Selected(), nullptr);
        EXPECT_EQ(FTree->GetPath(), "");
        EXPECT_EQ(Changes, std::vector<std::string>{"<none>"});
    }
}

// A folder of 10,000 entries is not read before its node is expanded; expanding reads it once,
// asking OnAddFolder about each entry, and collapsing and expanding again reads nothing.
TEST_F(ShellTree, FillsBigFoldersLazily)
{
    constexpr int entries = 10000;
    FDir.Folder("big");
    for (int i = 0; i < entries; ++i)
        std::ofstream(FDir.Path("big/f" + std::to_string(i)));
    FDir.File("other.txt");
    int asked = 0;
    FTree->OnAddFolder = [&](vcl::TObject*, TShellFolder*, bool&) { ++asked; };

    FTree->SetRoot(FDir.Path());
    EXPECT_EQ(asked, 2);
    TTreeNode* big = Node("big");
    EXPECT_EQ(big->Count(), 0);
    EXPECT_TRUE(big->HasChildren());
    EXPECT_EQ(FTree->Items().Count(), 3);

    big->Expand(false);
    EXPECT_EQ(asked, 2 + entries);
    EXPECT_EQ(big->Count(), entries);
    EXPECT_EQ(FTree->Items().Count(), 3 + entries);
    EXPECT_EQ(FTree->Items()[2 + entries]->Text(), "other.txt");

    big->Collapse(false);
    EXPECT_EQ(FTree->Items().Count(), 3 + entries);
    big->Expand(false);
    EXPECT_EQ(asked, 2 + entries);
}

// A node's item is made from its folder when first asked for, at any depth: its path, its ID
// lists (one segment below the folder's, as the namespace names the path) and the folder that
// holds it. The node keeps it; an array of the selection keeps reading it after a refresh.
TEST_F(ShellTree, ItemsAreMadeWhenAskedAndKept)
{
    FDir.File("x/y/deep.txt");
    FDir.File("x/y/other.txt");
    FTree->SetRoot(FDir.Path());
    FTree->SetPath(FDir.Path("x/y/deep.txt"));
    for (const char* relative : {"x", "x/y", "x/y/deep.txt"}) {
        TTreeNode* node = Node(relative);
        TShellFolder* item = node->Data();
        ASSERT_NE(item, nullptr) << relative;
        EXPECT_EQ(node->Data(), item) << relative;
        EXPECT_EQ(item->PathName(), FDir.Path(relative));
        EXPECT_EQ(item->DisplayName(), node->Text());
        EXPECT_EQ(item->AbsoluteID(), *posix::ShellIDOfPath(FDir.Path(relative)));
        EXPECT_EQ(item->RelativeID(), host::TItemIDList({node->Text()}));
        EXPECT_NE(item->ParentShellFolder(), nullptr) << relative;
    }
    EXPECT_EQ(Node("x/y/other.txt")->Data()->ParentShellFolder(), Node("x/y/deep.txt")->Data()->ParentShellFolder());
    EXPECT_TRUE(Node("x/y")->Data()->MayHaveChildren());
    EXPECT_FALSE(Node("x/y/deep.txt")->Data()->MayHaveChildren());

    TShellFoldersArray array;
    FTree->GetSelectedFoldersArray(array);
    FTree->Refresh(Root());
    EXPECT_EQ(array[0]->PathName(), FDir.Path("x/y/deep.txt"));
    EXPECT_EQ(FTree->SelectedFolder()->PathName(), FDir.Path("x/y/deep.txt"));
    EXPECT_NE(FTree->SelectedFolder(), array[0]);
}

// A node given another text keeps its item, whose name and path stay those of the file: the
// tree still finds the node by its path.
TEST_F(ShellTree, ANewTextKeepsTheItem)
{
    FDir.File("sub/a.txt");
    FTree->SetRoot(FDir.Path());
    Node("sub")->Expand(false);
    TTreeNode* node = Node("sub/a.txt");
    node->SetText("Shown");
    EXPECT_EQ(node->Text(), "Shown");
    EXPECT_EQ(node->Data()->DisplayName(), "a.txt");
    EXPECT_EQ(node->Data()->PathName(), FDir.Path("sub/a.txt"));
    FTree->SetPath(FDir.Path("sub/a.txt"));
    EXPECT_EQ(FTree->Selected(), node);
    FTree->Refresh(Node("sub"));
    EXPECT_EQ(FTree->GetPath(), FDir.Path("sub/a.txt"));
}

// The item OnAddFolder is offered describes the item as the tree will hold it: path, kind, ID
// lists and parent folder. A handler that raises leaves the folder unread, to be read again.
TEST_F(ShellTree, OnAddFolderIsOfferedTheWholeItem)
{
    FDir.File("sub/a.txt");
    FDir.Folder("sub/inner");
    FDir.File("sub/bad.txt");
    struct TOffered {
        std::string Path;
        bool IsFolder;
        bool MayHaveChildren;
        host::TItemIDList Absolute;
        host::TItemIDList Relative;
        bool HasParentFolder;
    };
    std::vector<TOffered> offered;
    bool raise = true;
    FTree->OnAddFolder = [&](vcl::TObject*, TShellFolder* aFolder, bool&) {
        if (raise && rtl::ExtractFileName(aFolder->PathName()) == "bad.txt")
            throw std::runtime_error("refused");
        offered.push_back({aFolder->PathName(), aFolder->IsFolder(), aFolder->MayHaveChildren(),
                           aFolder->AbsoluteID(), aFolder->RelativeID(), aFolder->ParentShellFolder() != nullptr});
    };
    FTree->SetRoot(FDir.Path());
    offered.clear();
    TTreeNode* sub = Node("sub");
    EXPECT_THROW(sub->Expand(false), std::runtime_error);
    EXPECT_EQ(sub->Count(), 0);
    EXPECT_FALSE(sub->Expanded());
    EXPECT_TRUE(sub->HasChildren());

    raise = false;
    offered.clear();
    sub->Expand(false);
    ASSERT_EQ(offered.size(), 3u);
    ASSERT_EQ(sub->Count(), 3);
    for (int i = 0; i < sub->Count(); ++i) {
        const TShellFolder* held = sub->Item(i)->Data();
        const TOffered& o = offered[static_cast<std::size_t>(i)];
        EXPECT_EQ(o.Path, held->PathName());
        EXPECT_EQ(o.IsFolder, held->IsFolder());
        EXPECT_EQ(o.MayHaveChildren, held->MayHaveChildren());
        EXPECT_EQ(o.Absolute, held->AbsoluteID());
        EXPECT_EQ(o.Relative, held->RelativeID());
        EXPECT_TRUE(o.HasParentFolder);
    }
}

// A folder whose items are mostly refused holds the few it keeps as any other: their order, kind,
// paths and parent folder.
TEST_F(ShellTree, KeepsTheFewItemsLeftByOnAddFolder)
{
    for (const char* name : {"a.tmp", "b.tmp", "c.pas", "d.tmp", "e.tmp", "f.tmp"})
        FDir.File(name);
    FDir.File("keep/inner.pas");
    FTree->OnAddFolder = [](vcl::TObject*, TShellFolder* aFolder, bool& aCanAdd) {
        aCanAdd = rtl::ExtractFileExt(aFolder->PathName()) != ".tmp";
    };
    FTree->SetRoot(FDir.Path());
    EXPECT_EQ(Texts(Root()), (std::vector<std::string>{"keep", "c.pas"}));
    EXPECT_TRUE(Node("keep")->HasChildren());
    EXPECT_TRUE(Node("keep")->Data()->IsFolder());
    EXPECT_EQ(Node("c.pas")->Data()->PathName(), FDir.Path("c.pas"));
    EXPECT_NE(Node("c.pas")->Data()->ParentShellFolder(), nullptr);
    Node("keep")->Expand(false);
    EXPECT_EQ(Texts(Node("keep")), std::vector<std::string>{"inner.pas"});
}

// OnAddFolder hears about every item, each with its path, and the items it refuses stay out.
TEST_F(ShellTree, OnAddFolderKeepsItemsOut)
{
    FDir.File("keep.pas");
    FDir.File("drop.tmp");
    FDir.File("sub/drop2.tmp");
    FDir.File("sub/keep2.pas");
    std::vector<std::string> asked;
    FTree->OnAddFolder = [&](vcl::TObject* aSender, TShellFolder* aFolder, bool& aCanAdd) {
        EXPECT_EQ(aSender, FTree.get());
        EXPECT_TRUE(aCanAdd);
        asked.push_back(aFolder->PathName());
        aCanAdd = rtl::ExtractFileExt(aFolder->PathName()) != ".tmp";
    };
    FTree->SetRoot(FDir.Path());
    Node("sub")->Expand(false);
    EXPECT_EQ(asked, (std::vector<std::string>{FDir.Path("sub"), FDir.Path("drop.tmp"), FDir.Path("keep.pas"),
                                               FDir.Path("sub/drop2.tmp"), FDir.Path("sub/keep2.pas")}));
    EXPECT_EQ(Texts(Root()), (std::vector<std::string>{"sub", "keep.pas"}));
    EXPECT_EQ(Texts(Node("sub")), std::vector<std::string>{"keep2.pas"});
}

// Refresh reads the folder again: items that appeared show up, expanded sub-folders are read
// again and stay expanded, and a selected item that still exists stays selected.
TEST_F(ShellTree, RefreshShowsNewItemsAndKeepsState)
{
    FDir.File("sub/a.txt");
    FTree->SetRoot(FDir.Path());
    Node("sub")->Expand(false);
    FTree->ClickNode(Node("sub/a.txt"), {});
    FDir.File("new.txt");
    FDir.File("sub/b.txt");
    int asked = 0;
    FTree->OnAddFolder = [&](vcl::TObject*, TShellFolder*, bool&) { ++asked; };
    Changes.clear();

    FTree->Refresh(Root());
    EXPECT_EQ(Texts(Root()), (std::vector<std::string>{"sub", "new.txt"}));
    EXPECT_TRUE(Node("sub")->Expanded());
    EXPECT_EQ(Texts(Node("sub")), (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(asked, 4);
    EXPECT_EQ(FTree->Selected(), Node("sub/a.txt"));
    EXPECT_TRUE(Node("sub/a.txt")->Selected());
    EXPECT_EQ(Changes, std::vector<std::string>{"a.txt"});

    // A selected item that went away gives the selection to the refreshed node.
    std::filesystem::remove(FDir.Path("sub/a.txt"));
    FTree->Refresh(Node("sub"));
    EXPECT_EQ(Texts(Node("sub")), std::vector<std::string>{"b.txt"});
    EXPECT_EQ(FTree->Selected(), Node("sub"));
    EXPECT_EQ(Changes.back(), "sub");
    FTree->Refresh(nullptr);
}

// Deleting a node's children forgets them (the folder counts as unread again) and moves a
// selection inside to the node; refreshing reads the folder, expanding shows it.
TEST_F(ShellTree, DeleteChildrenThenRefresh)
{
    FDir.File("a.txt");
    FTree->SetRoot(FDir.Path());
    FTree->ClickNode(Node("a.txt"), {});
    Changes.clear();
    Root()->DeleteChildren();
    EXPECT_EQ(Root()->Count(), 0);
    EXPECT_TRUE(Root()->HasChildren());
    EXPECT_EQ(FTree->Selected(), Root());
    EXPECT_EQ(Changes, std::vector<std::string>{Root()->Text()});

    FTree->Refresh(Root());
    EXPECT_EQ(Texts(Root()), std::vector<std::string>{"a.txt"});
    EXPECT_FALSE(Root()->Expanded());
    Root()->Expand(false);
    EXPECT_TRUE(Root()->Expanded());
}

// Items index every node held in depth-first order from the root, collapsed branches included
// and folders never read left out; each node's absolute index is its place there.
TEST_F(ShellTree, ItemsIndexDepthFirst)
{
    FDir.File("a/a1.txt");
    FDir.File("a/a2/deep.txt");
    FDir.File("b/b1.txt");
    FDir.File("c.txt");
    FDir.File("d/unread.txt");
    FTree->SetRoot(FDir.Path());
    Node("a")->Expand(false);
    Node("a/a2")->Expand(false);
    Node("b")->Expand(false);
    Node("b")->Collapse(false);

    const std::vector<std::string> order = {rtl::ExtractFileName(FDir.Path()), "a", "a2", "deep.txt", "a1.txt", "b",
                                            "b1.txt", "d", "c.txt"};
    ASSERT_EQ(FTree->Items().Count(), static_cast<int>(order.size()));
    for (int i = 0; i < FTree->Items().Count(); ++i) {
        EXPECT_EQ(FTree->Items()[i]->Text(), order[static_cast<std::size_t>(i)]);
        EXPECT_EQ(FTree->Items()[i]->AbsoluteIndex(), i);
    }
    EXPECT_EQ(FTree->Items()[-1], nullptr);
    EXPECT_EQ(FTree->Items()[FTree->Items().Count()], nullptr);
    EXPECT_EQ(Node("a/a2/deep.txt")->Level(), 3);
    EXPECT_EQ(Node("b")->GetNextSibling(), Node("d"));
}

// An empty folder shows an expand button until it is read; then it has none and stays collapsed.
TEST_F(ShellTree, EmptyFolderLosesItsButtonOnExpand)
{
    FDir.Folder("empty");
    FTree->SetRoot(FDir.Path());
    TTreeNode* empty = Node("empty");
    EXPECT_TRUE(empty->HasChildren());
    empty->Expand(false);
    EXPECT_FALSE(empty->Expanded());
    EXPECT_FALSE(empty->HasChildren());
}

// Clicks with Ctrl and Shift build the selection as the multi-select style says: Ctrl adds or
// takes away one node, Shift takes the shown range from the last node clicked, and under
// siblings-only a node of another parent replaces the selection.
TEST_F(ShellTree, MultiSelectFollowsTheStyle)
{
    for (const char* name : {"f1", "f2", "f3", "f4", "sub/s1", "sub/s2"})
        FDir.File(name);
    const TShiftState none{}, ctrl{vcl::ssCtrl}, shift{vcl::ssShift}, both{vcl::ssCtrl, vcl::ssShift};
    const TMultiSelectStyle siblings{msControlSelect, msShiftSelect, msSiblingOnly};
    const TMultiSelectStyle anyNode{msControlSelect, msShiftSelect};
    struct TClick {
        const char* Node;
        TShiftState Shift;
    };
    struct TCase {
        bool MultiSelect;
        TMultiSelectStyle Style;
        std::vector<TClick> Clicks;
        std::vector<std::string> Selection; // Selected is the last
        std::string Selected;
    };
    const TCase cases[] = {
        {true, siblings, {{"f1", none}, {"f2", ctrl}, {"f4", ctrl}}, {"f1", "f2", "f4"}, "f4"},
        {true, siblings, {{"f1", none}, {"f2", ctrl}, {"f2", ctrl}}, {"f1"}, "f1"},
        {true, siblings, {{"f1", none}, {"f1", ctrl}}, {}, "<none>"},
        {true, siblings, {{"f2", none}, {"f4", shift}}, {"f2", "f3", "f4"}, "f4"},
        {true, siblings, {{"f4", none}, {"f2", shift}}, {"f2", "f3", "f4"}, "f2"},
        {true, siblings, {{"f1", none}, {"f3", ctrl}, {"f4", both}}, {"f1", "f3", "f4"}, "f4"},
        {true, siblings, {{"f1", none}, {"f2", ctrl}, {"sub/s1", ctrl}}, {"s1"}, "s1"},
        {true, siblings, {{"f3", none}, {"sub/s1", shift}}, {"s1"}, "s1"},
        {true, siblings, {{"f1", none}, {"sub/s2", shift}, {"sub/s1", shift}}, {"s1", "s2"}, "s1"},
        {true, anyNode, {{"f1", none}, {"sub/s1", ctrl}}, {"f1", "s1"}, "s1"},
        {true, anyNode, {{"sub", none}, {"f1", shift}}, {"sub", "s1", "s2", "f1"}, "f1"},
        {true, TMultiSelectStyle{msShiftSelect}, {{"f1", none}, {"f2", ctrl}}, {"f2"}, "f2"},
        {false, siblings, {{"f1", none}, {"f2", ctrl}, {"f4", shift}}, {"f4"}, "f4"},
    };
    FTree->SetRoot(FDir.Path());
    Node("sub")->Expand(false);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const TCase& c = cases[i];
        FTree->SetMultiSelect(c.MultiSelect);
        FTree->SetMultiSelectStyle(c.Style);
        for (const TClick& click : c.Clicks)
            FTree->ClickNode(Node(click.Node), click.Shift);
        EXPECT_EQ(Selection(), c.Selection) << "case " << i;
        EXPECT_EQ(FTree->Selected() ? FTree->Selected()->Text() : "<none>", c.Selected) << "case " << i;
        EXPECT_EQ(Changes.back(), c.Selected) << "case " << i;
        for (int n = 0; n < FTree->Items().Count(); ++n)
            EXPECT_EQ(FTree->Items()[n]->Selected(),
                      std::count(c.Selection.begin(), c.Selection.end(), FTree->Items()[n]->Text()) == 1)
                << "case " << i << " node " << FTree->Items()[n]->Text();
    }

    // A click that changes nothing raises no change.
    FTree->ClickNode(Node("f1"), none);
    const std::size_t changes = Changes.size();
    FTree->ClickNode(Node("f1"), none);
    EXPECT_EQ(Changes.size(), changes);
}

// The context menu of a right click: the shell's commands numbered from 100 after what the
// handler inserts by position; a chosen identifier k arrives as k - 1; the shell's command is
// carried out on the selection when the handler leaves it unhandled, and not otherwise.
TEST_F(ShellTree, ContextMenuRoutesCommands)
{
    FDir.File("a.pas");
    FDir.File("b.pas");
    FTree->SetRoot(FDir.Path());
    FTree->SetMultiSelect(true);
    FTree->SetMultiSelectStyle({msControlSelect, msShiftSelect, msSiblingOnly});
    FTree->SetRightClickSelect(true);
    FTree->ClickNode(Node("a.pas"), {});
    FTree->ClickNode(Node("b.pas"), {vcl::ssCtrl});

    FTree->OnInvokeContextMenu = [&](TShellContextMenu* aMenu, TShellFolder* aFolder, const TShellFoldersArray& aArray) {
        EXPECT_EQ(aFolder->PathName(), FDir.Path("b.pas"));
        EXPECT_EQ(aArray.Length(), 2u);
        aMenu->InsertMenu(0, MF_STRING | MF_DISABLED, 1, "Add to project");
        aMenu->InsertMenu(1, MF_STRING, 2, "Open with IDE");
        aMenu->InsertMenu(2, MF_SEPARATOR, 3, "");
    };
    std::vector<std::string> commands;
    FTree->OnContextMenuCommand = [&](TShellContextMenu* aMenu, int aCommandID, const std::string& aVerb,
                                      TShellFolder* aFolder, const TShellFoldersArray& aArray, bool& aHandled) {
        EXPECT_NE(aMenu, nullptr);
        EXPECT_FALSE(aHandled);
        commands.push_back(std::to_string(aCommandID) + " " + aVerb + " " + rtl::ExtractFileName(aFolder->PathName()) +
                           " " + std::to_string(aArray.Length()));
        aHandled = aCommandID == 1 || aVerb == "reveal";
    };

    TShellContextMenu* menu = FTree->ContextPopup(Node("b.pas"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Selection(), (std::vector<std::string>{"a.pas", "b.pas"}));
    std::vector<std::string> layout;
    for (int i = 0; i < menu->Count(); ++i)
        layout.push_back(std::to_string(menu->Items(i).ID) + " " + menu->Items(i).Caption);
    EXPECT_EQ(layout, (std::vector<std::string>{"1 Add to project", "2 Open with IDE", "3 ", "100 Open",
                                                "101 Open With Kavrin Test Editor", "102 Open With Kavrin Test Viewer",
                                                "0 ", "103 Show in File Manager", "0 ", "104 Copy",
                                                "105 Move to Trash"}));

    struct TChoice {
        int ID;
        std::vector<std::string> Commands; // what OnContextMenuCommand heard
        std::size_t Executed;              // the shell's opens so far
    };
    const TChoice choices[] = {
        {2, {"1  b.pas 2"}, 0},                  // the handler's own command, handled
        {1, {}, 0},                              // disabled: cannot be chosen
        {3, {}, 0},                              // a separator
        {0, {}, 0},                              // nothing chosen
        {103, {"102 reveal b.pas 2"}, 0},        // a shell command the handler takes over
        {100, {"99 open b.pas 2"}, 2},           // left to the shell: opens both selected items
    };
    for (const TChoice& choice : choices) {
        commands.clear();
        ASSERT_NE(FTree->ContextPopup(Node("b.pas")), nullptr);
        FTree->ChooseContextCommand(choice.ID);
        EXPECT_EQ(commands, choice.Commands) << choice.ID;
        EXPECT_EQ(FServices.Executed.size(), choice.Executed) << choice.ID;
        EXPECT_EQ(FTree->ContextMenu(), nullptr);
    }
    EXPECT_EQ(FServices.Executed, (std::vector<std::string>{"open " + FDir.Path("a.pas") + " 1",
                                                            "open " + FDir.Path("b.pas") + " 1"}));
    EXPECT_TRUE(FServices.Started.empty());
    FTree->ChooseContextCommand(100);
    EXPECT_EQ(FServices.Executed.size(), 2u);
}

// A right click on an unselected node selects it when RightClickSelect is set; otherwise the
// selection stays and the menu is for the clicked node alone.
TEST_F(ShellTree, RightClickSelectDecidesTheMenuItems)
{
    FDir.File("a.pas");
    FDir.File("c.txt");
    FTree->SetRoot(FDir.Path());
    std::size_t arrayLength = 0;
    FTree->OnInvokeContextMenu = [&](TShellContextMenu*, TShellFolder* aFolder, const TShellFoldersArray& aArray) {
        EXPECT_EQ(aFolder->PathName(), FDir.Path("c.txt"));
        arrayLength = aArray.Length();
        EXPECT_EQ(aArray[0]->PathName(), FDir.Path("c.txt"));
    };
    FTree->ClickNode(Node("a.pas"), {});
    FTree->ContextPopup(Node("c.txt"));
    EXPECT_EQ(FTree->Selected(), Node("a.pas"));
    EXPECT_EQ(arrayLength, 1u);

    FTree->SetRightClickSelect(true);
    FTree->ContextPopup(Node("c.txt"));
    EXPECT_EQ(FTree->Selected(), Node("c.txt"));
    EXPECT_EQ(Changes.back(), "c.txt");
    EXPECT_EQ(arrayLength, 1u);
    EXPECT_EQ(FTree->ContextPopup(nullptr), nullptr);
}

// A shell command that changes the folder (Rename, Move to Trash) is followed by a new reading
// of the folders that held the items, as a user expects to see the change; one that changes
// nothing (Copy) leaves the folder as it was read. A root that is renamed or moved away leaves
// the tree empty.
TEST_F(ShellTree, ShellCommandsThatChangeTheFolderReadItAgain)
{
    FDir.File("w/a.pas");
    FDir.File("w/sub/b.pas");
    FTree->SetRoot(FDir.Path("w"));
    Node("sub")->Expand(false);
    FDir.File("w/later.txt"); // shows only when the folder is read again
    const auto choose = [&](const std::string& aNode, const std::string& aCaption) {
        TShellContextMenu* menu = FTree->ContextPopup(Node(aNode));
        ASSERT_NE(menu, nullptr);
        int id = 0;
        for (int i = 0; i < menu->Count(); ++i)
            if (menu->Items(i).Caption == aCaption)
                id = menu->Items(i).ID;
        ASSERT_NE(id, 0) << aCaption;
        FTree->ChooseContextCommand(id);
    };

    choose("a.pas", "Copy");
    EXPECT_EQ(Texts(Root()), (std::vector<std::string>{"sub", "a.pas"}));

    {
        const auto dialogs = TShellTestDialogs::Answering("renamed.pas");
        choose("a.pas", "Rename...");
    }
    EXPECT_EQ(Texts(Root()), (std::vector<std::string>{"sub", "later.txt", "renamed.pas"}));
    EXPECT_TRUE(Node("sub")->Expanded());

    const auto dialogs = TShellTestDialogs::AnsweringQuestions(vcl::mrYes);
    choose("sub/b.pas", "Move to Trash");
    EXPECT_EQ(Node("sub")->Count(), 0);
    EXPECT_TRUE(std::filesystem::exists(Desktop.TrashFiles() + "/b.pas"));

    choose("", "Move to Trash");
    EXPECT_EQ(dialogs.Shown(), (std::vector<std::string>{"question: Move \"b.pas\" to the trash?",
                                                         "question: Move the folder \"w\" and everything in it to the trash?"}));
    EXPECT_EQ(Root(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(FDir.Path("w")));
}

// F2 renames the selected item and Delete moves the selection to the trash, as the menu's
// commands do, and the selection goes to the renamed item, else to the next item, else to the
// one before, never to the folder; modifiers, a key OnKeyDown took, a second item for F2, the
// root and the desktop's places leave the key alone.
TEST_F(ShellTree, F2RenamesAndDeleteMovesToTrash)
{
    FDir.File("k/one.txt");
    FDir.File("k/two.txt");
    FDir.File("k/three.txt");
    FDir.File("k/four.txt");
    FTree->SetRoot(FDir.Path("k"));
    FTree->SetMultiSelect(true);
    const auto press = [&](std::uint16_t aKey, TShiftState aShift = {}) {
        FTree->KeyDown(aKey, aShift);
        return aKey;
    };

    FTree->ClickNode(Node("one.txt"), {});
    {
        const auto dialogs = TShellTestDialogs::Answering("first.txt");
        EXPECT_EQ(press(113), 0);
        EXPECT_EQ(dialogs.Shown(), std::vector<std::string>{"ask: New name for \"one.txt\":"});
    }
    EXPECT_EQ(Texts(Root()), (std::vector<std::string>{"first.txt", "four.txt", "three.txt", "two.txt"}));
    EXPECT_EQ(Selection(), std::vector<std::string>{"first.txt"});

    FTree->ClickNode(Node("four.txt"), {});
    {
        const auto dialogs = TShellTestDialogs::AnsweringQuestions(vcl::mrYes);
        EXPECT_EQ(press(46), 0);
        EXPECT_EQ(dialogs.Shown(), std::vector<std::string>{"question: Move \"four.txt\" to the trash?"});
    }
    EXPECT_EQ(Selection(), std::vector<std::string>{"three.txt"});

    FTree->ClickNode(Node("three.txt"), {});
    FTree->ClickNode(Node("two.txt"), {vcl::ssCtrl});
    const auto dialogs = TShellTestDialogs::AnsweringQuestions(vcl::mrYes);
    EXPECT_EQ(press(113), 113);               // Rename takes one item
    EXPECT_EQ(press(46, {vcl::ssShift}), 46); // not the plain key
    FTree->OnKeyDown = [](vcl::TObject*, std::uint16_t& aKey, TShiftState) { aKey = aKey == 46 ? 0 : aKey; };
    EXPECT_EQ(press(46), 0);
    EXPECT_EQ(Texts(Root()), (std::vector<std::string>{"first.txt", "three.txt", "two.txt"}));
    FTree->OnKeyDown = nullptr;
    EXPECT_EQ(press(46), 0);
    EXPECT_EQ(Texts(Root()), (std::vector<std::string>{"first.txt"}));
    EXPECT_EQ(Selection(), std::vector<std::string>{"first.txt"}); // the item before, not the folder
    for (const char* name : {"four.txt", "three.txt", "two.txt"})
        EXPECT_TRUE(std::filesystem::exists(Desktop.TrashFiles() + "/" + name)) << name;
    EXPECT_EQ(dialogs.Shown(), std::vector<std::string>{"question: Move 2 items to the trash?"});

    // The root is the folder shown, not an item to rename or throw away with a stray key.
    FTree->ClickNode(Root(), {});
    EXPECT_EQ(press(46), 46);
    EXPECT_EQ(press(113), 113);
    EXPECT_TRUE(std::filesystem::exists(FDir.Path("k")));
    FTree->SetRoot("rfDesktop");
    FTree->ClickNode(Root()->Item(0), {});
    EXPECT_EQ(press(46), 46);
    EXPECT_EQ(press(113), 113);
}

// Each node's icon is the one the namespace names for its item: by type for files, as a folder
// or a place for folders; none without shell images.
TEST_F(ShellTree, NodesCarryTheIconsOfTheirTypes)
{
    FDir.File("i/unit1.pas");
    FDir.File("i/photo.png");
    FDir.Folder("i/sub");
    FTree->SetRoot(FDir.Path("i"));
    const std::pair<const char*, host::TShellIconName> cases[] = {
        {"", {"folder", "inode-directory"}},
        {"sub", {"folder", "inode-directory"}},
        {"unit1.pas", {"text-x-pascal", "text-x-generic"}},
        {"photo.png", {"image-png", "image-x-generic"}},
    };
    for (const auto& [node, icon] : cases)
        EXPECT_EQ(FTree->IconName(*Node(node)), icon) << node;
    FTree->SetUseShellImages(false);
    EXPECT_EQ(FTree->IconName(*Node("unit1.pas")), host::TShellIconName());

    FTree->SetUseShellImages(true);
    FTree->SetRoot("rfDesktop");
    EXPECT_EQ(FTree->IconName(*Root()).Name, "user-desktop");
    EXPECT_EQ(FTree->IconName(*Root()->Item(0)).Name, "user-home");
    EXPECT_EQ(FTree->IconName(*Root()->Item(1)).Name, "drive-harddisk");
}

// SetPath selects a deep item, expanding every folder on the way; an item the tree cannot hold
// changes nothing. Under the desktop it goes through the deepest place that holds the path.
TEST_F(ShellTree, SetPathExpandsToTheItem)
{
    FDir.File("x/y/z/deep.txt");
    FDir.File("x/hidden.tmp");
    FTree->OnAddFolder = [](vcl::TObject*, TShellFolder* aFolder, bool& aCanAdd) {
        aCanAdd = rtl::ExtractFileExt(aFolder->PathName()) != ".tmp";
    };
    FTree->SetRoot(FDir.Path());
    FTree->SetPath(FDir.Path("x/y/z/deep.txt"));
    EXPECT_EQ(FTree->GetPath(), FDir.Path("x/y/z/deep.txt"));
    EXPECT_EQ(Changes.back(), "deep.txt");
    for (const char* folder : {"x", "x/y", "x/y/z"})
        EXPECT_TRUE(Node(folder)->Expanded()) << folder;

    FTree->SetPath(FDir.Path("x/y") + "/");
    EXPECT_EQ(FTree->Selected(), Node("x/y"));
    const std::size_t changes = Changes.size();
    for (const std::string& outside :
         {FDir.Path("x/missing.txt"), FDir.Path("x/hidden.tmp"), FDir.Path() + "-other/a", std::string("relative")}) {
        FTree->SetPath(outside);
        EXPECT_EQ(FTree->Selected(), Node("x/y")) << outside;
    }
    EXPECT_EQ(Changes.size(), changes);

    FDir.File("Desktop/note.txt");
    FTree->SetRoot("rfDesktop");
    FTree->SetPath(FDir.Path("Desktop/note.txt"));
    ASSERT_NE(FTree->Selected(), nullptr);
    EXPECT_EQ(FTree->Selected()->Parent()->Data()->PathName(), FDir.Path("Desktop"));
    EXPECT_EQ(FTree->Selected()->Parent()->Parent(), Root());
}

// An item made after its folder was read (an editor saved a new file there) is taken in when
// SetPath asks for it: one look at it, offered to OnAddFolder as at a fill, put in its place
// among the nodes already there and selected; a folder made since leads on to what it holds. An
// item the handler refuses, or a name the folder does not hold, changes nothing.
TEST_F(ShellTree, SetPathTakesInItemsMadeAfterTheFill)
{
    FDir.File("b.pas");
    FDir.File("d.pas");
    FDir.Folder("sub");
    std::vector<std::string> offered;
    FTree->OnAddFolder = [&](vcl::TObject*, TShellFolder* aFolder, bool& aCanAdd) {
        offered.push_back(aFolder->DisplayName());
        aCanAdd = rtl::ExtractFileExt(aFolder->PathName()) != ".tmp";
    };
    FTree->SetRoot(FDir.Path());
    offered.clear();

    FDir.File("c.pas");
    FTree->SetPath(FDir.Path("c.pas"));
    EXPECT_EQ(FTree->GetPath(), FDir.Path("c.pas"));
    EXPECT_EQ(Texts(Root()), (std::vector<std::string>{"sub", "b.pas", "c.pas", "d.pas"}));
    EXPECT_EQ(offered, std::vector<std::string>{"c.pas"});

    FDir.File("new/deep.pas");
    FTree->SetPath(FDir.Path("new/deep.pas"));
    EXPECT_EQ(FTree->GetPath(), FDir.Path("new/deep.pas"));
    EXPECT_EQ(Texts(Root()), (std::vector<std::string>{"new", "sub", "b.pas", "c.pas", "d.pas"}));
    EXPECT_TRUE(Node("new")->Expanded());

    // More than the folder's nodes had room for.
    std::vector<std::string> expected = Texts(Root());
    for (const char* name : {"A.pas", "e.pas", "aa.pas", "f.pas", "B2.pas", "g.pas", "z.pas"}) {
        FDir.File(name);
        FTree->SetPath(FDir.Path(name));
        EXPECT_EQ(FTree->GetPath(), FDir.Path(name));
        expected.push_back(name);
    }
    std::sort(expected.begin() + 2, expected.end(), [](const std::string& a, const std::string& b) {
        return rtl::AnsiCompareText(a, b) < 0;
    });
    EXPECT_EQ(Texts(Root()), expected);

    offered.clear();
    FDir.File("x.tmp");
    for (const char* name : {"x.tmp", "missing.pas", "sub/missing.pas"}) {
        FTree->SetPath(FDir.Path(name));
        EXPECT_EQ(FTree->GetPath(), FDir.Path("z.pas")) << name;
    }
    EXPECT_EQ(Texts(Root()), expected);
    EXPECT_EQ(offered, std::vector<std::string>{"x.tmp"});
}

// The left-button-down state runs from a left press to the left release, whether the host
// reports the release or the tree is sent the button-up message; other buttons leave it.
TEST_F(ShellTree, TracksTheLeftButton)
{
    std::vector<std::string> events;
    FTree->OnMouseDown = [&](vcl::TObject*, vcl::TMouseButton aButton, TShiftState, int aX, int aY) {
        events.push_back("down " + std::to_string(aButton) + " " + std::to_string(aX) + "," + std::to_string(aY));
    };
    FTree->OnMouseMove = [&](vcl::TObject*, TShiftState, int aX, int aY) {
        events.push_back("move " + std::to_string(aX) + "," + std::to_string(aY));
    };
    FTree->OnMouseUp = [&](vcl::TObject*, vcl::TMouseButton aButton, TShiftState, int aX, int aY) {
        events.push_back("up " + std::to_string(aButton) + " " + std::to_string(aX) + "," + std::to_string(aY));
    };
    FTree->MouseDown(vcl::mbRight, {}, 1, 1);
    EXPECT_FALSE(FTree->LeftButtonDown());
    FTree->MouseDown(vcl::mbLeft, {}, 3, 4);
    EXPECT_TRUE(FTree->LeftButtonDown());
    FTree->MouseMove({vcl::ssLeft}, 9, 4);
    FTree->MouseUp(vcl::mbRight, {}, 9, 4);
    EXPECT_TRUE(FTree->LeftButtonDown());
    EXPECT_EQ(FTree->Perform(WM_LBUTTONUP, 0, (20 << 16) | 10), 0);
    EXPECT_FALSE(FTree->LeftButtonDown());
    FTree->MouseDown(vcl::mbLeft, {}, 0, 0);
    FTree->MouseUp(vcl::mbLeft, {}, 0, 0);
    EXPECT_FALSE(FTree->LeftButtonDown());
    EXPECT_EQ(events, (std::vector<std::string>{"down 1 1,1", "down 0 3,4", "move 9,4", "up 1 9,4", "up 0 10,20",
                                                "down 0 0,0", "up 0 0,0"}));
}

// The selected items travel as one data object from their parent folder, in selection order,
// as a URI list; the array keeps its items readable after the tree is gone.
TEST_F(ShellTree, SelectionGivesADataObject)
{
    FDir.File("zwei.pas");
    FDir.File("eins datei.txt");
    FDir.Folder("sub");
    FTree->SetRoot(FDir.Path());
    FTree->SetMultiSelect(true);
    FTree->ClickNode(Node("zwei.pas"), {});
    FTree->ClickNode(Node("eins datei.txt"), {vcl::ssCtrl});

    TShellFoldersArray array;
    FTree->GetSelectedFoldersArray(array);
    ASSERT_EQ(array.Length(), 2u);
    EXPECT_EQ(array[0]->PathName(), FDir.Path("zwei.pas"));
    EXPECT_EQ(array[1]->ParentShellFolder(), FTree->SelectedFolder()->ParentShellFolder());
    EXPECT_EQ(array[1]->RelativeID().Count(), 1u);
    EXPECT_EQ(array[1]->AbsoluteID(), Root()->Data()->AbsoluteID().Append(array[1]->RelativeID()));
    const std::string expected =
        "file://" + FDir.Path("zwei.pas") + "\r\nfile://" + FDir.Path() + "/eins%20datei.txt\r\n";
    EXPECT_EQ(UriList(array), expected);

    const TShellFoldersArray copy = array;
    FTree->GetSelectedFoldersArray(array);
    FTree.reset();
    EXPECT_EQ(copy[1]->PathName(), FDir.Path("eins datei.txt"));
    EXPECT_EQ(UriList(copy), expected);
}

// ObjectTypes decide what the tree lists; changing them rebuilds a built tree.
TEST_F(ShellTree, ObjectTypesChooseTheItems)
{
    FDir.File("a.txt");
    FDir.File(".hidden");
    FDir.Folder("sub");
    FDir.Folder(".config");
    struct TCase {
        TShellObjectTypes Types;
        std::vector<std::string> Texts;
    };
    const TCase cases[] = {
        {{otFolders}, {"sub"}},
        {{otNonFolders}, {"a.txt"}},
        {{otFolders, otNonFolders}, {"sub", "a.txt"}},
        {{otFolders, otNonFolders, otHidden}, {".config", "sub", ".hidden", "a.txt"}},
    };
    FTree->SetRoot(FDir.Path());
    for (const TCase& c : cases) {
        Changes.clear();
        FTree->SetObjectTypes(c.Types);
        EXPECT_EQ(Texts(Root()), c.Texts);
        EXPECT_EQ(Changes.size(), 1u);
    }
    FTree->SetObjectTypes(cases[3].Types);
    EXPECT_EQ(Changes.size(), 1u);
}

// While a form description is applied, setting the root builds nothing; the tree is built once
// the description is loaded.
TEST_F(ShellTree, BuildsOnceLoaded)
{
    FDir.File("a.txt");
    {
        vcl::TComponent::TLoadingScope loading(*FTree);
        FTree->SetObjectTypes({otFolders});
        FTree->SetRoot(FDir.Path());
        FTree->SetObjectTypes({otFolders, otNonFolders});
        EXPECT_EQ(FTree->Items().Count(), 0);
    }
    FTree->Loaded();
    EXPECT_EQ(Texts(Root()), std::vector<std::string>{"a.txt"});
    EXPECT_EQ(Changes.size(), 1u);
}

// The tree's context menu, adding files to the project and dragging the selection out, on real
// folders in the in-memory IDE.
#include "PackageFixture.h"
#include "TSimModule.h"
#include "host/IDropSource.h"
#include "shellctrls/TShellContextMenu.h"
#include "shellctrls/TShellFolder.h"
#include "shellctrls/TShellTreeView.h"
#include "shellctrls/TTreeNodes.h"
#include "vcl/TAction.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using uExplorer::TfrmExplorer;

namespace {

namespace fs = std::filesystem;

class ContextTest : public PackageFixture {
protected:
    std::string MakeFile(const std::string& aRelative)
    {
        const fs::path path = fs::path(Session.Path(aRelative));
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "unit x;";
        return path.string();
    }
    // Selects the files (the first alone, the others with Ctrl) and chooses an item of the
    // window's menu for them by its identifier (1 add to project, 2 open with the IDE).
    void Choose(int aID, const std::vector<std::string>& aFiles)
    {
        TfrmExplorer& w = Explorer();
        shellctrls::TShellTreeView& tree = *w.ShellTreeView1;
        tree.SetRoot(Session.Folder());
        std::vector<shellctrls::TTreeNode*> nodes;
        for (const std::string& file : aFiles) {
            tree.SetPath(file);
            nodes.push_back(tree.Selected());
        }
        tree.SetSelected(nodes.front());
        for (std::size_t i = 1; i < nodes.size(); ++i)
            tree.ClickNode(nodes[i], {vcl::ssCtrl});
        ASSERT_NE(tree.ContextPopup(nodes.front()), nullptr);
        tree.ChooseContextCommand(aID);
    }
    std::vector<std::string> Added()
    {
        std::vector<std::string> files;
        for (const auto& added : Session.Ide().ActiveProject()->AddedFiles())
            files.push_back(added.FileName);
        return files;
    }
};

} // namespace

// Which selections may be added: units and packages only, in any letter case, no folder.
TEST_F(ContextTest, WhatMayBeAdded)
{
    fs::create_directories(Session.Path("dir"));
    struct Row {
        std::vector<std::string> Names;
        bool Valid;
    };
    const Row rows[] = {
        {{"a.pas", "b.PAS", "c.dc", "d.DCP"}, true}, {{"a.pas", "x.txt"}, false},
        {{"a.pas", "dir"}, false},                   {{"Makefile"}, false},
    };
    TfrmExplorer& w = Explorer();
    w.ShellTreeView1->SetRoot(Session.Folder());
    for (const Row& row : rows) {
        std::vector<shellctrls::TTreeNode*> nodes;
        for (const std::string& name : row.Names) {
            if (name != "dir")
                MakeFile(name);
            w.ShellTreeView1->Refresh(w.ShellTreeView1->Items().GetFirstNode());
        }
        for (const std::string& name : row.Names) {
            w.ShellTreeView1->SetPath(Session.Path(name));
            nodes.push_back(w.ShellTreeView1->Selected());
        }
        w.ShellTreeView1->SetSelected(nodes.front());
        for (std::size_t i = 1; i < nodes.size(); ++i)
            w.ShellTreeView1->ClickNode(nodes[i], {vcl::ssCtrl});
        shellctrls::TShellFoldersArray items;
        w.ShellTreeView1->GetSelectedFoldersArray(items);
        ASSERT_EQ(items.Length(), row.Names.size());
        EXPECT_EQ(TfrmExplorer::IsValidToAddToProject(items), row.Valid) << row.Names.front() << " " << row.Names.back();
    }
    EXPECT_TRUE(TfrmExplorer::IsValidToAddToProject(shellctrls::TShellFoldersArray()));
}

// A project folder written in other letter case is another folder: the question comes; a copy
// into a folder that refuses it reports the system's reason with the name and leaves nothing;
// a file that never appears is skipped with a message after a bounded wait, and the next goes on.
TEST_F(ContextTest, CopyFailuresAndMissingFiles)
{
    Session.Ide().SetActiveProject(Session.Path("Proj/p.dproj"));
    const std::string inside = MakeFile("proj/a.pas");
    MakeFile("Proj/p.dproj");
    Session.Dialogs().Answer("No");
    Choose(1, {inside});
    EXPECT_EQ(Added(), std::vector<std::string>{inside});
    ASSERT_EQ(Session.Dialogs().Shown().size(), 1u);
    EXPECT_EQ(Session.Dialogs().Shown()[0].Text,
              "\"a.pas\" is not in the current project path.\n\rWould you like to copy the file to your project path?");

    // A project whose folder is gone: the copy fails for another reason than an existing target.
    Session.Ide().SetActiveProject(Session.Path("Gone/p.dproj"));
    Session.Dialogs().Answer("Yes");
    Session.Dialogs().Answer("Ok");
    Choose(1, {inside});
    const std::string reason = Session.Dialogs().Shown().back().Text;
    EXPECT_NE(reason.find(sim::JoinPath("Gone", "a.pas")), std::string::npos) << reason;
    EXPECT_EQ(reason.find("already exists"), std::string::npos) << reason;
    EXPECT_FALSE(fs::exists(Session.Path("Gone")));

    // A selected file gone before the command: skipped, named, after a bounded wait; the next
    // file is added.
    Session.Ide().SetActiveProject(Session.Path("proj/p.dproj"));
    const std::string gone = MakeFile("proj/b.pas");
    TfrmExplorer& w = Explorer();
    w.ShellTreeView1->SetRoot(Session.Folder());
    w.ShellTreeView1->Refresh(w.ShellTreeView1->Items().GetFirstNode());
    w.ShellTreeView1->SetPath(gone);
    ASSERT_EQ(w.ShellTreeView1->GetPath(), gone);
    shellctrls::TTreeNode* goneNode = w.ShellTreeView1->Selected();
    w.ShellTreeView1->SetPath(inside);
    shellctrls::TTreeNode* insideNode = w.ShellTreeView1->Selected();
    w.ShellTreeView1->SetSelected(goneNode);
    w.ShellTreeView1->ClickNode(insideNode, {vcl::ssCtrl});
    fs::remove(gone);
    ASSERT_NE(w.ShellTreeView1->ContextPopup(goneNode), nullptr);
    Session.Dialogs().Answer("Ok");
    w.ShellTreeView1->ChooseContextCommand(1);
    EXPECT_EQ(Session.Dialogs().Shown().back().Text,
              "\"" + gone + "\" did not appear on disk; it is not added to the project.");
    EXPECT_EQ(Added().back(), inside);
}

// The window's lock is held around the IDE's calls and put back as the user had it.
TEST_F(ContextTest, TheUsersLockIsKept)
{
    Session.Ide().SetActiveProject(Session.Path("p.dproj"));
    const std::string file = MakeFile("a.pas");
    for (bool locked : {false, true}) {
        Explorer().SetLocked(locked);
        Choose(2, {file});
        EXPECT_EQ(Explorer().Locked(), locked);
        Choose(1, {file});
        EXPECT_EQ(Explorer().Locked(), locked);
    }
    EXPECT_EQ(Added(), (std::vector<std::string>{file, file}));
    EXPECT_EQ(Session.Ide().OpenFiles(), std::vector<std::string>{file});
}

// A drag starts only after a left press and a move of 5 pixels in either direction; the right
// and middle buttons set no start point; the source cancels on Escape or the right button and
// drops when the left button is released; the target is offered a copy only.
TEST_F(ContextTest, DragThresholdAndSource)
{
    TfrmExplorer& w = Explorer();
    const std::string file = MakeFile("a.pas");
    w.ShellTreeView1->SetRoot(Session.Folder());
    w.ShellTreeView1->SetPath(file);
    struct Row {
        vcl::TMouseButton Button;
        int DX, DY;
        bool Starts;
    };
    const Row rows[] = {{vcl::mbLeft, 4, 4, false}, {vcl::mbLeft, 5, 0, true}, {vcl::mbLeft, 0, -5, true},
                        {vcl::mbRight, 9, 9, false}, {vcl::mbMiddle, 9, 9, false}};
    for (const Row& row : rows) {
        const std::size_t before = Session.DragDrop().Drags.size();
        w.ShellTreeView1->MouseDown(row.Button, {}, 50, 50);
        w.ShellTreeView1->MouseMove({}, 50 + row.DX, 50 + row.DY);
        w.ShellTreeView1->MouseUp(row.Button, {}, 50 + row.DX, 50 + row.DY);
        EXPECT_EQ(Session.DragDrop().Drags.size() > before, row.Starts) << row.DX << "," << row.DY;
    }
    ASSERT_FALSE(Session.DragDrop().Drags.empty());
    EXPECT_EQ(Session.DragDrop().Drags.back().OKEffects, host::DROPEFFECT_COPY);
    EXPECT_NE(Session.DragDrop().Drags.back().UriList.find("a.pas"), std::string::npos);

    host::IDropSource& source = w;
    EXPECT_EQ(source.QueryContinueDrag(true, host::MK_LBUTTON), host::DRAGDROP_S_CANCEL);
    EXPECT_EQ(source.QueryContinueDrag(false, host::MK_LBUTTON | host::MK_RBUTTON), host::DRAGDROP_S_CANCEL);
    EXPECT_EQ(source.QueryContinueDrag(false, 0), host::DRAGDROP_S_DROP);
    EXPECT_EQ(source.QueryContinueDrag(false, host::MK_LBUTTON), host::S_OK);
    EXPECT_EQ(source.GiveFeedback(host::DROPEFFECT_COPY), host::DRAGDROP_S_USEDEFAULTCURSORS);
}

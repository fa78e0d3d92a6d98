// What the package does only on Windows, in the in-memory IDE on the Windows platform layer:
// the system attribute of a version-control marker, drive roots, the command prompt started for
// real, names outside the ANSI code page, and the overlays' statuses in the explorer's tree.
#include "package/PackageFixture.h"

#include "expert/uExplorerExpert.h"
#include "host/ILauncher.h"
#include "host/TOSServices.h"
#include "platform/win32/TLauncher.h"
#include "shellctrls/TShellTreeView.h"
#include "vcl/TAction.h"
#include "vcl/TApplication.h"
#include "TestOverlays.h"
#include "WinTestSupport.h"

#include <algorithm>
#include <map>
#include <thread>

using uExplorer::TfrmExplorer;

namespace {

class OnWindows : public PackageFixture {
protected:
    std::string MakeFolder(const std::string& aRelative)
    {
        const std::string path = Session.Path(aRelative);
        std::filesystem::create_directories(win32_test::PathOf(path));
        return path;
    }
    std::string MakeFile(const std::string& aRelative)
    {
        const std::string path = Session.Path(aRelative);
        std::filesystem::create_directories(win32_test::PathOf(path).parent_path());
        std::ofstream(win32_test::PathOf(path)) << "unit x;";
        return path;
    }
};

} // namespace

// A "_svn" folder marks a working copy, hidden as Subversion makes it, unless it carries the
// system attribute: then it is the system's, and the folder is no working copy.
TEST_F(OnWindows, TheSystemAttributeOfAMarker)
{
    struct Row {
        const char* Folder;
        DWORD Attributes;
        bool Versioned;
    };
    for (const Row& row : {Row{"hidden", FILE_ATTRIBUTE_HIDDEN, true}, Row{"plain", FILE_ATTRIBUTE_NORMAL, true},
                           Row{"system", FILE_ATTRIBUTE_SYSTEM, false},
                           Row{"both", FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_HIDDEN, false}}) {
        SCOPED_TRACE(row.Folder);
        const std::string marker = MakeFolder(std::string(row.Folder) + "/_svn");
        ASSERT_TRUE(::SetFileAttributesW(win32::ToWide(marker).c_str(), row.Attributes));
        const std::string file = MakeFile(std::string(row.Folder) + "/deep/a.pas");
        EXPECT_EQ(uExplorerExpert::IsItVersionedPath(file), row.Versioned);
    }
}

// Up one level from a drive's root stays at the root; from a folder on it, it reaches the root.
TEST_F(OnWindows, UpOneLevelStopsAtTheDrive)
{
    TfrmExplorer& w = Explorer();
    for (const char* root : {"C:\\", "C:\\users", "C:\\users\\"}) {
        SCOPED_TRACE(root);
        w.ShellTreeView1->SetRoot(root);
        w.acUpOneLevel->Execute();
        EXPECT_EQ(w.ShellTreeView1->Root(), "C:\\");
        EXPECT_EQ(w.ShellTreeView1->Items().GetFirstNode()->Text(), "C:\\");
        w.acUpOneLevel->Execute();
        EXPECT_EQ(w.ShellTreeView1->Root(), "C:\\");
    }
}

// The command prompt the package opens for a folder whose name holds '&', ',' and characters
// outside the ANSI code page, started by the real launcher: the program named cmd (a recorder
// found first in the current folder) receives the package's line whole and runs in the folder.
TEST_F(OnWindows, TheCommandPromptReachesCmdWithItsFolder)
{
    const win32_test::TTempFolder programs;
    ::CopyFileW(win32::ToWide(win32_test::BesideThisProgram(KAVRIN_LAUNCH_RECORDER)).c_str(),
                win32::ToWide(programs.Path("cmd.exe")).c_str(), FALSE);
    const std::string record = programs.Path("record.txt");
    ::SetEnvironmentVariableW(L"KAVRIN_RECORD_FILE", win32::ToWide(record).c_str());
    win32::TLauncher launcher;
    host::TOSServices services = host::OS();
    services.Launcher = &launcher;
    const host::TOSServices previous = host::SetOS(services);
    const std::filesystem::path folderBefore = std::filesystem::current_path();
    std::filesystem::current_path(win32_test::PathOf(programs.Path()));

    const std::string folder = MakeFolder("R&D, 1 Ünï ✓ 😀");
    TfrmExplorer& w = Explorer();
    w.ShellTreeView1->SetRoot(Session.Folder());
    w.ShellTreeView1->SetPath(folder);
    w.acCommandPrompt->Execute();

    std::filesystem::current_path(folderBefore);
    host::SetOS(previous);
    ::SetEnvironmentVariableW(L"KAVRIN_RECORD_FILE", nullptr);
    for (int i = 0; i < 1000 && !win32_test::Exists(record); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(win32_test::ReadText(record), "cmd /k cd /d \"" + folder + "\"\n" + folder);
}

// A name outside the ANSI code page goes through whole: made as a new folder, shown in the tree,
// and put on the system's clipboard as the selected path.
TEST_F(OnWindows, NamesOutsideTheAnsiCodePage)
{
    const std::string name = "Ünïcødé ✓ 😀 Ωμέγα";
    TfrmExplorer& w = Explorer();
    w.ShellTreeView1->SetRoot(Session.Folder());
    Session.Dialogs().Answer(name);
    w.acNewFolder->Execute();
    EXPECT_TRUE(std::filesystem::is_directory(win32_test::PathOf(Session.Path(name))));
    w.ShellTreeView1->SetPath(Session.Path(name));
    ASSERT_EQ(w.ShellTreeView1->GetPath(), Session.Path(name));
    EXPECT_EQ(w.ShellTreeView1->Selected()->Text(), name);
    w.acCopyPath->Execute();
    EXPECT_EQ(vcl::Application().Clipboard().AsText(), Session.Path(name));
    ASSERT_TRUE(::OpenClipboard(nullptr));
    const HANDLE data = ::GetClipboardData(CF_UNICODETEXT);
    ASSERT_TRUE(data);
    EXPECT_EQ(win32::ToUtf8(static_cast<const wchar_t*>(::GlobalLock(data))), Session.Path(name))
        << "the system's own clipboard";
    ::GlobalUnlock(data);
    ::CloseClipboard();
}

// The explorer's tree shows the status an installed client's overlay gives each item: asked when
// the row is, pending meanwhile, handed on at the IDE's idle step, the tree told to paint it.
TEST_F(OnWindows, TheTreeShowsTheOverlaysStatuses)
{
    win32_test::TTestOverlays overlays({{" Tortoise2Modified", 2}, {" Tortoise9Unversioned", 9}});
    const std::string modified = MakeFile("wc/unit.pas");
    const std::string unversioned = MakeFile("wc/new unit.pas");
    overlays.Answer({"modified\t" + modified, "modified\t" + Session.Path("wc"), "unversioned\t" + unversioned});
    TfrmExplorer& w = Explorer();
    w.ShellTreeView1->SetRoot(Session.Path("wc"));
    shellctrls::TTreeNode* root = w.ShellTreeView1->Items().GetFirstNode();
    ASSERT_NE(root, nullptr);
    std::map<std::string, const shellctrls::TTreeNode*> rows{{"wc", root}};
    for (shellctrls::TTreeNode* child = root->GetFirstChild(); child; child = child->GetNextSibling())
        rows[child->Text()] = child;
    ASSERT_EQ(rows.size(), 3u);
    for (const auto& [name, node] : rows)
        EXPECT_TRUE(w.ShellTreeView1->ItemStatus(*node).Pending) << name;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    const auto settled = [&] {
        return std::none_of(rows.begin(), rows.end(),
                            [&](const auto& aRow) { return w.ShellTreeView1->ItemStatus(*aRow.second).Pending; });
    };
    while (!settled() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Session.Idle();
    }
    EXPECT_EQ(w.ShellTreeView1->ItemStatus(*rows["wc"]).Status, host::TItemStatus::Modified);
    EXPECT_EQ(w.ShellTreeView1->ItemStatus(*rows["unit.pas"]).Status, host::TItemStatus::Modified);
    EXPECT_EQ(w.ShellTreeView1->ItemStatus(*rows["new unit.pas"]).Status, host::TItemStatus::Unversioned);
}

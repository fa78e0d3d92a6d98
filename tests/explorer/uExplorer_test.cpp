#include "PackageFixture.h"
#include "host/ILauncher.h"
#include "host/IRegistry.h"
#include "shellctrls/TShellFolder.h"
#include "shellctrls/TShellComboBox.h"
#include "shellctrls/TShellTreeView.h"
#include "shellctrls/TTreeNode.h"
#include "vcl/TAction.h"
#include "vcl/TActionList.h"
#include "vcl/Clipboard.h"
#include "vcl/TApplication.h"
#include "vcl/TEdit.h"
#include "vcl/TImageList.h"
#include "vcl/TMenuItem.h"
#include "vcl/TPopupMenu.h"
#include "vcl/TToolBar.h"
#include "vcl/TToolButton.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using uExplorer::TfrmExplorer;

namespace {

std::vector<std::string> ControlNames(const vcl::TWinControl& aParent)
{
    std::vector<std::string> names;
    for (int i = 0; i < aParent.ControlCount(); ++i)
        names.push_back(aParent.Controls(i)->Name());
    return names;
}

std::vector<std::string> ItemCaptions(const vcl::TMenuItem& aItem)
{
    std::vector<std::string> captions;
    for (int i = 0; i < aItem.Count(); ++i)
        captions.push_back(aItem.Items(i)->Caption());
    return captions;
}

using ExplorerTest = PackageFixture;

} // namespace

// The window is built from its whole description: form settings, tool bar items in order,
// the tree's and the hidden combo box's settings, and ten 16 by 16 images.
TEST_F(ExplorerTest, LayoutComesFromTheDescription)
{
    TfrmExplorer& w = Explorer();
    EXPECT_EQ(w.Name(), "frmExplorer");
    EXPECT_EQ(w.Caption(), "Kavrin");
    EXPECT_EQ(w.ClientWidth(), 423);
    EXPECT_EQ(w.ClientHeight(), 331);
    EXPECT_EQ(w.Font().Name(), "Tahoma");
    EXPECT_EQ(w.Font().Height(), -11);
    EXPECT_EQ(w.Position(), vcl::poScreenCenter);
    EXPECT_EQ(w.DeskSection(), "frmExplorer");

    EXPECT_EQ(ControlNames(*w.ToolBar2),
              (std::vector<std::string>{"edSearch", "btSearch", "ToolButton2", "ToolButton5", "ToolButton1",
                                        "tbSeparator", "tbReboBrowser", "tbCheckOut", "tbUpdate", "tbCommit",
                                        "tbDiff", "tbLog"}));
    EXPECT_EQ(w.ToolBar2->Align(), vcl::alTop);
    EXPECT_EQ(w.edSearch->Width(), 71);
    EXPECT_EQ(w.btSearch->Style(), vcl::tbsDropDown);
    EXPECT_EQ(w.btSearch->DropdownMenu(), w.mnSearchPopup);
    EXPECT_EQ(w.btSearch->Hint(), "Search");
    EXPECT_EQ(w.ToolButton1->DropdownMenu(), w.mnToolsPopUp);
    EXPECT_EQ(w.ToolButton1->ImageIndex(), 2);
    EXPECT_EQ(w.ToolButton5->Action(), w.acUpOneLevel);
    EXPECT_EQ(w.ToolButton5->ImageIndex(), 3) << "from its action";
    EXPECT_EQ(w.tbUpdate->Action(), w.acSVNUpdate);

    EXPECT_EQ(w.ShellTreeView1->Root(), "rfDesktop");
    EXPECT_TRUE(w.ShellTreeView1->MultiSelect());
    EXPECT_EQ(w.ShellTreeView1->Indent(), 19);
    EXPECT_FALSE(w.ShellTreeView1->ShowRoot()) << "no lines or buttons at the root level";
    EXPECT_TRUE(w.ShellTreeView1->ShowLines());
    EXPECT_TRUE(w.ShellTreeView1->ShowButtons());
    // The window's icon: an .ico file holding a 16 and a 32 pixel image.
    const std::vector<std::uint8_t>& icon = w.IconData();
    ASSERT_GE(icon.size(), 6u + 2 * 16u);
    EXPECT_EQ(std::vector<std::uint8_t>(icon.begin(), icon.begin() + 6),
              (std::vector<std::uint8_t>{0, 0, 1, 0, 2, 0}));
    EXPECT_EQ(icon[6], 16);
    EXPECT_EQ(icon[6 + 16], 32);
    EXPECT_EQ(w.ShellTreeView1->Align(), vcl::alClient);
    EXPECT_EQ(w.ShellComboBox1->Root(), "rfDesktop");
    EXPECT_FALSE(w.ShellComboBox1->Visible());

    ASSERT_EQ(w.ImageList1->Count(), 10);
    EXPECT_EQ(w.ImageList1->Width(), 16);
    EXPECT_EQ(w.ActionList1->Images(), w.ImageList1);
}

// Actions and menus carry the captions, hints, images and categories of the window's design.
TEST_F(ExplorerTest, ActionsAndMenus)
{
    TfrmExplorer& w = Explorer();
    struct Row {
        vcl::TAction* Action;
        const char* Caption;
        const char* Hint;
        int Image;
        const char* Category;
    };
    const Row rows[] = {
        {w.acCommandPrompt, "Command Prompt", "", -1, ""}, {w.acDefaultRoot, "Default Root", "", -1, ""},
        {w.acCopyPath, "Copy Path", "", -1, ""},           {w.acUpOneLevel, "Up One Level", "Up", 3, ""},
        {w.acAbout, "About", "", -1, ""},                  {w.acNewFolder, "New Folder", "", -1, ""},
        {w.acExplorer, "Windows Explorer", "", -1, ""},    {w.acRefresh, "Refresh", "", -1, ""},
        {w.acAutoRefresh, "Refresh Automatically", "", -1, ""},
        {w.acFilters, "Filters...", "", -1, ""},           {w.acLocked, "Locked", "", -1, ""},
        // The window gives its version-control actions their captions as hints when it is made.
        {w.acSVNReboBrowser, "Repo-browser", "Repo-browser", 4, "SVN"},
        {w.acSVNCheckout, "SVN Checkout...", "SVN Checkout...", 5, "SVN"},
        {w.acSVNCommit, "Commit...", "Commit...", 6, "SVN"},
        {w.acSVNUpdate, "Update...", "Update...", 7, "SVN"},
        {w.acSVNDiff, "Diff", "Diff", 8, "SVN"},
        {w.acSVNLog, "Show log", "Show log", 9, "SVN"},
    };
    ASSERT_EQ(w.ActionList1->ActionCount(), 17);
    for (int i = 0; i < 17; ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.Caption);
        EXPECT_EQ(w.ActionList1->Actions(i), row.Action) << "order";
        EXPECT_EQ(row.Action->Caption(), row.Caption);
        EXPECT_EQ(row.Action->Hint(), row.Hint);
        EXPECT_EQ(row.Action->ImageIndex(), row.Image);
        EXPECT_EQ(row.Action->Category(), row.Category);
    }

    EXPECT_EQ(ItemCaptions(*w.mnSearchPopup->Items()),
              (std::vector<std::string>{"Search", "Filter", "-", "(Pre)Filters"}));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(w.mnSearchPopup->Items()->Items(i)->GroupIndex(), 1);
        EXPECT_TRUE(w.mnSearchPopup->Items()->Items(i)->RadioItem());
    }
    EXPECT_TRUE(w.mnSearch->Checked());
    w.mnFilter->SetChecked(true);
    EXPECT_FALSE(w.mnSearch->Checked()) << "one radio group";
    EXPECT_EQ(ItemCaptions(*w.mnToolsPopUp->Items()),
              (std::vector<std::string>{"Default Root", "-", "Refresh", "Refresh Automatically", "Locked", "New Folder", "-",
                                        "Windows Explorer", "Command Prompt", "Copy Path", "-", "About"}));
    EXPECT_TRUE(w.Refresh1->Default());
}

// Showing twice gives one window shown twice; removing with none does nothing.
TEST_F(ExplorerTest, SingleInstance)
{
    TfrmExplorer::RemoveExplorerDockForm();
    TfrmExplorer::ShowExplorerDockForm();
    TfrmExplorer* first = uExplorer::frmExplorerInstance.get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->Visible());
    TfrmExplorer::ShowExplorerDockForm();
    EXPECT_EQ(uExplorer::frmExplorerInstance.get(), first);
    EXPECT_EQ(Session.Ide().Desktop().Classes().size(), 1u);
    TfrmExplorer::RemoveExplorerDockForm();
    EXPECT_FALSE(uExplorer::frmExplorerInstance);
    EXPECT_TRUE(Session.Ide().Desktop().FieldAddresses().empty());
    TfrmExplorer::RemoveExplorerDockForm();
}

// With a special folder as root the top node and the hint stay; with a folder path both show
// the root; an empty tree changes nothing.
TEST_F(ExplorerTest, TopNodeShowsTheRootPath)
{
    TfrmExplorer& w = Explorer();
    auto* tree = w.ShellTreeView1;
    ASSERT_NE(tree->Items().GetFirstNode(), nullptr);
    const std::string desktopText = tree->Items().GetFirstNode()->Text();
    tree->SetSelected(tree->Items().GetFirstNode());
    EXPECT_EQ(tree->Items().GetFirstNode()->Text(), desktopText);
    EXPECT_EQ(tree->Hint(), "");

    const std::string root = Session.Path("");
    std::ofstream(Session.Path("a.pas")) << "unit a;";
    tree->SetRoot(root);
    EXPECT_EQ(tree->Items().GetFirstNode()->Text(), root);
    EXPECT_EQ(tree->Hint(), root);

    tree->SetRoot(Session.Path("missing/"));
    EXPECT_EQ(tree->Items().Count(), 0);
    EXPECT_EQ(tree->Hint(), root);
}

// Without a selection the path is the file last followed (empty at first); with one, the item's.
TEST_F(ExplorerTest, SelectedFilePath)
{
    TfrmExplorer& w = Explorer();
    w.ShellTreeView1->SetSelected(nullptr);
    EXPECT_EQ(w.GetSelectedFilePath(), "");
    w.SelectedFilePath = "/w/a.pas";
    EXPECT_EQ(w.GetSelectedFilePath(), "/w/a.pas");
    std::ofstream(Session.Path("b.pas")) << "unit b;";
    w.ShellTreeView1->SetRoot(Session.Folder());
    w.ShellTreeView1->SetPath(Session.Path("b.pas"));
    EXPECT_EQ(w.GetSelectedFilePath(), Session.Path("b.pas"));
}

// Locking flips with each run of its action, and the check mark follows at the idle step.
TEST_F(ExplorerTest, LockingFlipsAndTheCheckMarkFollows)
{
    TfrmExplorer& w = Explorer();
    w.Show();
    EXPECT_FALSE(w.Locked());
    EXPECT_TRUE(w.acLocked->Execute());
    EXPECT_TRUE(w.Locked());
    vcl::Application().Idle();
    EXPECT_TRUE(w.Locked1->Checked());
    w.Locked1->Click();
    EXPECT_FALSE(w.Locked());
    vcl::Application().Idle();
    EXPECT_FALSE(w.acLocked->Checked());
}

// The tree follows the disk unless the user turned that off: the command's check mark shows the
// tree's AutoRefresh, and the choice is kept in the package's own key (not among the filters)
// for the next window; Refresh reads the folders in both states.
TEST_F(ExplorerTest, RefreshAutomaticallyIsOnUnlessTurnedOff)
{
    const auto stored = [&] {
        const auto value = Session.Registry().ReadValue(host::TRegRootKey::HKEY_CURRENT_USER, uExplorer::PackageKey,
                                                        uExplorer::AutoRefreshValue);
        return value ? std::to_string(value->Integer) : std::string("none");
    };
    TfrmExplorer* w = &Explorer();
    w->Show();
    EXPECT_TRUE(w->ShellTreeView1->AutoRefresh());
    vcl::Application().Idle();
    EXPECT_TRUE(w->AutoRefresh1->Checked());
    EXPECT_EQ(stored(), "none");

    w->AutoRefresh1->Click();
    EXPECT_FALSE(w->ShellTreeView1->AutoRefresh());
    vcl::Application().Idle();
    EXPECT_FALSE(w->acAutoRefresh->Checked());
    EXPECT_EQ(stored(), "0");
    EXPECT_FALSE(Session.Registry().ReadValue(host::TRegRootKey::HKEY_CURRENT_USER,
                                              std::string(uExplorer::PackageKey) + "\\Filters", uExplorer::AutoRefreshValue));
    std::ofstream(Session.Path("a.pas")) << "unit a;";
    w->ShellTreeView1->SetRoot(Session.Folder());
    std::ofstream(Session.Path("b.pas")) << "unit b;";
    Session.Idle();
    Session.Tick(200);
    EXPECT_EQ(w->ShellTreeView1->Items().Count(), 2);
    w->acRefresh->Execute();
    EXPECT_EQ(w->ShellTreeView1->Items().Count(), 3);

    TfrmExplorer::RemoveExplorerDockForm();
    w = &Explorer();
    EXPECT_FALSE(w->ShellTreeView1->AutoRefresh()) << "read when the window is made";
    w->acAutoRefresh->Execute();
    EXPECT_EQ(stored(), "1");
    w->ShellTreeView1->SetRoot(Session.Folder());
    std::ofstream(Session.Path("c.pas")) << "unit c;";
    Session.Idle();
    Session.Tick(200);
    EXPECT_EQ(w->ShellTreeView1->Items().Count(), 4);
    w->acRefresh->Execute();
    EXPECT_EQ(w->ShellTreeView1->Items().Count(), 4);
    TfrmExplorer::RemoveExplorerDockForm();
    EXPECT_TRUE(Explorer().ShellTreeView1->AutoRefresh());
}

// Losing activation empties the search box; an empty box stays as it is.
TEST_F(ExplorerTest, DeactivationEmptiesTheSearchBox)
{
    TfrmExplorer& w = Explorer();
    int changes = 0;
    w.edSearch->OnChange = [&](vcl::TObject*) { ++changes; };
    w.Deactivate();
    EXPECT_EQ(changes, 0);
    w.edSearch->SetText("Uni");
    w.Deactivate();
    EXPECT_EQ(w.edSearch->Text(), "");
    EXPECT_EQ(changes, 2);
}

// Special folder names are told from paths without regard to case.
TEST(PathIsCSIDL, TellsSpecialFoldersFromPaths)
{
    struct Case {
        const char* Path;
        bool Expected;
    };
    for (const Case& c : {Case{"rfDesktop", true}, Case{"RFDESKTOP", true}, Case{"rfPersonal", true},
                          Case{"", false}, Case{"rfDesktopX", false}, Case{"C:\\w\\", false}, Case{"/tmp", false}})
        EXPECT_EQ(uExplorer::PathIsCSIDL(c.Path), c.Expected) << c.Path;
}

// The filter is in force only with entries and without "" or ".*"; lifting it restores the caption.
TEST_F(ExplorerTest, FilterInForce)
{
    TfrmExplorer& w = Explorer();
    struct Case {
        std::vector<std::string> Items;
        bool InForce;
    };
    const Case cases[] = {{{".pas", ".dfm"}, true}, {{}, false}, {{".pas", ""}, false}, {{".*", ".pas"}, false},
                          {{".PAS", ".pas"}, true}};
    for (const Case& c : cases) {
        rtl::TStringList list;
        for (const auto& item : c.Items)
            list.Add(item);
        w.SetCaption("Kavrin (x)");
        w.SetFilter(list);
        EXPECT_EQ(w.Filtered(), c.InForce);
        EXPECT_EQ(w.Caption(), c.InForce ? "Kavrin (x)" : "Kavrin");
    }
    EXPECT_EQ(w.Filter().Count(), 1) << "'.PAS' and '.pas' are one entry";
}

// Under a special-folder root a selected file stands in its own folder for new folder and the
// command prompt, while the desktop itself (no file-system path) counts as no selection: copy
// path and Windows Explorer then do nothing.
TEST_F(ExplorerTest, SpecialRootUsesTheSelectedFilesFolder)
{
    const std::string desktop = Session.DesktopFolder();
    const std::string note = sim::JoinPath(desktop, "note.txt");
    const std::string made = sim::JoinPath(desktop, "made");
    // On Windows the desktop is the shell's own folder: what the test puts there goes again.
    struct TCleanUp {
        std::string Note, Made;
        ~TCleanUp()
        {
            std::error_code ignored;
            std::filesystem::remove(Note, ignored);
            std::filesystem::remove_all(Made, ignored);
        }
    } cleanUp{note, made};
    std::ofstream(note) << "x";
    // The window comes after the file: on Windows the desktop, its first root, lists it.
    TfrmExplorer& w = Explorer();
    w.ShellTreeView1->SetRoot("rfDesktop");
    ASSERT_NE(w.ShellTreeView1->SelectedFolder(), nullptr);
    EXPECT_EQ(w.ShellTreeView1->SelectedFolder()->PathName(), "rfDesktop");
    vcl::Clipboard().SetAsText("before");
    w.acCopyPath->Execute();
    w.acExplorer->Execute();
    w.acCommandPrompt->Execute();
    w.acNewFolder->Execute();
    EXPECT_EQ(vcl::Clipboard().AsText(), "before");
    EXPECT_TRUE(Session.Launcher().Launches.empty());
    EXPECT_TRUE(Session.Dialogs().Shown().empty()) << "no prompt for a folder name";

    w.ShellTreeView1->SetPath(note);
    ASSERT_EQ(w.GetSelectedFilePath(), note);
    w.acCommandPrompt->Execute();
    ASSERT_EQ(Session.Launcher().Launches.size(), 1u);
    EXPECT_EQ(Session.Launcher().Launches[0].CommandLine, "cmd /k cd /d \"" + desktop + "\"");
    EXPECT_EQ(Session.Launcher().Launches[0].ShowMode, host::SW_SHOWNORMAL);
    Session.Dialogs().Answer("made");
    w.acNewFolder->Execute();
    EXPECT_TRUE(std::filesystem::is_directory(made));
}

// A tree without nodes (its root names nothing): up one level, refresh and new folder do
// nothing, and ask nothing.
TEST_F(ExplorerTest, EmptyTreeCommandsDoNothing)
{
    TfrmExplorer& w = Explorer();
    const std::string missing = Session.Path("missing");
    w.ShellTreeView1->SetRoot(missing);
    ASSERT_EQ(w.ShellTreeView1->Items().Count(), 0);
    w.acUpOneLevel->Execute();
    w.acRefresh->Execute();
    w.acNewFolder->Execute();
    EXPECT_EQ(w.ShellTreeView1->Root(), missing);
    EXPECT_TRUE(Session.Dialogs().Shown().empty());
}

// A folder that cannot be made raises "Cannot create" with the full path from the command and
// the system's reason, so that the host's error handling shows it; nothing is refreshed or left
// behind.
TEST_F(ExplorerTest, NewFolderFailureRaisesWithThePath)
{
    TfrmExplorer& w = Explorer();
    w.ShellTreeView1->SetRoot(Session.Folder());
    struct Row {
        const char* Name;
        const char* Why;
    };
    for (const Row& row : {Row{"gone/x", "parent missing"}, Row{"", "exists already"}}) {
        SCOPED_TRACE(row.Why);
        const std::string name = *row.Name ? row.Name : "same";
        if (!*row.Name)
            std::filesystem::create_directory(Session.Path("same"));
        Session.Dialogs().Answer(name);
        try {
            w.acNewFolder->Execute();
            ADD_FAILURE() << "no error raised";
        } catch (const std::exception& error) {
            const std::string text = error.what();
            const std::string prefix = "Cannot create " + Session.Path("") + name + ": ";
            EXPECT_EQ(text.substr(0, prefix.size()), prefix);
            EXPECT_GT(text.size(), prefix.size()) << "no reason given";
        }
    }
    EXPECT_FALSE(std::filesystem::exists(Session.Path("gone")));
}

// The command lines quote the path and double a quote inside it, whatever else it holds.
TEST(ExplorerCommandLines, QuoteThePath)
{
    struct Row {
        const char* Path;
        const char* Quoted;
    };
    for (const Row& row : {Row{"/w/R&D, 1", "\"/w/R&D, 1\""}, Row{"/w/end ", "\"/w/end \""},
                           Row{"/w/a\"b", "\"/w/a\"\"b\""}, Row{"/w/q\"", "\"/w/q\"\"\""},
                           Row{"/w/Ünïcødé ✓", "\"/w/Ünïcødé ✓\""}}) {
        EXPECT_EQ(uExplorer::ExplorerCommandLine(row.Path), std::string("Explorer /select,") + row.Quoted);
        EXPECT_EQ(uExplorer::CommandPromptCommandLine(row.Path), std::string("cmd /k cd /d ") + row.Quoted);
    }
}

// The window publishes its lock and the selection's path by name, for hosts and scripts.
TEST_F(ExplorerTest, PublishedValues)
{
    TfrmExplorer& w = Explorer();
    EXPECT_EQ(w.PublishedValue("Locked"), "false");
    w.SetLocked(true);
    EXPECT_EQ(w.PublishedValue("Locked"), "true") << "without an idle step";
    w.ShellTreeView1->SetSelected(nullptr);
    w.SelectedFilePath = "/w/a.pas";
    EXPECT_EQ(w.PublishedValue("SelectedPath"), "/w/a.pas");
    EXPECT_EQ(w.PublishedValue("Nonsense"), std::nullopt);
}

// Masks as the user types them: the filter's state, its extensions and the caption, for the
// splitting and extension rules' edge cases.
TEST_F(ExplorerTest, FilterMasks)
{
    TfrmExplorer& w = Explorer();
    struct Row {
        const char* Mask;
        const char* Name;
        bool InForce;
        std::vector<std::string> Extensions;
        const char* Caption;
    };
    const Row rows[] = {
        {"*.pas;*.dfm", "", true, {".dfm", ".pas"}, "Kavrin (*.pas;*.dfm)"},
        {"*.PAS", "", true, {".PAS"}, "Kavrin (*.PAS)"},
        {"*.pas;*.PAS", "", true, {".pas"}, "Kavrin (*.pas;*.PAS)"},
        {"*.pas;", "", false, {"", ".pas"}, "Kavrin (*.pas;)"},
        {";*.pas", "", false, {"", ".pas"}, "Kavrin (;*.pas)"},
        {"*.pas;;*.dfm", "", false, {"", ".dfm", ".pas"}, "Kavrin (*.pas;;*.dfm)"},
        {"*.pas *", "", false, {"", ".pas"}, "Kavrin (*.pas *)"},
        {"pas", "", false, {""}, "Kavrin (pas)"},
        {"my file.pas", "", false, {"", ".pas"}, "Kavrin (my file.pas)"},
        {"*.pas; ", "", true, {".pas"}, "Kavrin (*.pas; )"},
        {"\"*.a b\";*.c", "", true, {".a b", ".c"}, "Kavrin (\"*.a b\";*.c)"},
        {"*.tar.gz;abc*.pas", "", true, {".gz", ".pas"}, "Kavrin (*.tar.gz;abc*.pas)"},
        {"*.*", "", false, {".*"}, "Kavrin"},
        {"*.*;*.pas", "", false, {".*", ".pas"}, "Kavrin (*.*;*.pas)"},
        {"", "", false, {}, "Kavrin"},
        {"*.*", "Everything", false, {".*"}, "Kavrin (Everything)"},
        {"*.pas", "Pascal", true, {".pas"}, "Kavrin (Pascal)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Mask);
        w.StartFilter(row.Mask, row.Name);
        EXPECT_EQ(w.Filtered(), row.InForce);
        std::vector<std::string> extensions;
        for (int i = 0; i < w.Filter().Count(); ++i)
            extensions.push_back(w.Filter()[i]);
        EXPECT_EQ(extensions, row.Extensions);
        EXPECT_EQ(w.Caption(), row.Caption);
    }
}

// While a filter is in force folders, files without an extension and the desktop's places are
// always admitted; other files by their extension in any case. A node that joins the tree later
// is found by the search.
TEST_F(ExplorerTest, FilterAdmissionAndLaterNodes)
{
    TfrmExplorer& w = Explorer();
    const std::string root = Session.Folder();
    for (const char* name : {"a.pas", "b.PAS", "c.dfm", "Makefile", "d.txt", "sub.txt/e.pas", "sub.txt/f.txt"}) {
        std::filesystem::create_directories(std::filesystem::path(sim::JoinPath(root, name)).parent_path());
        std::ofstream(sim::JoinPath(root, name)) << "x";
    }
    w.ShellTreeView1->SetRoot(root);
    w.StartFilter("*.pas", "");
    auto texts = [&] {
        std::vector<std::string> shown;
        for (int i = 1; i < w.ShellTreeView1->Items().Count(); ++i)
            shown.push_back(w.ShellTreeView1->Items()[i]->Text());
        return shown;
    };
    EXPECT_EQ(texts(), (std::vector<std::string>{"sub.txt", "a.pas", "b.PAS", "Makefile"}));
    w.ShellTreeView1->SetRoot("rfDesktop");
    EXPECT_GT(w.ShellTreeView1->Items().Count(), 1) << "the desktop's places stay";

    w.ShellTreeView1->SetRoot(root);
    w.edSearch->SetText("e.p");
    EXPECT_EQ(w.ShellTreeView1->GetPath(), root) << "not held yet: nothing found";
    w.ShellTreeView1->Items().GetFirstNode()->Item(0)->Expand(false);
    w.edSearch->SetText("E.");
    EXPECT_EQ(w.ShellTreeView1->GetPath(), sim::JoinPath(root, "sub.txt/e.pas"));
}

// The version-control commands: the Kavrin menu, the client's location, working copies, the
// dispatcher's command lines and enabled states, on real folders and working copies.
#include "PackageFixture.h"
#include "TProbeCounter.h"
#include "TSimNativeServices.h"
#include "host/IFileSystem.h"
#include "host/ILauncher.h"
#include "host/IRegistry.h"
#include "host/TOSServices.h"
#include "shellctrls/TShellTreeView.h"
#include "vcl/TAction.h"
#include "vcl/TActionList.h"
#include "vcl/TApplication.h"
#include "vcl/TMenu.h"
#include "vcl/TMenuItem.h"
#include "vcl/TToolButton.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

using uExplorer::frmExplorerInstance;
using uExplorerExpert::IsItVersionedPath;
using uExplorerExpert::TExplorerMenu;

namespace {

namespace fs = std::filesystem;

class VersionControlTest : public PackageFixture {
protected:
    std::string MakeFile(const std::string& aRelative)
    {
        const fs::path path = fs::path(Session.Path(aRelative));
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "x";
        return path.string();
    }
    std::string Path(const std::string& aRelative) const { return Session.Path(aRelative); }
    void SetProcPath(const host::TRegValue& aValue)
    {
        host::OS().Registry->CreateKey(host::TRegRootKey::HKEY_LOCAL_MACHINE, "SOFTWARE\\TortoiseSVN");
        host::OS().Registry->WriteValue(host::TRegRootKey::HKEY_LOCAL_MACHINE, "SOFTWARE\\TortoiseSVN", "ProcPath",
                                        aValue);
    }
    // The wizard registered and its start-up tick run with the IDE ready.
    TExplorerMenu& StartWizard()
    {
        uExplorerExpert::Register();
        auto& wizard = *dynamic_cast<TExplorerMenu*>(Session.Ide().Wizards().back());
        Session.Ide().SetNativeServicesReady(true);
        Session.Tick(200);
        return wizard;
    }
    std::vector<std::string> Captions(const vcl::TMenuItem& aItem) const
    {
        std::vector<std::string> captions;
        for (int i = 0; i < aItem.Count(); ++i)
            captions.push_back(aItem.Items(i)->Caption());
        return captions;
    }
    const std::string& LastLaunch()
    {
        static const std::string none;
        return Session.Launcher().Launches.empty() ? none : Session.Launcher().Launches.back().CommandLine;
    }
};

} // namespace

// Captions and bitmaps by verb index; an index without an entry gives the empty string.
TEST(VerbTable, CaptionsAndBitmaps)
{
    const std::vector<std::pair<const char*, const char*>> rows = {
        {"&Kavrin", "KAVRIN"}, {"Windows &Explorer", ""}, {"Command &Prompt", ""}, {"&Copy Path", ""},
        {"Update...", "UPDATE"}, {"Commit...", "COMMIT"}, {"Diff", "DIFF"}, {"SVN Checkout...", "CHECKOUT"},
        {"Show log", "LOG"}, {"About", ""}, {"Repo-browser", "REPOSITORY"}, {"", ""},
    };
    for (int verb = 0; verb < static_cast<int>(rows.size()); ++verb) {
        EXPECT_EQ(uExplorerExpert::GetVerbCaption(verb), rows[static_cast<std::size_t>(verb)].first) << verb;
        EXPECT_EQ(uExplorerExpert::GetBitmapResourceName(verb), rows[static_cast<std::size_t>(verb)].second) << verb;
    }
    EXPECT_EQ(uExplorerExpert::GetVerbCaption(-1), "");
}

// The client counts as installed exactly when "ProcPath" is a string; the menu then has its SVN
// group with images, else seven items; the entry lands before the last top-level item, once.
TEST_F(VersionControlTest, MenuFollowsTheClientsLocation)
{
    struct Row {
        const char* Why;
        bool Write;
        host::TRegValue Value;
        std::size_t Items;
    };
    host::TRegValue integer;
    integer.Type = host::TRegDataType::rdInteger;
    integer.Integer = 1;
    const Row rows[] = {
        {"no key", false, {}, 7},
        {"a number", true, integer, 7},
        {"a string", true, host::TRegValue::String("/opt/svn/kavrin-svn"), 14},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Why);
        if (row.Write)
            SetProcPath(row.Value);
        TExplorerMenu& wizard = StartWizard();
        vcl::TMenuItem* top = Session.Ide().Native().MainMenu().Items();
        ASSERT_EQ(top->Count(), 7);
        EXPECT_EQ(top->Items(5), wizard.KavrinMenu());
        EXPECT_EQ(top->Items(6)->Caption(), "&Help");
        const std::vector<std::string> captions = Captions(*wizard.KavrinMenu());
        ASSERT_EQ(captions.size(), row.Items);
        if (row.Items == 14) {
            EXPECT_EQ(captions, (std::vector<std::string>{"&Kavrin", "-", "Windows &Explorer", "Command &Prompt",
                                                          "&Copy Path", "-", "Repo-browser", "SVN Checkout...",
                                                          "Update...", "Commit...", "Diff", "Show log", "-", "About"}));
        }
        for (int i = 0; i < wizard.KavrinMenu()->Count(); ++i) {
            const vcl::TAction* action = wizard.KavrinMenu()->Items(i)->Action();
            if (!action)
                continue;
            EXPECT_EQ(action->Caption(), uExplorerExpert::GetVerbCaption(static_cast<int>(action->Tag())));
            EXPECT_EQ(action->ImageIndex() >= 0, action->Tag() >= 4 && action->Tag() != 9) << action->Caption();
        }
        EXPECT_EQ(frmExplorerInstance->tbLog->Visible(), row.Items == 14);
        wizard.CreateMenu();
        EXPECT_EQ(top->Count(), 7) << "built once";
        Session.Ide().ReleaseWizards();
        EXPECT_EQ(top->Count(), 6);
        EXPECT_EQ(Session.Ide().Native().ActionList().ActionCount(), 0) << "the actions leave with the entry";
    }
}

// Shut-down with the wizard still held takes the entry and its actions away, so that the IDE
// calls no handler of the package after it is gone.
TEST_F(VersionControlTest, ShutDownTakesTheMenuFromAHeldWizard)
{
    StartWizard();
    ASSERT_EQ(Session.Ide().Native().ActionList().ActionCount(), 5);
    uExplorerExpert::Finalize();
    EXPECT_EQ(Session.Ide().Native().ActionList().ActionCount(), 0);
    EXPECT_EQ(Session.Ide().Native().MainMenu().Items()->Count(), 6);
    vcl::Application().Idle();
    uExplorerExpert::Initialize();
}

// A marker directly in the folder, or in an ancestor, nearest first: ".svn" or "_svn", folder or
// plain file, hidden or not; one with the system attribute does not count; a missing or empty
// path is never versioned.
TEST_F(VersionControlTest, WorkingCopiesByTheirMarkers)
{
    sim::TProbeCounter counter;
    fs::create_directories(Path("w/.svn"));
    MakeFile("w/a.pas");
    MakeFile("w/deep/er/b.pas");
    MakeFile("u/_svn/x");
    MakeFile("f/.svn");
    MakeFile("f/c.pas");
    fs::create_directories(Path("s/.svn"));
    counter.System.insert(sim::JoinPath(Path("s"), ".svn"));
    MakeFile("plain/d.pas");
    struct Row {
        std::string Path;
        bool Versioned;
    };
    const Row rows[] = {
        {Path("w"), true},          {Path("w/a.pas"), true},     {Path("w/deep/er/b.pas"), true},
        {Path("w/deep/er/"), true}, {Path("u"), true},           {Path("f/c.pas"), true},
        {Path("s"), false},         {Path("plain/d.pas"), false}, {Path("w/missing.pas"), false},
        {"", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(IsItVersionedPath(row.Path), row.Versioned) << row.Path;
}

// One idle step with every SVN action shown (six in the menu, six on the tool bar) and a file
// ten folders deep selected costs at most two probes per action; the next step looks again, so
// a marker made in between is seen.
TEST_F(VersionControlTest, AnIdleStepSharesProbesBetweenActions)
{
    SetProcPath(host::TRegValue::String("/opt/svn/kavrin-svn"));
    StartWizard();
    sim::TProbeCounter counter;
    std::string deep = "wc";
    for (int i = 0; i < 10; ++i)
        deep += "/d" + std::to_string(i);
    fs::create_directories(Path("wc/.svn"));
    const std::string file = MakeFile(deep + "/deep.pas");
    frmExplorerInstance->Show();
    frmExplorerInstance->ShellTreeView1->SetRoot(Session.Folder());
    frmExplorerInstance->ShellTreeView1->SetPath(file);
    ASSERT_EQ(frmExplorerInstance->GetSelectedFilePath(), file);
    counter.Probes = 0;
    vcl::Application().Idle();
    EXPECT_LE(counter.Probes, 2 * 12);
    EXPECT_TRUE(frmExplorerInstance->acSVNUpdate->Enabled());

    const std::string plain = MakeFile("plain/" + deep + "/p.pas");
    frmExplorerInstance->ShellTreeView1->SetRoot(Path("plain"));
    frmExplorerInstance->ShellTreeView1->SetPath(plain);
    vcl::Application().Idle();
    EXPECT_FALSE(frmExplorerInstance->acSVNUpdate->Enabled());
    fs::create_directories(Path("plain/.svn"));
    vcl::Application().Idle();
    EXPECT_TRUE(frmExplorerInstance->acSVNUpdate->Enabled()) << "a new marker, seen at the next step";
}

// An action whose Tag is no verb does nothing when executed and is left as it is when updated;
// without an explorer window only "show explorer" and About do anything.
TEST_F(VersionControlTest, UnknownVerbsAndNoWindow)
{
    Explorer();
    vcl::TAction action(nullptr);
    action.SetTag(11);
    action.SetEnabled(false);
    uExplorerExpert::UpdateFlyAction(&action);
    uExplorerExpert::ExceuteFlyAction(&action);
    EXPECT_FALSE(action.Enabled());
    uExplorer::TfrmExplorer::RemoveExplorerDockForm();
    for (int verb : {1, 2, 3, 4, 7}) {
        action.SetTag(verb);
        uExplorerExpert::ExceuteFlyAction(&action);
        uExplorerExpert::UpdateFlyAction(&action);
        EXPECT_FALSE(action.Enabled());
    }
    EXPECT_TRUE(Session.Launcher().Launches.empty());
    action.SetTag(0);
    uExplorerExpert::ExceuteFlyAction(&action);
    ASSERT_TRUE(frmExplorerInstance);
    EXPECT_TRUE(frmExplorerInstance->Visible());
}

// With nothing selected in the tree the SVN commands act on the file last followed from the
// editor; the command prompt opens in that file's folder, whose name may hold an ampersand.
TEST_F(VersionControlTest, WithoutSelectionTheFollowedFileIsUsed)
{
    SetProcPath(host::TRegValue::String("/opt/svn/kavrin-svn"));
    uExplorer::TortoisePath = uExplorer::GetTortoisePath();
    uExplorer::TfrmExplorer& w = Explorer();
    w.ShellTreeView1->SetSelected(nullptr);
    const std::string file = MakeFile("R&D/u.pas");
    w.SelectedFilePath = file;
    vcl::TAction action(nullptr);
    const std::vector<std::pair<int, std::string>> rows = {
        {8, "\"/opt/svn/kavrin-svn\" /command:log /notempfile /path:\"" + file + "\""},
        {10, "\"/opt/svn/kavrin-svn\" /command:repobrowser /notempfile /path:\"" + Path("R&D/") + "\""},
        {2, "cmd /k cd /d \"" + Path("R&D/") + "\""},
        {1, "Explorer /select,\"" + file + "\""},
    };
    for (const auto& [verb, line] : rows) {
        action.SetTag(verb);
        uExplorerExpert::ExceuteFlyAction(&action);
        EXPECT_EQ(LastLaunch(), line);
    }
    EXPECT_EQ(Session.Launcher().Launches[0].ShowMode, host::SW_SHOW) << "the client";
    EXPECT_EQ(Session.Launcher().Launches[2].ShowMode, host::SW_SHOWNORMAL);
    uExplorer::TortoisePath.clear();
}

// Building the menu fails at the start-up tick: the error is shown as errors of handlers are,
// no half-built entry or action stays in the IDE, the window is not replaced, and the wizard
// stays stalled: its timer kept, disabled, never ticking again.
TEST_F(VersionControlTest, AFailedMenuStallsTheWizard)
{
    SetProcPath(host::TRegValue::String("/opt/svn/kavrin-svn"));
    uExplorerExpert::Register();
    auto& wizard = *dynamic_cast<TExplorerMenu*>(Session.Ide().Wizards().back());
    frmExplorerInstance->SetTag(7);
    Session.Ide().Native().ImagesRefused = true;
    Session.Ide().SetNativeServicesReady(true);
    Session.Dialogs().Answer("Ok");
    Session.Tick(200);
    ASSERT_EQ(Session.Dialogs().Shown().size(), 1u);
    EXPECT_EQ(Session.Dialogs().Shown()[0].Kind, "error");
    EXPECT_EQ(Session.Dialogs().Shown()[0].Text, "The IDE's image list takes no more images.");
    EXPECT_EQ(wizard.KavrinMenu(), nullptr);
    EXPECT_EQ(Session.Ide().Native().ActionList().ActionCount(), 0);
    EXPECT_EQ(Session.Ide().Native().MainMenu().Items()->Count(), 6);
    EXPECT_EQ(frmExplorerInstance->Tag(), 7) << "the window was not replaced";
    EXPECT_TRUE(wizard.Waiting());
    Session.Ide().Native().ImagesRefused = false;
    Session.Tick(1000);
    EXPECT_EQ(wizard.KavrinMenu(), nullptr) << "no retry";
    EXPECT_EQ(Session.Dialogs().Shown().size(), 1u);
}

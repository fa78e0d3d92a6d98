#include "expert/uExplorerExpert.h"

#include "explorer/uAbout.h"
#include "explorer/uExplorer.h"
#include "explorer/uStartProgram.h"
#include "filters/uOrganizeFilters.h"
#include "host/BorlandIDEServices.h"
#include "host/IFileSystem.h"
#include "host/ILauncher.h"
#include "host/INTAServices.h"
#include "host/TOSServices.h"
#include "package/PackageResources.h"
#include "resources/uStartProgramStrings.h"
#include "rtl/Format.h"
#include "rtl/Paths.h"
#include "shellctrls/TShellTreeView.h"
#include "vcl/Clipboard.h"
#include "vcl/TAction.h"
#include "vcl/TActionList.h"
#include "vcl/TApplication.h"
#include "vcl/TBitmap.h"
#include "vcl/TMenu.h"
#include "vcl/TMenuItem.h"
#include "vcl/TTimer.h"

#include <cstdint>
#include <map>
#include <optional>

namespace uExplorerExpert {

using uExplorer::frmExplorerInstance;
using uExplorer::TfrmExplorer;

namespace {

// Between the unit's start-up and its shut-down. A wizard the IDE still holds after shut-down
// must not build windows that nothing would free before the package's code is unloaded.
bool Running = false;
// The wizard while it lives, so that shut-down can take its menu down if the IDE still holds it.
TExplorerMenu* LiveWizard = nullptr;

constexpr int VerbShowExplorer = 0;
constexpr int VerbExplorer = 1;
constexpr int VerbCommandPrompt = 2;
constexpr int VerbCopyPath = 3;
constexpr int VerbUpdate = 4;
constexpr int VerbCommit = 5;
constexpr int VerbDiff = 6;
constexpr int VerbCheckout = 7;
constexpr int VerbLog = 8;
constexpr int VerbAbout = 9;
constexpr int VerbRepoBrowser = 10;

struct TVerb {
    const char* Caption;
    const char* Bitmap;
    const char* Arguments; // the client's switches before the quoted path text
};

const TVerb Verbs[] = {
    {"&Kavrin", "KAVRIN", nullptr},
    {"Windows &Explorer", "", nullptr},
    {"Command &Prompt", "", nullptr},
    {"&Copy Path", "", nullptr},
    {"Update...", "UPDATE", "/command:update /notempfile /path:"},
    {"Commit...", "COMMIT", "/command:commit /notempfile /path:"},
    {"Diff", "DIFF", "/command:diff /notempfile /path:"},
    {"SVN Checkout...", "CHECKOUT", "/command:checkout /notempfile /path:"},
    {"Show log", "LOG", "/command:log /notempfile /path:"},
    {"About", "", nullptr},
    {"Repo-browser", "REPOSITORY", "/command:repobrowser /notempfile /path:"},
};

const TVerb* VerbOf(std::intptr_t aVerb)
{
    if (aVerb < 0 || aVerb >= static_cast<std::intptr_t>(std::size(Verbs)))
        return nullptr;
    return &Verbs[aVerb];
}

std::intptr_t TagOf(vcl::TObject* aSender)
{
    auto* component = dynamic_cast<vcl::TComponent*>(aSender);
    return component ? component->Tag() : -1;
}

// What one idle step found out about folders: whether each holds a marker of its own, and
// whether a path names a folder or a file. Nothing is kept past the step.
struct TProbeCache {
    std::uint64_t Step = 0;
    std::map<std::string, bool> HasMarker;
    std::map<std::string, std::optional<std::string>> FolderOf;
};

TProbeCache& Cache()
{
    static TProbeCache cache;
    const std::uint64_t step = vcl::Application().IdleStep();
    if (step == 0 || step != cache.Step) {
        cache.Step = step;
        cache.HasMarker.clear();
        cache.FolderOf.clear();
    }
    return cache;
}

bool DirectMarker(host::IFileSystem& aFiles, const std::string& aFolder)
{
    for (const char* name : {".svn", "_svn"}) {
        const auto entry = aFiles.FindEntry(aFolder, name);
        if (entry && !entry->System)
            return true;
    }
    return false;
}

// The folder to examine for aPath: the folder itself, or the one holding the file; none when
// the path names nothing.
std::optional<std::string> ExaminedFolder(host::IFileSystem& aFiles, const std::string& aPath)
{
    if (aPath.empty())
        return std::nullopt;
    if (aFiles.DirectoryExists(aPath))
        return aPath;
    if (aFiles.FileExists(aPath))
        return rtl::ExtractFilePath(aPath);
    return std::nullopt;
}

void RunTortoise(const std::string& aArguments)
{
    uStartProgram::StartProgramOrRaise(uExplorer::QuotedPathText(uExplorer::TortoisePath) + " " + aArguments, host::SW_SHOW,
                                   rtl::Format(uStartProgram::_sMsgCannotStartClient, {uExplorer::TortoisePath}));
}

// A file's path is replaced by its folder (the final separator kept); anything else stays.
std::string FolderForTortoise(const std::string& aPath)
{
    host::IFileSystem* files = host::OS().Files;
    if (files && files->FileExists(aPath))
        return rtl::ExtractFilePath(aPath);
    return aPath;
}

} // namespace

std::string GetVerbCaption(int aVerb)
{
    const TVerb* verb = VerbOf(aVerb);
    return verb ? verb->Caption : "";
}

std::string GetBitmapResourceName(int aVerb)
{
    const TVerb* verb = VerbOf(aVerb);
    return verb ? verb->Bitmap : "";
}

bool IsItVersionedPath(const std::string& aPath)
{
    host::IFileSystem* files = host::OS().Files;
    if (!files)
        return false;
    TProbeCache& cache = Cache();
    auto folderOf = cache.FolderOf.find(aPath);
    if (folderOf == cache.FolderOf.end())
        folderOf = cache.FolderOf.emplace(aPath, ExaminedFolder(*files, aPath)).first;
    if (!folderOf->second)
        return false;
    // The nearest folder first, then each parent up to the root.
    std::string folder = rtl::ExtractFileDir(rtl::IncludeTrailingPathDelimiter(*folderOf->second));
    for (;;) {
        auto marker = cache.HasMarker.find(folder);
        if (marker == cache.HasMarker.end())
            marker = cache.HasMarker.emplace(folder, DirectMarker(*files, folder)).first;
        if (marker->second)
            return true;
        const std::string parent = rtl::ExtractFileDir(folder);
        if (parent.empty() || parent == folder)
            return false;
        folder = parent;
    }
}

void ExceuteFlyAction(vcl::TObject* Sender)
{
    const std::intptr_t tag = TagOf(Sender);
    const TVerb* verb = VerbOf(tag);
    if (!verb)
        return;
    if (tag == VerbShowExplorer) {
        TfrmExplorer::ShowExplorerDockForm();
        return;
    }
    if (tag == VerbAbout) {
        uAbout::ShowAbout();
        return;
    }
    TfrmExplorer* explorer = frmExplorerInstance.get();
    if (!explorer)
        return;
    const std::string& editorFile = explorer->SelectedFilePath;
    switch (tag) {
    case VerbExplorer:
        if (!editorFile.empty())
            uStartProgram::StartProgramOrRaise(uExplorer::ExplorerCommandLine(editorFile), host::SW_SHOWNORMAL,
                                           rtl::Format(uStartProgram::_sMsgCannotShowInFileManager, {editorFile}));
        break;
    case VerbCommandPrompt:
        if (!editorFile.empty()) {
            const std::string folder = rtl::ExtractFilePath(editorFile);
            uStartProgram::StartProgramOrRaise(uExplorer::CommandPromptCommandLine(folder), host::SW_SHOWNORMAL,
                                           rtl::Format(uStartProgram::_sMsgCannotOpenCommandPrompt, {folder}));
        }
        break;
    case VerbCopyPath:
        if (!editorFile.empty())
            vcl::Clipboard().SetAsText(editorFile);
        break;
    case VerbUpdate:
    case VerbCommit: {
        const std::string text = explorer->ShellTreeView1->SelectionCount() > 1
                                     ? explorer->GetSelectedFilesPathsForTortoise()
                                     : explorer->GetSelectedFilePath();
        if (!text.empty())
            RunTortoise(verb->Arguments + uExplorer::QuotedPathText(text));
        break;
    }
    case VerbDiff:
    case VerbLog:
        if (const std::string path = explorer->GetSelectedFilePath(); !path.empty())
            RunTortoise(verb->Arguments + uExplorer::QuotedPathText(path));
        break;
    case VerbCheckout:
    case VerbRepoBrowser:
        if (const std::string path = explorer->GetSelectedFilePath(); !path.empty())
            RunTortoise(verb->Arguments + uExplorer::QuotedPathText(FolderForTortoise(path)));
        break;
    default:
        break;
    }
}

void UpdateFlyAction(vcl::TObject* Sender)
{
    TfrmExplorer* explorer = frmExplorerInstance.get();
    auto* action = dynamic_cast<vcl::TAction*>(Sender);
    if (!explorer || !action)
        return;
    // With no path to act on (a virtual item selected and no file followed yet) the commands that
    // take a path have nothing to start with.
    const std::string path = explorer->GetSelectedFilePath();
    switch (TagOf(Sender)) {
    // The menu's shell commands act on the followed file: before there is one they would start
    // a program on an empty path.
    case VerbExplorer:
    case VerbCommandPrompt:
    case VerbCopyPath:
        action->SetEnabled(!explorer->SelectedFilePath.empty());
        break;
    case VerbUpdate:
    case VerbCommit:
    case VerbDiff:
    case VerbLog:
        action->SetEnabled(!path.empty() && IsItVersionedPath(path));
        break;
    case VerbCheckout:
        action->SetEnabled(!path.empty() && !IsItVersionedPath(path));
        break;
    case VerbRepoBrowser:
        action->SetEnabled(!path.empty());
        break;
    default:
        break;
    }
}

TExplorerMenu::TExplorerMenu()
{
    LiveWizard = this;
    TfrmExplorer::CreateExplorerDockForm();
    // After the window: the dialog fills the window's pre-filter submenu as it is made.
    uOrganizeFilters::CreateOrganizeFilters();
    FKavrinMenu.reset();
    uExplorer::TortoisePath = uExplorer::GetTortoisePath();
    FTempTimer = std::make_unique<vcl::TTimer>(nullptr);
    FTempTimer->SetInterval(200);
    FTempTimer->SetOnTimer([this](vcl::TObject* aSender) { TempTimerTick(aSender); });
    FTempTimer->SetEnabled(true);
}

TExplorerMenu::~TExplorerMenu()
{
    // The timer goes with the wizard, so that no tick can reach a wizard that is gone.
    FTempTimer.reset();
    RemoveMenu();
    if (LiveWizard == this)
        LiveWizard = nullptr;
}

void TExplorerMenu::Execute()
{
    if (Running)
        TfrmExplorer::ShowExplorerDockForm();
}

void TExplorerMenu::TempTimerTick(vcl::TObject*)
{
    if (!Running) {
        FTempTimer.reset();
        return;
    }
    {
        host::ComPtr<host::INTAServices> services;
        if (!host::GetService(services))
            return;
    }
    FTempTimer->SetEnabled(false);
    // An error here leaves the tick: the timer stays, disabled, and nothing retries.
    CreateMenu();
    // The explorer window must sit in the IDE (docked): one that floats or was never placed is
    // replaced by a new one.
    if (!frmExplorerInstance || !frmExplorerInstance->Parent()) {
        TfrmExplorer::RemoveExplorerDockForm();
        uOrganizeFilters::FreeOrganizeFilters();
        TfrmExplorer::CreateExplorerDockForm();
        uOrganizeFilters::CreateOrganizeFilters();
    }
    FTempTimer.reset();
}

void TExplorerMenu::AddSeparator()
{
    auto* item = new vcl::TMenuItem(FKavrinMenu.get());
    item->SetCaption("-");
    FKavrinMenu->Add(item);
}

void TExplorerMenu::AddCommand(int aVerb)
{
    host::ComPtr<host::INTAServices> services;
    if (!host::GetService(services))
        return;
    auto action = std::make_unique<vcl::TAction>(nullptr);
    action->SetActionList(services->GetActionList());
    action->SetCaption(GetVerbCaption(aVerb));
    action->SetTag(aVerb);
    action->OnExecute = [this](vcl::TObject* aSender) { DoExceuteAction(aSender); };
    action->OnUpdate = [this](vcl::TObject* aSender) { DoUpdateAction(aSender); };
    const TVerb* verb = VerbOf(aVerb);
    if (verb && verb->Arguments) {
        vcl::TBitmap bitmap;
        bitmap.LoadFromResourceName(PackageResources(), verb->Bitmap);
        if (bitmap.Width() == 16 && bitmap.Height() == 16)
            action->SetImageIndex(services->AddMasked(&bitmap, 0));
    }
    auto* item = new vcl::TMenuItem(FKavrinMenu.get());
    item->SetAction(action.get());
    FKavrinMenu->Add(item);
    FActions.push_back(std::move(action));
}

void TExplorerMenu::CreateMenu()
{
    if (FKavrinMenu)
        return;
    host::ComPtr<host::INTAServices> services;
    if (!host::GetService(services))
        return;
    FKavrinMenu = std::make_unique<vcl::TMenuItem>(nullptr);
    FKavrinMenu->SetCaption("Kavrin");
    try {
        AddCommand(VerbShowExplorer);
        AddSeparator();
        AddCommand(VerbExplorer);
        AddCommand(VerbCommandPrompt);
        AddCommand(VerbCopyPath);
        if (!uExplorer::TortoisePath.empty())
            CreateTortoiseMenu();
        AddSeparator();
        AddCommand(VerbAbout);
        vcl::TMenuItem* items = services->GetMainMenu()->Items();
        items->Insert(items->Count() > 0 ? items->Count() - 1 : 0, FKavrinMenu.get());
    } catch (...) {
        // No half-built entry stays behind, nor actions of it in the IDE's list.
        RemoveMenu();
        throw;
    }
}

void TExplorerMenu::CreateTortoiseMenu()
{
    if (!FKavrinMenu)
        return;
    AddSeparator();
    for (int verb : {VerbRepoBrowser, VerbCheckout, VerbUpdate, VerbCommit, VerbDiff, VerbLog})
        AddCommand(verb);
}

void TExplorerMenu::RemoveMenu()
{
    // The items go first (they are bound to the actions), taking the entry out of the main
    // menu; then the actions leave the IDE's action list as they are freed.
    FKavrinMenu.reset();
    FActions.clear();
}

void TExplorerMenu::DoExceuteAction(vcl::TObject* Sender)
{
    ExceuteFlyAction(Sender);
}

void TExplorerMenu::DoUpdateAction(vcl::TObject* Sender)
{
    UpdateFlyAction(Sender);
}

void Register()
{
    host::ComPtr<host::IOTAWizard> wizard(new TExplorerMenu);
    host::RegisterPackageWizard(wizard.Get());
}

void Initialize()
{
    Running = true;
}

void Finalize()
{
    Running = false;
    // A wizard the IDE still holds keeps no menu whose handlers would outlive the package.
    if (LiveWizard)
        LiveWizard->RemoveMenu();
    uAbout::FreeAbout();
    uOrganizeFilters::FreeOrganizeFilters();
    TfrmExplorer::RemoveExplorerDockForm();
}

} // namespace uExplorerExpert

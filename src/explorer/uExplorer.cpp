#include "explorer/uExplorer.h"

#include "explorer/uAbout.h"
#include "explorer/uStartProgram.h"
#include "expert/uExplorerExpert.h"
#include "filters/uOrganizeFilters.h"
#include "host/BorlandIDEServices.h"
#include "host/IDataObject.h"
#include "host/IDragDrop.h"
#include "host/IOTAServices.h"
#include "host/IRegistry.h"
#include "host/IShellExecute.h"
#include "host/IShellFolder.h"
#include "host/IFileSystem.h"
#include "host/ILauncher.h"
#include "host/TOSServices.h"
#include "package/PackageResources.h"
#include "rtl/Exception.h"
#include "rtl/Format.h"
#include "rtl/Paths.h"
#include "rtl/Text.h"
#include "resources/uExplorerStrings.h"
#include "resources/uStartProgramStrings.h"
#include "shellctrls/TRootFolder.h"
#include "shellctrls/TShellComboBox.h"
#include "shellctrls/TShellContextMenu.h"
#include "shellctrls/TShellFolder.h"
#include "shellctrls/TShellFoldersArray.h"
#include "shellctrls/TShellTreeView.h"
#include "shellctrls/TTreeNode.h"
#include "shellctrls/TTreeNodes.h"
#include "vcl/Clipboard.h"
#include "vcl/TApplication.h"
#include "vcl/Dialogs.h"
#include "vcl/FormClass.h"
#include "vcl/FormLoader.h"
#include "vcl/TAction.h"
#include "vcl/TActionList.h"
#include "vcl/TEdit.h"
#include "vcl/TImageList.h"
#include "vcl/TMenuItem.h"
#include "vcl/TPopupMenu.h"
#include "vcl/TToolBar.h"
#include "vcl/TToolButton.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace uExplorer {

std::unique_ptr<TfrmExplorer> frmExplorerInstance;
std::string TortoisePath;

namespace {

// The user's choice of the tree's AutoRefresh: on unless stored as off. A registry that cannot be
// read leaves it on.
bool StoredAutoRefresh()
{
    host::IRegistry* registry = host::OS().Registry;
    if (!registry)
        return true;
    try {
        const auto value = registry->ReadValue(host::TRegRootKey::HKEY_CURRENT_USER, PackageKey, AutoRefreshValue);
        if (!value)
            return true;
        if (value->Type == host::TRegDataType::rdInteger)
            return value->Integer != 0;
        return value->Text != "0";
    } catch (const host::ERegistryException&) {
        return true;
    }
}

} // namespace

TfrmExplorer::TfrmExplorer(vcl::TComponent* aOwner) : TBaseDockableForm(aOwner)
{
    vcl::LoadForm(*this, PackageResources());
    FFilter = std::make_unique<rtl::TStringList>();
    FFilter->SetDelimiter(';');
    FFilter->SetSorted(true);
    ShellTreeView1->SetAutoRefresh(StoredAutoRefresh());
}

TfrmExplorer::~TfrmExplorer() = default;

const vcl::TFormBindingBase& TfrmExplorer::Binding()
{
    using T = TfrmExplorer;
    static const vcl::TFormBinding<T> binding{
        "TfrmExplorer",
        "TForm",
        {
            {"FormDeactivate", &T::FormDeactivate},
            {"ShellTreeView1Change", &T::ShellTreeView1Change},
            {"acLockedExecute", &T::acLockedExecute},
            {"acLockedUpdate", &T::acLockedUpdate},
            {"acDefaultRootExecute", &T::acDefaultRootExecute},
            {"acDefaultRootUpdate", &T::acDefaultRootUpdate},
            {"acUpOneLevelExecute", &T::acUpOneLevelExecute},
            {"acUpOneLevelUpdate", &T::acUpOneLevelUpdate},
            {"acRefreshExecute", &T::acRefreshExecute},
            {"acAutoRefreshExecute", &T::acAutoRefreshExecute},
            {"acAutoRefreshUpdate", &T::acAutoRefreshUpdate},
            {"ToolButton1Click", &T::ToolButton1Click},
            {"acNewFolderExecute", &T::acNewFolderExecute},
            {"acNewFolderUpdate", &T::acNewFolderUpdate},
            {"acExplorerExecute", &T::acExplorerExecute},
            {"acExplorerUpdate", &T::acExplorerUpdate},
            {"acCommandPromptExecute", &T::acCommandPromptExecute},
            {"acCommandPromptUpdate", &T::acCommandPromptUpdate},
            {"acCopyPathExecute", &T::acCopyPathExecute},
            {"acCopyPathUpdate", &T::acCopyPathUpdate},
            {"acAboutExecute", &T::acAboutExecute},
            {"acFiltersExecute", &T::acFiltersExecute},
            {"FormCreate", &T::FormCreate},
            {"mnSearchClick", &T::mnSearchClick},
            {"mnFilterClick", &T::mnFilterClick},
            {"edSearchChange", &T::edSearchChange},
            {"btSearchClick", &T::btSearchClick},
            {"edSearchKeyDown", &T::edSearchKeyDown},
            {"ShellTreeView1AddFolder", &T::ShellTreeView1AddFolder},
            {"ShellTreeView1InvokeContextMenu", &T::ShellTreeView1InvokeContextMenu},
            {"ShellTreeView1ContextMenuCommand", &T::ShellTreeView1ContextMenuCommand},
            {"ShellTreeView1DblClick", &T::ShellTreeView1DblClick},
            {"ShellTreeView1MouseDown", &T::ShellTreeView1MouseDown},
            {"ShellTreeView1MouseMove", &T::ShellTreeView1MouseMove},
        },
        {
            {"ToolBar2", &T::ToolBar2},
            {"edSearch", &T::edSearch},
            {"btSearch", &T::btSearch},
            {"ToolButton2", &T::ToolButton2},
            {"ToolButton5", &T::ToolButton5},
            {"ToolButton1", &T::ToolButton1},
            {"tbSeparator", &T::tbSeparator},
            {"tbReboBrowser", &T::tbReboBrowser},
            {"tbCheckOut", &T::tbCheckOut},
            {"tbUpdate", &T::tbUpdate},
            {"tbCommit", &T::tbCommit},
            {"tbDiff", &T::tbDiff},
            {"tbLog", &T::tbLog},
            {"ShellTreeView1", &T::ShellTreeView1},
            {"ShellComboBox1", &T::ShellComboBox1},
            {"ImageList1", &T::ImageList1},
            {"ActionList1", &T::ActionList1},
            {"acCommandPrompt", &T::acCommandPrompt},
            {"acDefaultRoot", &T::acDefaultRoot},
            {"acCopyPath", &T::acCopyPath},
            {"acUpOneLevel", &T::acUpOneLevel},
            {"acAbout", &T::acAbout},
            {"acNewFolder", &T::acNewFolder},
            {"acExplorer", &T::acExplorer},
            {"acRefresh", &T::acRefresh},
            {"acAutoRefresh", &T::acAutoRefresh},
            {"acFilters", &T::acFilters},
            {"acLocked", &T::acLocked},
            {"acSVNReboBrowser", &T::acSVNReboBrowser},
            {"acSVNCheckout", &T::acSVNCheckout},
            {"acSVNCommit", &T::acSVNCommit},
            {"acSVNUpdate", &T::acSVNUpdate},
            {"acSVNDiff", &T::acSVNDiff},
            {"acSVNLog", &T::acSVNLog},
            {"mnSearchPopup", &T::mnSearchPopup},
            {"mnSearch", &T::mnSearch},
            {"mnFilter", &T::mnFilter},
            {"N4", &T::N4},
            {"mnPreFilters", &T::mnPreFilters},
            {"mnToolsPopUp", &T::mnToolsPopUp},
            {"acDefaultRoot1", &T::acDefaultRoot1},
            {"Refresh1", &T::Refresh1},
            {"AutoRefresh1", &T::AutoRefresh1},
            {"Locked1", &T::Locked1},
            {"NewFolder1", &T::NewFolder1},
            {"Explorer1", &T::Explorer1},
            {"CommandPrompt1", &T::CommandPrompt1},
            {"CopyPath1", &T::CopyPath1},
            {"About1", &T::About1},
        }};
    return binding;
}

void TfrmExplorer::CreateExplorerDockForm()
{
    if (!frmExplorerInstance)
        BaseDockForm::CreateDockableForm(frmExplorerInstance, BaseDockForm::TBaseDockableFormClass::Of<TfrmExplorer>());
}

void TfrmExplorer::ShowExplorerDockForm()
{
    CreateExplorerDockForm();
    BaseDockForm::ShowDockableForm(frmExplorerInstance.get());
}

void TfrmExplorer::RemoveExplorerDockForm()
{
    BaseDockForm::FreeDockableForm(frmExplorerInstance);
}

// A virtual item (the desktop, a special folder) names no path: it counts as no selection, so the
// commands act on the file last followed from the editor.
std::string TfrmExplorer::GetSelectedFilePath()
{
    const std::string item = SelectedItemPath();
    return item.empty() ? SelectedFilePath : item;
}

void TfrmExplorer::SetFilter(const rtl::TStringList& aList)
{
    FFilter->Clear();
    for (int i = 0; i < aList.Count(); ++i)
        FFilter->Add(aList[i]);
    FFiltered = FFilter->Count() > 0 && FFilter->IndexOf("") < 0 && FFilter->IndexOf(".*") < 0;
    if (!FFiltered)
        SetCaption(_sCaption);
}

void TfrmExplorer::FormDeactivate(vcl::TObject*)
{
    edSearch->SetText("");
}

void TfrmExplorer::ShellTreeView1Change(vcl::TObject*, shellctrls::TTreeNode*)
{
    const std::string root = ShellTreeView1->Root();
    if (PathIsCSIDL(root))
        return;
    shellctrls::TTreeNode* first = ShellTreeView1->Items().GetFirstNode();
    if (!first)
        return;
    first->SetText(root);
    if (ShellTreeView1->Hint() != root)
        ShellTreeView1->SetHint(root);
}

void TfrmExplorer::acLockedExecute(vcl::TObject*)
{
    SetLocked(!FLocked);
}

void TfrmExplorer::acLockedUpdate(vcl::TObject*)
{
    acLocked->SetChecked(FLocked);
}

std::optional<std::string> TfrmExplorer::PublishedValue(std::string_view aName)
{
    if (aName == "Locked")
        return FLocked ? "true" : "false";
    if (aName == "Filtered")
        return FFiltered ? "true" : "false";
    if (aName == "SelectedFilePath")
        return SelectedFilePath;
    if (aName == "SelectedPath")
        return GetSelectedFilePath();
    return TBaseDockableForm::PublishedValue(aName);
}

std::string TfrmExplorer::SelectedItemPath() const
{
    const shellctrls::TShellFolder* folder = ShellTreeView1->SelectedFolder();
    if (!folder || folder->PathName().empty() || PathIsCSIDL(folder->PathName()))
        return {};
    return folder->PathName();
}

std::string TfrmExplorer::CommandFolder() const
{
    const std::string root = ShellTreeView1->Root();
    const shellctrls::TShellFolder* folder = ShellTreeView1->SelectedFolder();
    const std::string item = SelectedItemPath();
    if (!item.empty() && folder->IsFolder())
        return item;
    if (!PathIsCSIDL(root))
        return root;
    // Under a special folder a selected file stands in its own folder.
    return item.empty() ? std::string() : rtl::ExtractFileDir(item);
}

void TfrmExplorer::acDefaultRootExecute(vcl::TObject*)
{
    ShellTreeView1->SetRoot(ShellComboBox1->Root());
}

void TfrmExplorer::acDefaultRootUpdate(vcl::TObject*)
{
    acDefaultRoot->SetEnabled(ShellTreeView1->Root() != ShellComboBox1->Root());
}

void TfrmExplorer::acUpOneLevelExecute(vcl::TObject*)
{
    // The first node shows the root's full path (ShellTreeView1Change keeps it so).
    const shellctrls::TTreeNode* first = ShellTreeView1->Items().GetFirstNode();
    if (!first)
        return;
    std::string directory = rtl::ExtractFileDir(first->Text());
    // A root that ended in a delimiter names the same folder as the directory part itself.
    if (directory + rtl::PathDelim() == ShellTreeView1->Root())
        directory = rtl::ExtractFileDir(directory);
    ShellTreeView1->SetRoot(directory);
}

void TfrmExplorer::acUpOneLevelUpdate(vcl::TObject*)
{
    acUpOneLevel->SetEnabled(!PathIsCSIDL(ShellTreeView1->Root()));
}

void TfrmExplorer::acRefreshExecute(vcl::TObject*)
{
    if (shellctrls::TTreeNode* first = ShellTreeView1->Items().GetFirstNode())
        ShellTreeView1->Refresh(first);
}

void TfrmExplorer::acAutoRefreshExecute(vcl::TObject*)
{
    const bool on = !ShellTreeView1->AutoRefresh();
    if (host::IRegistry* registry = host::OS().Registry) {
        host::TRegValue value;
        value.Type = host::TRegDataType::rdInteger;
        value.Integer = on ? 1 : 0;
        registry->CreateKey(host::TRegRootKey::HKEY_CURRENT_USER, PackageKey);
        registry->WriteValue(host::TRegRootKey::HKEY_CURRENT_USER, PackageKey, AutoRefreshValue, value);
    }
    ShellTreeView1->SetAutoRefresh(on);
}

void TfrmExplorer::acAutoRefreshUpdate(vcl::TObject*)
{
    acAutoRefresh->SetChecked(ShellTreeView1->AutoRefresh());
}

void TfrmExplorer::ToolButton1Click(vcl::TObject*)
{
    acRefresh->Execute();
}

bool TfrmExplorer::CanCreateFolder() const
{
    return ShellTreeView1->Items().GetFirstNode() && !CommandFolder().empty();
}

void TfrmExplorer::acNewFolderExecute(vcl::TObject*)
{
    if (!CanCreateFolder())
        return;
    const std::string base = CommandFolder();
    std::string name;
    if (!vcl::InputQuery(_sNewFolderCaption, _sNewFolderMessage, name) || name.empty())
        return;
    const std::string path = rtl::IncludeTrailingPathDelimiter(base) + name;
    host::IFileSystem* files = host::OS().Files;
    if (!files)
        throw rtl::Exception(rtl::Format(_sMsgCannotCreateDir, {path}));
    // The system's reason follows, as a rename's failure gives it.
    if (const host::TFileResult made = files->CreateDir(path); !made)
        throw rtl::Exception(rtl::Format(_sMsgCannotCreateDir, {path}) + ": " + made.Text);
    acRefreshExecute(this);
}

// Each tool command is enabled exactly when it would act: on the same test its execute makes.
void TfrmExplorer::acNewFolderUpdate(vcl::TObject*)
{
    acNewFolder->SetEnabled(CanCreateFolder());
}

void TfrmExplorer::acExplorerUpdate(vcl::TObject*)
{
    acExplorer->SetEnabled(!SelectedItemPath().empty());
}

void TfrmExplorer::acCommandPromptUpdate(vcl::TObject*)
{
    acCommandPrompt->SetEnabled(!CommandFolder().empty());
}

void TfrmExplorer::acCopyPathUpdate(vcl::TObject*)
{
    acCopyPath->SetEnabled(!SelectedItemPath().empty());
}

void TfrmExplorer::acExplorerExecute(vcl::TObject*)
{
    const std::string item = SelectedItemPath();
    if (item.empty())
        return;
    uStartProgram::StartProgramOrRaise(ExplorerCommandLine(item), host::SW_SHOWNORMAL, rtl::Format(uStartProgram::_sMsgCannotShowInFileManager, {item}));
}

void TfrmExplorer::acCommandPromptExecute(vcl::TObject*)
{
    const std::string directory = CommandFolder();
    if (directory.empty())
        return;
    uStartProgram::StartProgramOrRaise(CommandPromptCommandLine(directory), host::SW_SHOWNORMAL,
                        rtl::Format(uStartProgram::_sMsgCannotOpenCommandPrompt, {directory}));
}

void TfrmExplorer::acCopyPathExecute(vcl::TObject*)
{
    const std::string item = SelectedItemPath();
    if (!item.empty())
        vcl::Clipboard().SetAsText(item);
}

void TfrmExplorer::acAboutExecute(vcl::TObject*)
{
    uAbout::ShowAbout();
}

void TfrmExplorer::acFiltersExecute(vcl::TObject*)
{
    if (!uOrganizeFilters::frmOrganizeFilters)
        return;
    uOrganizeFilters::frmOrganizeFilters->LoadFiltersToGrid();
    uOrganizeFilters::frmOrganizeFilters->ShowModal();
}

void TfrmExplorer::FormCreate(vcl::TObject*)
{
    DisplayTortoise(!GetTortoisePath().empty());
    PrepareTortoiseActions();
}

void TfrmExplorer::DisplayTortoise(bool aShow)
{
    for (vcl::TToolButton* button : {tbSeparator, tbReboBrowser, tbCheckOut, tbUpdate, tbCommit, tbDiff, tbLog})
        button->SetVisible(aShow);
}

void TfrmExplorer::PrepareTortoiseActions()
{
    struct TRow {
        vcl::TAction* Action;
        vcl::TToolButton* Button;
        int Verb;
    };
    const TRow rows[] = {
        {acSVNReboBrowser, tbReboBrowser, 10}, {acSVNCheckout, tbCheckOut, 7}, {acSVNUpdate, tbUpdate, 4},
        {acSVNCommit, tbCommit, 5},            {acSVNDiff, tbDiff, 6},         {acSVNLog, tbLog, 8},
    };
    for (const TRow& row : rows) {
        const std::string text = uExplorerExpert::GetVerbCaption(row.Verb);
        row.Action->SetCaption(text);
        row.Action->SetHint(text);
        row.Action->SetTag(row.Verb);
        row.Action->OnUpdate = [this](vcl::TObject* aSender) { DoUpdateAction(aSender); };
        row.Action->OnExecute = [this](vcl::TObject* aSender) { DoExecuteAction(aSender); };
        row.Button->SetHint(text);
    }
}

void TfrmExplorer::DoExecuteAction(vcl::TObject* Sender)
{
    uExplorerExpert::ExceuteFlyAction(Sender);
}

void TfrmExplorer::DoUpdateAction(vcl::TObject* Sender)
{
    uExplorerExpert::UpdateFlyAction(Sender);
}

std::string TfrmExplorer::GetSelectedFilesPathsForTortoise()
{
    if (ShellTreeView1->SelectionCount() == 0)
        return {};
    shellctrls::TShellFoldersArray folders;
    ShellTreeView1->GetSelectedFoldersArray(folders);
    std::string joined;
    for (std::size_t i = 0; i < folders.Length(); ++i) {
        const std::string& path = folders[i]->PathName();
        if (path.empty() || PathIsCSIDL(path))
            continue;
        joined += (joined.empty() ? "" : "*") + path;
    }
    return joined;
}

bool TfrmExplorer::SearchMode() const
{
    return mnSearch->Checked() && btSearch->ImageIndex() == 0;
}

bool TfrmExplorer::FilterMode() const
{
    return mnFilter->Checked() && btSearch->ImageIndex() == 1;
}

void TfrmExplorer::SetMode(bool aFilter)
{
    (aFilter ? mnFilter : mnSearch)->SetChecked(true);
    (aFilter ? mnSearch : mnFilter)->SetChecked(false);
    btSearch->SetImageIndex(aFilter ? 1 : 0);
    btSearch->SetHint(aFilter ? _hFilterBottunHint : _hSearchBottunHint);
    edSearch->SetText("");
}

void TfrmExplorer::mnSearchClick(vcl::TObject*)
{
    SetMode(false);
}

void TfrmExplorer::mnFilterClick(vcl::TObject*)
{
    SetMode(true);
}

void TfrmExplorer::Search()
{
    const std::string& text = edSearch->Text();
    if (!SearchMode() || text.empty())
        return;
    if (shellctrls::TTreeNode* node = ShellTreeView1->Items().FindTextStarting(text))
        ShellTreeView1->SetSelected(node);
}

void TfrmExplorer::edSearchChange(vcl::TObject*)
{
    Search();
}

void TfrmExplorer::btSearchClick(vcl::TObject*)
{
    if (SearchMode()) {
        Search();
    } else if (FilterMode()) {
        const std::string mask = edSearch->Text();
        StartFilter(mask, "");
        DoUnCheckAllFilterMenu();
        edSearch->SetText("");
    }
}

void TfrmExplorer::edSearchKeyDown(vcl::TObject* Sender, std::uint16_t& Key, vcl::TShiftState)
{
    if (mnFilter->Checked() && Key == vcl::VK_RETURN)
        btSearchClick(Sender);
}

void TfrmExplorer::StartFilter(const std::string& aFilterMask, const std::string& aFilterName)
{
    rtl::TStringList masks;
    masks.SetDelimiter(';');
    masks.SetDelimitedText(aFilterMask);
    rtl::TStringList extensions;
    for (int i = 0; i < masks.Count(); ++i)
        extensions.Add(rtl::ExtractFileExt(masks[i]));
    SetFilter(extensions);
    if (shellctrls::TTreeNode* first = ShellTreeView1->Items().GetFirstNode()) {
        first->DeleteChildren();
        ShellTreeView1->Refresh(first);
        first->Expand(false);
    }
    if (!aFilterName.empty())
        SetCaption(std::string(_sCaption) + " (" + aFilterName + ")");
    else if (!aFilterMask.empty() && aFilterMask != "*.*")
        SetCaption(std::string(_sCaption) + " (" + aFilterMask + ")");
    else
        SetCaption(_sCaption);
}

void TfrmExplorer::DoUnCheckAllFilterMenu()
{
    for (int i = 0; i < mnPreFilters->Count(); ++i)
        mnPreFilters->Items(i)->SetChecked(false);
}

void TfrmExplorer::ShellTreeView1AddFolder(vcl::TObject*, shellctrls::TShellFolder* AFolder, bool& CanAdd)
{
    CanAdd = true;
    if (!FFiltered || !AFolder)
        return;
    const std::string& path = AFolder->PathName();
    if (PathIsCSIDL(path) || AFolder->IsFolder())
        return;
    const std::string extension = rtl::ExtractFileExt(path);
    if (extension.empty())
        return;
    CanAdd = FFilter->IndexOf(extension) >= 0;
}

namespace {

// Locks the window for the scope and puts the lock back as it was, so that the IDE calls the
// commands make do not move the tree, and a lock the user set is not lost.
class TLockScope {
public:
    explicit TLockScope(TfrmExplorer& aWindow) : FWindow(aWindow), FWas(aWindow.Locked()) { FWindow.SetLocked(true); }
    ~TLockScope() { FWindow.SetLocked(FWas); }
    TLockScope(const TLockScope&) = delete;
    TLockScope& operator=(const TLockScope&) = delete;

private:
    TfrmExplorer& FWindow;
    bool FWas;
};

constexpr auto FileWaitLimit = std::chrono::seconds(5);

std::string ProductName()
{
    host::ComPtr<host::IOTAServices> services;
    return host::GetService(services) ? services->GetProductIdentifier() : std::string();
}

// The system's words for a failure the shell reported.
std::string ResultText(host::HRESULT aResult)
{
    switch (aResult) {
    case host::E_INVALIDARG:
        return "The parameter is incorrect.";
    case host::E_NOINTERFACE:
        return "No such interface supported.";
    default: {
        char text[32];
        std::snprintf(text, sizeof text, "error 0x%08X", static_cast<unsigned>(aResult));
        return text;
    }
    }
}

} // namespace

bool TfrmExplorer::IsValidToAddToProject(const shellctrls::TShellFoldersArray& aFoldersArray)
{
    for (std::size_t i = 0; i < aFoldersArray.Length(); ++i) {
        const shellctrls::TShellFolder* folder = aFoldersArray[i];
        if (folder->IsFolder())
            return false;
        const std::string extension = rtl::ExtractFileExt(folder->PathName());
        if (!rtl::AnsiSameText(extension, ".pas") && !rtl::AnsiSameText(extension, ".dc") &&
            !rtl::AnsiSameText(extension, ".dcp"))
            return false;
    }
    return true;
}

void TfrmExplorer::ShellTreeView1InvokeContextMenu(shellctrls::TShellContextMenu* aMenu, shellctrls::TShellFolder*,
                                                   const shellctrls::TShellFoldersArray& aFoldersArray)
{
    if (!aMenu)
        return;
    if (host::ComPtr<host::IOTAProject> project = host::GetActiveProject()) {
        const bool enabled = project->GetPersonality() == "Delphi.Personality" && IsValidToAddToProject(aFoldersArray);
        aMenu->InsertMenu(0, shellctrls::MF_STRING | (enabled ? 0 : shellctrls::MF_DISABLED), 1, _sAddToProject);
    }
    aMenu->InsertMenu(1, shellctrls::MF_STRING, 2, rtl::Format(_sOpenWith, {ProductName()}));
    aMenu->InsertMenu(2, shellctrls::MF_SEPARATOR, 3, "");
}

void TfrmExplorer::AddToProject(const shellctrls::TShellFoldersArray& aFoldersArray)
{
    host::ComPtr<host::IOTAProject> project = host::GetActiveProject();
    host::IFileSystem* files = host::OS().Files;
    if (!project || !files)
        return;
    for (std::size_t i = 0; i < aFoldersArray.Length(); ++i) {
        std::string file = aFoldersArray[i]->PathName();
        const std::string name = rtl::ExtractFileName(file);
        vcl::TModalResult answer = vcl::mrNone;
        bool failed = false;
        if (files->FileExists(file)) {
            const std::string projectDir = rtl::ExtractFilePath(project->GetFileName());
            if (projectDir != rtl::ExtractFilePath(file)) {
                answer = vcl::MessageDlg(rtl::Format(_sMsgCopyFileToProjectDir, {name}), vcl::mtInformation,
                                         vcl::mbYesNoCancel, 0);
                if (answer == vcl::mrYes) {
                    {
                        TLockScope lock(*this);
                        const std::string target = projectDir + name;
                        const host::TFileResult copied = files->CopyFile(file, target, true);
                        if (copied) {
                            // A unit's form goes with it: its .dfm and, for the Lazarus IDE,
                            // its .lfm, each where there is one; a failure of those copies says
                            // nothing.
                            if (rtl::ExtractFileExt(file) == ".pas")
                                for (const char* formExtension : {".dfm", ".lfm"}) {
                                    const std::string form = rtl::ChangeFileExt(file, formExtension);
                                    if (files->FileExists(form))
                                        files->CopyFile(form, projectDir + rtl::ExtractFileName(form), true);
                                }
                            file = target;
                        } else {
                            failed = true;
                            if (copied.Code == host::ERROR_FILE_EXISTS)
                                vcl::MessageDlg(rtl::Format(_sMsgFileAlreadyExist, {name}), vcl::mtInformation,
                                                {vcl::mbOK}, 0);
                            else
                                vcl::MessageDlg(copied.Text, vcl::mtError, {vcl::mbOK}, 0);
                        }
                    }
                    acRefreshExecute(this);
                }
            }
        }
        if (answer == vcl::mrCancel || failed)
            continue;
        // The file may still be on its way (a copy, another program): wait a while, with the
        // user interface going on, but never for ever.
        const auto deadline = std::chrono::steady_clock::now() + FileWaitLimit;
        while (!files->FileExists(file) && std::chrono::steady_clock::now() < deadline) {
            vcl::Application().ProcessMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!files->FileExists(file)) {
            vcl::MessageDlg(rtl::Format(_sMsgFileNotAdded, {file}), vcl::mtInformation, {vcl::mbOK}, 0);
            continue;
        }
        TLockScope lock(*this);
        project->AddFile(file, true);
    }
}

void TfrmExplorer::ShellTreeView1ContextMenuCommand(shellctrls::TShellContextMenu*, int aCommandID, const std::string&,
                                                    shellctrls::TShellFolder* aFolder,
                                                    const shellctrls::TShellFoldersArray& aFoldersArray,
                                                    bool& CommandHandled)
{
    if (aCommandID != 0 && aCommandID != 1)
        return;
    CommandHandled = true;
    try {
        if (aCommandID == 0) {
            AddToProject(aFoldersArray);
        } else if (aFolder) {
            host::ComPtr<host::IOTAActionServices> actions;
            if (host::GetService(actions)) {
                TLockScope lock(*this);
                actions->OpenFile(aFolder->PathName());
            }
        }
    } catch (const std::exception& error) {
        vcl::ShowMessage(error.what());
    }
}

void TfrmExplorer::ShellTreeView1DblClick(vcl::TObject*)
{
    const shellctrls::TShellFolder* folder = ShellTreeView1->SelectedFolder();
    if (!folder || !folder->ParentShellFolder() || folder->IsFolder())
        return;
    if (host::IShellExecute* shell = host::OS().Shell) {
        host::TShellExecuteInfo info;
        info.Mask = host::SEE_MASK_INVOKEIDLIST;
        info.IDList = folder->AbsoluteID();
        info.Show = host::SW_SHOW;
        if (shell->ShellExecuteEx(info))
            return;
        // The shell says no more than that; whether the item is still there tells the user why.
        const std::string& path = folder->PathName();
        host::IFileSystem* files = host::OS().Files;
        const bool exists = files && (files->FileExists(path) || files->DirectoryExists(path));
        throw rtl::Exception(rtl::Format(uStartProgram::_sMsgCannotOpen, {path}) + "\n" +
                             (exists ? uStartProgram::_sMsgNoProgramForItem : uStartProgram::_sMsgItemMissing));
    }
}

void TfrmExplorer::ShellTreeView1MouseDown(vcl::TObject*, vcl::TMouseButton Button, vcl::TShiftState, int X, int Y)
{
    if (Button == vcl::mbLeft)
        FDragStartPos = {X, Y};
}

void TfrmExplorer::ShellTreeView1MouseMove(vcl::TObject*, vcl::TShiftState, int X, int Y)
{
    constexpr int Threshold = 5;
    if (ShellTreeView1->SelectionCount() == 0 || !ShellTreeView1->LeftButtonDown())
        return;
    if (std::abs(X - FDragStartPos.X) < Threshold && std::abs(Y - FDragStartPos.Y) < Threshold)
        return;
    const auto point = static_cast<std::intptr_t>((static_cast<std::uint32_t>(Y) & 0xFFFFu) << 16 |
                                                  (static_cast<std::uint32_t>(X) & 0xFFFFu));
    ShellTreeView1->Perform(shellctrls::WM_LBUTTONUP, 0, point);
    try {
        shellctrls::TShellFoldersArray folders;
        ShellTreeView1->GetSelectedFoldersArray(folders);
        const shellctrls::TShellFolder* selected = ShellTreeView1->SelectedFolder();
        host::IShellFolder* parent = selected ? selected->ParentShellFolder() : nullptr;
        if (folders.Length() == 0 || !parent)
            return;
        std::vector<const host::TItemIDList*> items;
        for (std::size_t i = 0; i < folders.Length(); ++i)
            items.push_back(&folders[i]->RelativeID());
        void* object = nullptr;
        const host::HRESULT result = parent->GetUIObjectOf(nullptr, static_cast<std::uint32_t>(items.size()),
                                                           items.data(), host::IDataObject::IID, nullptr, &object);
        if (!host::Succeeded(result) || !object)
            throw rtl::Exception(rtl::Format(_sMsgNoDataObject, {ResultText(result)}));
        const host::ComPtr<host::IDataObject> data = host::ComPtr<host::IDataObject>::Attach(
            static_cast<host::IDataObject*>(object));
        if (host::IDragDrop* dragDrop = host::OS().DragDrop) {
            std::uint32_t effect = 0;
            dragDrop->DoDragDrop(data.Get(), this, host::DROPEFFECT_COPY, &effect);
        }
    } catch (const std::exception& error) {
        vcl::ShowMessage(error.what());
    }
}

host::HRESULT TfrmExplorer::QueryInterface(const host::GUID& aIID, void** aObject)
{
    if (!aObject)
        return host::E_POINTER;
    if (aIID == host::IDropSource::IID || aIID == host::IInterface::IID) {
        *aObject = static_cast<host::IDropSource*>(this);
        return host::S_OK;
    }
    *aObject = nullptr;
    return host::E_NOINTERFACE;
}

host::HRESULT TfrmExplorer::QueryContinueDrag(bool aEscapePressed, std::uint32_t aKeyState)
{
    if (aEscapePressed || (aKeyState & host::MK_RBUTTON) != 0)
        return host::DRAGDROP_S_CANCEL;
    if ((aKeyState & host::MK_LBUTTON) == 0)
        return host::DRAGDROP_S_DROP;
    return host::S_OK;
}

host::HRESULT TfrmExplorer::GiveFeedback(std::uint32_t)
{
    return host::DRAGDROP_S_USEDEFAULTCURSORS;
}

std::string QuotedPathText(const std::string& aText)
{
    return rtl::AnsiQuotedStr(aText, '"');
}

std::string ExplorerCommandLine(const std::string& aPath)
{
    return "Explorer /select," + QuotedPathText(aPath);
}

std::string CommandPromptCommandLine(const std::string& aDirectory)
{
    return "cmd /k cd /d " + QuotedPathText(aDirectory);
}

std::string GetTortoisePath()
{
    host::IRegistry* registry = host::OS().Registry;
    if (!registry)
        return {};
    try {
        const auto value = registry->ReadValue(host::TRegRootKey::HKEY_LOCAL_MACHINE, "\\SOFTWARE\\TortoiseSVN", "ProcPath");
        // A value of another type than a string counts as missing.
        if (value && (value->Type == host::TRegDataType::rdString || value->Type == host::TRegDataType::rdExpandString))
            return value->Text;
    } catch (const host::ERegistryException&) {
        // An unreadable hive is no client: the commands are simply absent.
    }
    return {};
}

bool PathIsCSIDL(const std::string& aPath)
{
    return !aPath.empty() && shellctrls::RootFolderFromName(aPath).has_value();
}

void Initialize()
{
    // frmExplorerInstance starts empty.
}

void Finalize()
{
    TortoisePath.clear();
}

} // namespace uExplorer

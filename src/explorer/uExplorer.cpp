#include "explorer/uExplorer.h"

#include "explorer/uAbout.h"
#include "expert/uExplorerExpert.h"
#include "filters/uOrganizeFilters.h"
#include "host/IRegistry.h"
#include "host/IFileSystem.h"
#include "host/ILauncher.h"
#include "host/TOSServices.h"
#include "package/PackageResources.h"
#include "rtl/Exception.h"
#include "rtl/Format.h"
#include "rtl/Paths.h"
#include "rtl/Text.h"
#include "resources/uExplorerStrings.h"
#include "shellctrls/TRootFolder.h"
#include "shellctrls/TShellComboBox.h"
#include "shellctrls/TShellFolder.h"
#include "shellctrls/TShellFoldersArray.h"
#include "shellctrls/TShellTreeView.h"
#include "shellctrls/TTreeNode.h"
#include "shellctrls/TTreeNodes.h"
#include "vcl/Clipboard.h"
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

namespace uExplorer {

std::unique_ptr<TfrmExplorer> frmExplorerInstance;
std::string TortoisePath;

TfrmExplorer::TfrmExplorer(vcl::TComponent* aOwner) : TBaseDockableForm(aOwner)
{
    vcl::LoadForm(*this, PackageResources());
    FFilter = std::make_unique<rtl::TStringList>();
    FFilter->SetDelimiter(';');
    FFilter->SetSorted(true);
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
            {"ToolButton1Click", &T::ToolButton1Click},
            {"acNewFolderExecute", &T::acNewFolderExecute},
            {"acExplorerExecute", &T::acExplorerExecute},
            {"acCommandPromptExecute", &T::acCommandPromptExecute},
            {"acCopyPathExecute", &T::acCopyPathExecute},
            {"acAboutExecute", &T::acAboutExecute},
            {"acFiltersExecute", &T::acFiltersExecute},
            {"FormCreate", &T::FormCreate},
            {"mnSearchClick", &T::mnSearchClick},
            {"mnFilterClick", &T::mnFilterClick},
            {"edSearchChange", &T::edSearchChange},
            {"btSearchClick", &T::btSearchClick},
            {"edSearchKeyDown", &T::edSearchKeyDown},
            {"ShellTreeView1AddFolder", &T::ShellTreeView1AddFolder},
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

std::string TfrmExplorer::GetSelectedFilePath()
{
    if (shellctrls::TShellFolder* folder = ShellTreeView1->SelectedFolder())
        return folder->PathName();
    return SelectedFilePath;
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

void TfrmExplorer::ToolButton1Click(vcl::TObject*)
{
    acRefresh->Execute();
}

void TfrmExplorer::acNewFolderExecute(vcl::TObject*)
{
    if (!ShellTreeView1->Items().GetFirstNode())
        return;
    const std::string base = CommandFolder();
    if (base.empty())
        return;
    std::string name;
    if (!vcl::InputQuery(_sNewFolderCaption, _sNewFolderMessage, name) || name.empty())
        return;
    const std::string path = rtl::IncludeTrailingPathDelimiter(base) + name;
    host::IFileSystem* files = host::OS().Files;
    if (!files || !files->CreateDir(path))
        throw rtl::Exception(rtl::Format(_sMsgCannotCreateDir, {path}));
    acRefreshExecute(this);
}

void TfrmExplorer::acExplorerExecute(vcl::TObject*)
{
    const std::string item = SelectedItemPath();
    if (item.empty())
        return;
    if (host::ILauncher* launcher = host::OS().Launcher)
        launcher->WinExec(ExplorerCommandLine(item), host::SW_SHOWNORMAL);
}

void TfrmExplorer::acCommandPromptExecute(vcl::TObject*)
{
    const std::string directory = CommandFolder();
    if (directory.empty())
        return;
    if (host::ILauncher* launcher = host::OS().Launcher)
        launcher->WinExec(CommandPromptCommandLine(directory), host::SW_SHOWNORMAL);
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
    for (std::size_t i = 0; i < folders.Length(); ++i)
        joined += (i ? "*" : "") + folders[i]->PathName();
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
    const shellctrls::TTreeNodes& items = ShellTreeView1->Items();
    const int count = items.Count();
    for (int i = 0; i < count; ++i) {
        shellctrls::TTreeNode* node = items[i];
        if (rtl::StartsText(text, node->Text())) {
            ShellTreeView1->SetSelected(node);
            return;
        }
    }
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

std::string QuotedPathText(const std::string& aText)
{
    std::string quoted = "\"";
    for (char c : aText) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + '"';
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

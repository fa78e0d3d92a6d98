#include "explorer/uExplorer.h"

#include "package/PackageResources.h"
#include "resources/uExplorerStrings.h"
#include "shellctrls/TRootFolder.h"
#include "shellctrls/TShellComboBox.h"
#include "shellctrls/TShellFolder.h"
#include "shellctrls/TShellTreeView.h"
#include "shellctrls/TTreeNode.h"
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
            {"Locked1", &T::Locked1},
            {"Refresh1", &T::Refresh1},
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
}

} // namespace uExplorer

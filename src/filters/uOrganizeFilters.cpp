#include "filters/uOrganizeFilters.h"

#include "explorer/uExplorer.h"
#include "package/PackageResources.h"
#include "resources/uFiltersStrings.h"
#include "vcl/FormClass.h"
#include "vcl/FormLoader.h"
#include "vcl/TAction.h"
#include "vcl/TButton.h"
#include "vcl/TMenuItem.h"
#include "vcl/TStringGrid.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace uOrganizeFilters {

std::unique_ptr<TfrmOrganizeFilters> frmOrganizeFilters;

namespace {

// The store's failure last shown, so that a dialog made again (the start-up rebuilds it) does
// not show the same message a second time.
std::string ReportedFailure;

// The caption of the submenu's checked item: the filter in force, picked from the submenu.
std::optional<std::string> CheckedCaption(const vcl::TMenuItem& aMenu)
{
    for (int i = 0; i < aMenu.Count(); ++i)
        if (aMenu.Items(i)->Checked())
            return aMenu.Items(i)->Caption();
    return std::nullopt;
}

} // namespace

TfrmOrganizeFilters::TfrmOrganizeFilters(vcl::TComponent* aOwner) : vcl::TForm(aOwner)
{
    vcl::LoadForm(*this, PackageResources());
    FFormRowCount = grdFilters->RowCount();
}

TfrmOrganizeFilters::~TfrmOrganizeFilters() = default;

const vcl::TFormBindingBase& TfrmOrganizeFilters::Binding()
{
    using T = TfrmOrganizeFilters;
    static const vcl::TFormBinding<T> binding{
        "TfrmOrganizeFilters",
        "TForm",
        {
            {"FormCreate", &T::FormCreate},
            {"btnOkClick", &T::btnOkClick},
            {"btnCancelClick", &T::btnCancelClick},
            {"grdFiltersGetEditText", &T::grdFiltersGetEditText},
            {"grdFiltersSetEditText", &T::grdFiltersSetEditText},
            {"grdFiltersKeyDown", &T::grdFiltersKeyDown},
        },
        {
            {"grdFilters", &T::grdFilters},
            {"btnCancel", &T::btnCancel},
            {"btnOk", &T::btnOk},
        }};
    return binding;
}

void TfrmOrganizeFilters::FormCreate(vcl::TObject*)
{
    if (!RegistryMenuStorage) {
        try {
            RegistryMenuStorage = std::make_unique<uRegistryMenuItems::TRegistryMenuItems>(REGISTRYROOT, FiltersKey);
        } catch (const std::exception& error) {
            // Shown once; the dialog lives on without a store and the submenu stays empty.
            if (ReportedFailure == error.what())
                return;
            ReportedFailure = error.what();
            throw;
        }
        ReportedFailure.clear();
    }
    RegistryMenuStorage->SetOnReadMenuItems([this](vcl::TMenuItem* aMenuItem) { DoOnFilterMenusRead(aMenuItem); });
    ReadFilterMenu();
}

void TfrmOrganizeFilters::ReadFilterMenu()
{
    uExplorer::TfrmExplorer* explorer = uExplorer::frmExplorerInstance.get();
    if (!explorer || !RegistryMenuStorage)
        return;
    RegistryMenuStorage->ReadMenuItems(
        explorer->mnPreFilters, [this](vcl::TObject* aSender) { DoFilterMenuClick(aSender); }, 1);
}

void TfrmOrganizeFilters::DoOnFilterMenusRead(vcl::TMenuItem* aMenuItem)
{
    uExplorer::TfrmExplorer* explorer = uExplorer::frmExplorerInstance.get();
    if (!explorer || !aMenuItem)
        return;
    auto* separator = new vcl::TMenuItem(aMenuItem);
    separator->SetCaption("-");
    aMenuItem->Add(separator);
    auto* filters = new vcl::TMenuItem(aMenuItem);
    filters->SetAction(explorer->acFilters);
    aMenuItem->Add(filters);
}

void TfrmOrganizeFilters::LoadFiltersToGrid()
{
    if (!RegistryMenuStorage)
        return;
    rtl::TStringList names;
    RegistryMenuStorage->GetMenuItems(&names);
    rtl::TStringList values;
    RegistryMenuStorage->GetMenuItemsStringValues(values);
    std::vector<std::string> column0{_sFilterNameHeader};
    std::vector<std::string> column1{_sFilterMasksHeader};
    for (int i = 0; i < names.Count(); ++i) {
        column0.push_back(names[i]);
        column1.push_back(i < values.Count() ? values[i] : std::string());
    }
    // Every stored filter has its row and one blank row follows for a new one. Rows below the
    // stored filters are blanked: a deleted filter or a cancelled edit must not come back with
    // the next Ok.
    const int rows = std::max(FFormRowCount, static_cast<int>(column0.size()) + 1);
    grdFilters->SetRowCount(rows);
    column0.resize(static_cast<std::size_t>(rows));
    column1.resize(static_cast<std::size_t>(rows));
    grdFilters->SetCols(0, column0);
    grdFilters->SetCols(1, column1);
}

void TfrmOrganizeFilters::btnOkClick(vcl::TObject*)
{
    if (RegistryMenuStorage) {
        uExplorer::TfrmExplorer* explorer = uExplorer::frmExplorerInstance.get();
        const std::optional<std::string> inForce =
            explorer ? CheckedCaption(*explorer->mnPreFilters) : std::nullopt;
        std::vector<std::string> column0 = grdFilters->Cols(0);
        std::vector<std::string> column1 = grdFilters->Cols(1);
        rtl::TStringList names;
        rtl::TStringList values;
        // The grid showed every stored filter when the dialog opened, so its rows are the whole list.
        for (std::size_t row = 1; row < column0.size(); ++row) {
            names.Add(column0[row]);
            values.Add(row < column1.size() ? column1[row] : std::string());
        }
        RegistryMenuStorage->WriteMenuItemsAndValues(&names, &values);
        ReadFilterMenu();
        if (inForce)
            LiftFilterIfUnstored(*inForce);
    }
    Close();
}

void TfrmOrganizeFilters::LiftFilterIfUnstored(const std::string& aName)
{
    uExplorer::TfrmExplorer* explorer = uExplorer::frmExplorerInstance.get();
    rtl::TStringList names; // compared without regard to case, as the registry names values
    RegistryMenuStorage->GetMenuItems(&names);
    if (!explorer || names.IndexOf(aName) >= 0)
        return;
    // As an empty mask confirmed in the search box: every item shown, the window's own caption.
    explorer->StartFilter("", "");
    explorer->DoUnCheckAllFilterMenu();
}

void TfrmOrganizeFilters::btnCancelClick(vcl::TObject*)
{
    Close();
}

void TfrmOrganizeFilters::grdFiltersGetEditText(vcl::TObject*, int, int, std::string&) {}

void TfrmOrganizeFilters::grdFiltersSetEditText(vcl::TObject*, int, int ARow, const std::string& Value)
{
    if (ARow == grdFilters->RowCount() - 1 && !Value.empty())
        grdFilters->SetRowCount(ARow + 2);
}

void TfrmOrganizeFilters::grdFiltersKeyDown(vcl::TObject*, std::uint16_t& Key, vcl::TShiftState)
{
    if (Key != vcl::VK_DELETE)
        return;
    const int row = grdFilters->Row();
    for (int col = 0; col < grdFilters->ColCount(); ++col)
        grdFilters->SetCell(col, row, "");
    Key = 0;
}

void TfrmOrganizeFilters::DoFilterMenuClick(vcl::TObject* Sender)
{
    auto* item = dynamic_cast<vcl::TMenuItem*>(Sender);
    uExplorer::TfrmExplorer* explorer = uExplorer::frmExplorerInstance.get();
    if (!item || !explorer || !RegistryMenuStorage)
        return;
    const std::string name = RegistryMenuStorage->StoredName(item->Caption());
    const std::string masks = RegistryMenuStorage->GetMenuItemStringValue(name);
    explorer->StartFilter(masks, name);
    explorer->DoUnCheckAllFilterMenu();
    item->SetChecked(true);
}

void CreateOrganizeFilters()
{
    frmOrganizeFilters = vcl::CreateForm<TfrmOrganizeFilters>();
}

void FreeOrganizeFilters()
{
    frmOrganizeFilters.reset();
}

} // namespace uOrganizeFilters

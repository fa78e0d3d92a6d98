#pragma once
// The "Filters" dialog, in which the user edits the named filters (a name and masks per row),
// and the explorer window's "(Pre)Filters" submenu that lists them: the dialog owns the one
// store of the filters (in the user's registry), keeps the submenu in step with it and applies a
// filter when one of its items is clicked.
#include "filters/uRegistryMenuItems.h"
#include "host/IRegistry.h"
#include "vcl/TForm.h"
#include "vcl/TFormBinding.h"

#include <memory>
#include <string>

namespace vcl {
class TButton;
class TMenuItem;
class TObject;
class TStringGrid;
} // namespace vcl

namespace uOrganizeFilters {

inline constexpr host::TRegRootKey REGISTRYROOT = host::TRegRootKey::HKEY_CURRENT_USER;
inline constexpr const char* FiltersKey = "Software\\KavrinDelphi2010\\Filters";

class TfrmOrganizeFilters : public vcl::TForm {
public:
    VCL_CLASS_NAME(TfrmOrganizeFilters)

    explicit TfrmOrganizeFilters(vcl::TComponent* aOwner);
    ~TfrmOrganizeFilters() override;

    static const vcl::TFormBindingBase& Binding();

    vcl::TStringGrid* grdFilters = nullptr;
    vcl::TButton* btnCancel = nullptr;
    vcl::TButton* btnOk = nullptr;
    // The store, once FormCreate could open it.
    std::unique_ptr<uRegistryMenuItems::TRegistryMenuItems> RegistryMenuStorage;

    // Opens the store and fills the explorer window's submenu from it.
    void FormCreate(vcl::TObject* Sender);
    // The header and the stored filters from the top row down; the rows below are blanked.
    void LoadFiltersToGrid();
    // Saves the grid's rows that have a name and masks, and the stored filters the grid could
    // not show, then rebuilds the submenu and closes.
    void btnOkClick(vcl::TObject* Sender);
    void btnCancelClick(vcl::TObject* Sender);
    void grdFiltersGetEditText(vcl::TObject* Sender, int ACol, int ARow, std::string& Value);
    void grdFiltersSetEditText(vcl::TObject* Sender, int ACol, int ARow, const std::string& Value);

private:
    void DoFilterMenuClick(vcl::TObject* Sender);
    void DoOnFilterMenusRead(vcl::TMenuItem* aMenuItem);
    void ReadFilterMenu();
};

// The one dialog, or none.
extern std::unique_ptr<TfrmOrganizeFilters> frmOrganizeFilters;

// Creates the dialog (after the explorer window, whose submenu it fills) and frees it.
void CreateOrganizeFilters();
void FreeOrganizeFilters();

} // namespace uOrganizeFilters

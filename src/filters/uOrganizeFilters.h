#pragma once
// The "Filters" dialog, in which the user edits the named filters (a name and masks per row),
// and the explorer window's "(Pre)Filters" submenu that lists them: the dialog owns the one
// store of the filters (in the user's registry), keeps the submenu in step with it and applies a
// filter when one of its items is clicked.
#include "filters/uRegistryMenuItems.h"
#include "host/IRegistry.h"
#include "vcl/TForm.h"
#include "vcl/TFormBinding.h"

#include <cstdint>
#include <memory>
#include <optional>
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
    // The header and every stored filter from the top row down, with at least one blank row
    // below them: the grid has as many rows as that takes, and never fewer than its form gives.
    // Nothing stored is hidden, so a row renamed onto another filter's name shows both rows.
    void LoadFiltersToGrid();
    // Saves the grid's rows that have a name and masks, in row order (of two rows of the same
    // name, without regard to case, the later one's masks are kept), then rebuilds the submenu
    // and closes. The filter in force (the one checked in the submenu) is lifted when no stored
    // filter is named as it any more, as applying no masks does: its row was deleted, emptied
    // or renamed.
    void btnOkClick(vcl::TObject* Sender);
    void btnCancelClick(vcl::TObject* Sender);
    void grdFiltersGetEditText(vcl::TObject* Sender, int ACol, int ARow, std::string& Value);
    // Text typed into the last row adds a blank row below it, so there is always a row for one
    // more filter.
    void grdFiltersSetEditText(vcl::TObject* Sender, int ACol, int ARow, const std::string& Value);
    // Delete clears both cells of the current row, the way to delete a filter: the row stays,
    // blank, and Ok stores nothing for it. The grid has the keys while no cell is being edited;
    // a cell's editor keeps its own.
    void grdFiltersKeyDown(vcl::TObject* Sender, std::uint16_t& Key, vcl::TShiftState Shift);

private:
    void DoFilterMenuClick(vcl::TObject* Sender);
    void DoOnFilterMenusRead(vcl::TMenuItem* aMenuItem);
    void ReadFilterMenu();
    void LiftFilterIfUnstored(const std::string& aName);

    int FFormRowCount = 0; // the grid's rows as the form gives them, header included: the fewest
};

// The one dialog, or none.
extern std::unique_ptr<TfrmOrganizeFilters> frmOrganizeFilters;

// Creates the dialog (after the explorer window, whose submenu it fills) and frees it.
void CreateOrganizeFilters();
void FreeOrganizeFilters();

} // namespace uOrganizeFilters

// The Filters dialog and the (Pre)Filters submenu, made as the wizard makes them, on the
// session's real hive files.
#include "PackageFixture.h"
#include "filters/uOrganizeFilters.h"
#include "host/IRegistry.h"
#include "host/TOSServices.h"
#include "vcl/TAction.h"
#include "vcl/TButton.h"
#include "vcl/THeadlessHost.h"
#include "vcl/TMenuItem.h"
#include "vcl/TStringGrid.h"

#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using uOrganizeFilters::frmOrganizeFilters;

namespace {

constexpr const char* Key = "Software\\KavrinDelphi2010\\Filters";
constexpr auto Root = host::TRegRootKey::HKEY_CURRENT_USER;

class DialogTest : public PackageFixture {
protected:
    ~DialogTest() override { uOrganizeFilters::FreeOrganizeFilters(); }
    void Store(const std::vector<std::pair<std::string, std::string>>& aValues)
    {
        std::vector<std::pair<std::string, host::TRegValue>> values;
        for (const auto& [name, data] : aValues)
            values.emplace_back(name, host::TRegValue::String(data));
        host::OS().Registry->ReplaceValues(Root, Key, values);
    }
    std::vector<std::string> StoredNames() { return host::OS().Registry->GetValueNames(Root, Key); }
    std::string StoredMasks(const std::string& aName)
    {
        const auto value = host::OS().Registry->ReadValue(Root, Key, aName);
        return value ? value->Text : "(not stored)";
    }
    std::vector<std::string> Submenu()
    {
        std::vector<std::string> captions;
        vcl::TMenuItem* menu = Explorer().mnPreFilters;
        for (int i = 0; i < menu->Count(); ++i)
            captions.push_back((menu->Items(i)->Checked() ? "*" : "") + menu->Items(i)->Caption());
        return captions;
    }
    // The dialog made after the window, as the wizard does.
    void MakeDialog()
    {
        Explorer();
        uOrganizeFilters::CreateOrganizeFilters();
    }
    // Opens the dialog from the window's command, with aUser acting while it is shown.
    void Open(std::function<void(uOrganizeFilters::TfrmOrganizeFilters&)> aUser)
    {
        auto previous = vcl::HeadlessHost().SetModalHook(
            [&](vcl::TCustomForm& aForm) { aUser(static_cast<uOrganizeFilters::TfrmOrganizeFilters&>(aForm)); });
        Explorer().acFilters->Execute();
        vcl::HeadlessHost().SetModalHook(std::move(previous));
    }
};

std::vector<std::pair<std::string, std::string>> Numbered(int aCount)
{
    std::vector<std::pair<std::string, std::string>> values;
    for (int i = 1; i <= aCount; ++i)
        values.emplace_back("F" + std::to_string(i), "*.f" + std::to_string(i));
    return values;
}

} // namespace

// More filters than the form's eleven rows: the grid grows to show every one and a blank row
// below, and the submenu lists all; Ok with the grid unchanged writes the same filters in the
// same order. A row renamed to a filter further down shows both rows, and the later row's
// masks are the ones kept, in the place of the first.
TEST_F(DialogTest, EveryStoredFilterHasARow)
{
    Store(Numbered(13));
    MakeDialog();
    EXPECT_EQ(Submenu().size(), 13u + 2u);
    // The filters in the order the registry lists them (Wine: by name), which the grid shows.
    const std::vector<std::string> before = StoredNames();
    ASSERT_EQ(before, Session.ListedOrder({"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11",
                                           "F12", "F13"}));
    Open([&](auto& d) {
        ASSERT_EQ(d.grdFilters->RowCount(), 1 + 13 + 1);
        EXPECT_EQ(d.grdFilters->Cells(0, 0), "Filter Name");
        for (int row = 1; row <= 13; ++row) {
            const std::string& name = before[static_cast<std::size_t>(row - 1)];
            EXPECT_EQ(d.grdFilters->Cells(0, row), name);
            EXPECT_EQ(d.grdFilters->Cells(1, row), "*.f" + name.substr(1));
        }
        EXPECT_EQ(d.grdFilters->Cells(0, 14) + d.grdFilters->Cells(1, 14), "");
        d.btnOk->Click();
    });
    EXPECT_EQ(StoredNames(), before);
    const std::string last = before.back();
    Open([&](auto& d) {
        d.grdFilters->EditCell(0, 1, last);
        d.grdFilters->EditCell(1, 1, "*.new");
        EXPECT_EQ(d.grdFilters->Cells(0, 13), last) << "the filter the rename meets is in view";
        d.btnOk->Click();
    });
    std::vector<std::string> written{last};
    written.insert(written.end(), before.begin() + 1, before.end() - 1);
    EXPECT_EQ(StoredNames(), Session.ListedOrder(written));
    EXPECT_EQ(StoredMasks(last), "*.f" + last.substr(1));
}

// Text typed into the last row adds a blank row below it, whatever the rows are, so a new
// filter always has a row; Ok saves it. Shown again with fewer filters, the grid has its form's
// rows again.
TEST_F(DialogTest, TypingIntoTheLastRowAddsARow)
{
    Store(Numbered(11));
    MakeDialog();
    Open([](auto& d) {
        ASSERT_EQ(d.grdFilters->RowCount(), 13);
        d.grdFilters->EditCell(1, 12, "*.new");
        ASSERT_EQ(d.grdFilters->RowCount(), 14);
        d.grdFilters->EditCell(0, 12, "New");
        d.grdFilters->EditCell(0, 13, "");
        EXPECT_EQ(d.grdFilters->RowCount(), 14) << "an empty text adds no row";
        d.grdFilters->EditCell(0, 13, "Newer");
        d.grdFilters->EditCell(1, 13, "*.newer");
        EXPECT_EQ(d.grdFilters->RowCount(), 15);
        d.btnOk->Click();
    });
    EXPECT_EQ(StoredNames().size(), 13u);
    EXPECT_EQ(StoredMasks("Newer"), "*.newer");
    Store({{"Pascal", "*.pas"}});
    Open([](auto& d) {
        EXPECT_EQ(d.grdFilters->RowCount(), 12);
        EXPECT_EQ(d.grdFilters->Cells(0, 2), "");
        d.btnCancel->Click();
    });
}

// Cancel writes nothing and leaves the submenu; rows a deletion emptied or a cancelled edit
// filled are blank when the dialog is shown again, so the next Ok does not bring them back.
TEST_F(DialogTest, CancelAndBlankedRows)
{
    Store({{"Pascal", "*.pas"}, {"Text", "*.txt"}});
    MakeDialog();
    Open([](auto& d) {
        d.grdFilters->EditCell(0, 3, "Ghost");
        d.grdFilters->EditCell(1, 3, "*.x");
        d.btnCancel->Click();
    });
    EXPECT_EQ(StoredNames(), (std::vector<std::string>{"Pascal", "Text"}));
    EXPECT_EQ(Submenu(), (std::vector<std::string>{"Pascal", "Text", "-", "Filters..."}));
    Store({{"Pascal", "*.pas"}});
    Open([](auto& d) {
        EXPECT_EQ(d.grdFilters->Cells(0, 2), "") << "the removed filter's row";
        EXPECT_EQ(d.grdFilters->Cells(0, 3), "") << "the cancelled edit";
        d.btnOk->Click();
    });
    EXPECT_EQ(StoredNames(), (std::vector<std::string>{"Pascal"}));
}

// A filter picked from the submenu is applied with its name and is the only one checked; after
// a save the checked filter stays checked when its name is still stored, and the filter in
// force is not touched.
TEST_F(DialogTest, PickedFilterStaysCheckedAfterASave)
{
    Store({{"Pascal", "*.pas"}, {"Text", "*.txt"}});
    MakeDialog();
    Explorer().mnPreFilters->Items(1)->Click();
    EXPECT_EQ(Explorer().Caption(), "Kavrin (Text)");
    EXPECT_TRUE(Explorer().Filtered());
    EXPECT_EQ(Submenu(), (std::vector<std::string>{"Pascal", "*Text", "-", "Filters..."}));
    Open([](auto& d) {
        d.grdFilters->EditCell(1, 2, "*.md");
        d.btnOk->Click();
    });
    EXPECT_EQ(Submenu(), (std::vector<std::string>{"Pascal", "*Text", "-", "Filters..."}));
    EXPECT_EQ(Explorer().Filter()[0], ".txt") << "saving does not re-apply";
}

// A filter whose name holds "&" is applied by its own masks and name, not by those of the filter
// named without it, and keeps its check mark over a save.
TEST_F(DialogTest, FilterNamedWithAnAmpersandIsItsOwn)
{
    Store({{"R&D", "*.pas"}, {"RD", "*.txt"}});
    MakeDialog();
    vcl::TMenuItem* menu = Explorer().mnPreFilters;
    vcl::TMenuItem* picked = nullptr;
    for (int i = 0; i < menu->Count(); ++i)
        if (menu->Items(i)->Caption() == "R&D")
            picked = menu->Items(i);
    ASSERT_TRUE(picked);
    picked->Click();
    EXPECT_EQ(Explorer().Caption(), "Kavrin (R&D)");
    ASSERT_GT(Explorer().Filter().Count(), 0);
    EXPECT_EQ(Explorer().Filter()[0], ".pas");
    Open([](auto& d) { d.btnOk->Click(); });
    const std::vector<std::string> submenu = Submenu();
    EXPECT_EQ(std::count(submenu.begin(), submenu.end(), "*R&D"), 1) << ::testing::PrintToString(submenu);
    EXPECT_EQ(std::count(submenu.begin(), submenu.end(), "*RD"), 0);
}

// A hive that cannot be read: the dialog exists without a store, the submenu stays empty, and
// the failure is shown once, however often the dialog is made again.
TEST_F(DialogTest, UnreadableHiveIsReportedOnce)
{
    if (Session.HiveFile(false).empty())
        GTEST_SKIP() << "the registry is the system's, which a test cannot make unreadable";
    std::ofstream(Session.HiveFile(false), std::ios::trunc) << "not a registry file\n";
    Session.Dialogs().Answer("Ok");
    MakeDialog();
    uOrganizeFilters::FreeOrganizeFilters();
    uOrganizeFilters::CreateOrganizeFilters();
    ASSERT_TRUE(frmOrganizeFilters);
    EXPECT_FALSE(frmOrganizeFilters->RegistryMenuStorage);
    EXPECT_TRUE(Submenu().empty());
    ASSERT_EQ(Session.Dialogs().Shown().size(), 1u);
    EXPECT_EQ(Session.Dialogs().Shown()[0].Kind, "error");
    EXPECT_EQ(Session.Dialogs().Shown()[0].Text.rfind("Can't access the Registery.", 0), 0u);
    Session.Dialogs().Answer("Cancel");
    Explorer().acFilters->Execute();
    EXPECT_EQ(Session.Dialogs().ModalForms(), std::vector<std::string>{"Filters"}) << "the dialog still opens";
}

// Delete clears both cells of the grid's current row and takes the key; the row stays, so the
// grid keeps its rows, and other keys pass on untouched.
TEST_F(DialogTest, DeleteClearsTheCurrentRow)
{
    Store({{"Pascal", "*.pas"}, {"Text", "*.txt"}});
    MakeDialog();
    Open([](auto& d) {
        vcl::TStringGrid& grid = *d.grdFilters;
        const int rows = grid.RowCount();
        grid.SetRow(2);
        grid.SetCol(1);
        const std::string kept = grid.Cells(0, 1);
        std::uint16_t key = 'A';
        grid.KeyDown(key, {});
        EXPECT_EQ(key, 'A');
        EXPECT_NE(grid.Cells(0, 2), "");
        key = vcl::VK_DELETE;
        grid.KeyDown(key, {});
        EXPECT_EQ(key, 0) << "the key was taken";
        EXPECT_EQ(grid.Cells(0, 2) + grid.Cells(1, 2), "");
        EXPECT_EQ(grid.Cells(0, 1), kept);
        EXPECT_EQ(grid.RowCount(), rows);
        d.btnOk->Click();
    });
    EXPECT_EQ(StoredNames().size(), 1u);
}

// What Ok does with the filter in force, picked from the submenu, by what became of its row:
// it is lifted (every item shown again, the window's own caption, nothing checked) exactly when
// no stored filter is named as it any more; a filter renamed only in letter case is the same
// stored filter and stays in force, as one whose masks changed does.
TEST_F(DialogTest, FilterInForceIsLiftedWhenOkLeavesItUnstored)
{
    struct TCase {
        const char* What;
        std::function<void(vcl::TStringGrid& aGrid, int aRow)> Edit;
        bool Lifted;
    };
    const TCase cases[] = {
        {"row deleted", [](auto& g, int r) { g.SetRow(r); std::uint16_t k = vcl::VK_DELETE; g.KeyDown(k, {}); }, true},
        {"masks cleared", [](auto& g, int r) { g.EditCell(1, r, ""); }, true},
        {"renamed", [](auto& g, int r) { g.EditCell(0, r, "Texts"); }, true},
        {"renamed in letter case", [](auto& g, int r) { g.EditCell(0, r, "TEXT"); }, false},
        {"masks changed", [](auto& g, int r) { g.EditCell(1, r, "*.md"); }, false},
        {"another row deleted", [](auto& g, int r) { g.SetRow(3 - r); std::uint16_t k = vcl::VK_DELETE; g.KeyDown(k, {}); }, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        Store({{"Pascal", "*.pas"}, {"Text", "*.txt"}});
        uOrganizeFilters::FreeOrganizeFilters();
        MakeDialog();
        vcl::TMenuItem* menu = Explorer().mnPreFilters;
        menu->Items(menu->Items(0)->Caption() == "Text" ? 0 : 1)->Click();
        ASSERT_TRUE(Explorer().Filtered());
        Open([&](auto& d) {
            const int row = d.grdFilters->Cells(0, 1) == "Text" ? 1 : 2;
            c.Edit(*d.grdFilters, row);
            d.btnOk->Click();
        });
        EXPECT_EQ(Explorer().Filtered(), !c.Lifted);
        EXPECT_EQ(Explorer().Caption(), c.Lifted ? "Kavrin" : "Kavrin (Text)");
        if (c.Lifted) {
            for (const std::string& caption : Submenu())
                EXPECT_NE(caption.front(), '*') << caption;
        }
    }
}

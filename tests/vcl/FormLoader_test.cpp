#include "vcl/FormLoader.h"

#include "TRecordingObserver.h"
#include "TestResources.h"
#include "rtl/Exception.h"
#include "vcl/EFormDescriptionError.h"
#include "vcl/FormClass.h"
#include "vcl/TAction.h"
#include "vcl/TActionList.h"
#include "vcl/TButton.h"
#include "vcl/TEdit.h"
#include "vcl/TForm.h"
#include "vcl/THeadlessHost.h"
#include "vcl/TImageList.h"
#include "vcl/TLabel.h"
#include "vcl/TMenuItem.h"
#include "vcl/TPopupMenu.h"
#include "vcl/TStringGrid.h"
#include "vcl/TTimer.h"
#include "vcl/TToolBar.h"
#include "vcl/TToolButton.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using namespace vcl;

// The test form: a tool bar with an edit and a drop-down button, actions bound to a button and
// to menu items, a label, a grid, two buttons, an image list from resources and a timer.
class TfrmTest : public TForm {
public:
    VCL_CLASS_NAME(TfrmTest)

    explicit TfrmTest(TComponent* aOwner) : TForm(aOwner)
    {
        LoadForm(*this, TestResources());
        FConstructed = true;
    }
    static const TFormBinding<TfrmTest>& Binding();

    TToolBar* ToolBar1 = nullptr;
    TEdit* edSearch = nullptr;
    TToolButton* btSearch = nullptr;
    TToolButton* tbRefresh = nullptr;
    TLabel* lbLink = nullptr;
    TStringGrid* grdItems = nullptr;
    TButton* btnOk = nullptr;
    TButton* btnCancel = nullptr;
    TImageList* ImageList1 = nullptr;
    TAction* acRefresh = nullptr;
    TAction* acLocked = nullptr;
    TPopupMenu* mnSearchPopup = nullptr;
    TMenuItem* mnSearch = nullptr;
    TMenuItem* mnFilter = nullptr;
    TMenuItem* Refresh1 = nullptr;
    TMenuItem* Locked1 = nullptr;

    std::vector<std::string> Calls;
    bool CreateSawWholeForm = false;
    bool Locked = false;
    bool RefreshAllowed = true;

    void FormCreate(TObject*)
    {
        CreateSawWholeForm = FConstructed;
        Calls.push_back("FormCreate");
    }
    void FormDeactivate(TObject*) { edSearch->Clear(); }
    void edSearchChange(TObject*) { Calls.push_back("edSearchChange " + edSearch->Text()); }
    void edSearchKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState)
    {
        Calls.push_back("edSearchKeyDown " + std::to_string(Key));
        if (Key == VK_RETURN && mnFilter->Checked())
            btSearchClick(Sender);
    }
    void btSearchClick(TObject*) { Calls.push_back("btSearchClick"); }
    void lbLinkClick(TObject*) { Calls.push_back("lbLinkClick " + lbLink->Caption()); }
    void grdItemsSetEditText(TObject*, int ACol, int ARow, const std::string& Value)
    {
        Calls.push_back("grdItemsSetEditText " + std::to_string(ACol) + "," + std::to_string(ARow) + " " + Value +
                        " " + grdItems->Cells(ACol, ARow));
    }
    void btnCancelClick(TObject*) { Close(); }
    void acRefreshExecute(TObject*) { Calls.push_back("acRefreshExecute"); }
    void acRefreshUpdate(TObject*) { acRefresh->SetEnabled(RefreshAllowed); }
    void acLockedExecute(TObject*) { Locked = !Locked; }
    void acLockedUpdate(TObject*) { acLocked->SetChecked(Locked); }
    void mnSearchClick(TObject*) { SwitchMode(mnSearch, 0, "Search"); }
    void mnFilterClick(TObject*) { SwitchMode(mnFilter, 1, "Filter"); }
    void Timer1Timer(TObject*) { Calls.push_back("Timer1Timer"); }

private:
    void SwitchMode(TMenuItem* aItem, int aImage, const std::string& aHint)
    {
        aItem->SetChecked(true);
        btSearch->SetImageIndex(aImage);
        btSearch->SetHint(aHint);
        edSearch->Clear();
    }

    bool FConstructed = false;
};

const TFormBinding<TfrmTest>& TfrmTest::Binding()
{
    static const TFormBinding<TfrmTest> binding{
        "TfrmTest",
        "TForm",
        {
            {"FormCreate", &TfrmTest::FormCreate},
            {"FormDeactivate", &TfrmTest::FormDeactivate},
            {"edSearchChange", &TfrmTest::edSearchChange},
            {"edSearchKeyDown", &TfrmTest::edSearchKeyDown},
            {"btSearchClick", &TfrmTest::btSearchClick},
            {"lbLinkClick", &TfrmTest::lbLinkClick},
            {"grdItemsSetEditText", &TfrmTest::grdItemsSetEditText},
            {"btnCancelClick", &TfrmTest::btnCancelClick},
            {"acRefreshExecute", &TfrmTest::acRefreshExecute},
            {"acRefreshUpdate", &TfrmTest::acRefreshUpdate},
            {"acLockedExecute", &TfrmTest::acLockedExecute},
            {"acLockedUpdate", &TfrmTest::acLockedUpdate},
            {"mnSearchClick", &TfrmTest::mnSearchClick},
            {"mnFilterClick", &TfrmTest::mnFilterClick},
            {"Timer1Timer", &TfrmTest::Timer1Timer},
        },
        {
            {"ToolBar1", &TfrmTest::ToolBar1},
            {"edSearch", &TfrmTest::edSearch},
            {"btSearch", &TfrmTest::btSearch},
            {"tbRefresh", &TfrmTest::tbRefresh},
            {"lbLink", &TfrmTest::lbLink},
            {"grdItems", &TfrmTest::grdItems},
            {"btnOk", &TfrmTest::btnOk},
            {"btnCancel", &TfrmTest::btnCancel},
            {"ImageList1", &TfrmTest::ImageList1},
            {"acRefresh", &TfrmTest::acRefresh},
            {"acLocked", &TfrmTest::acLocked},
            {"mnSearchPopup", &TfrmTest::mnSearchPopup},
            {"mnSearch", &TfrmTest::mnSearch},
            {"mnFilter", &TfrmTest::mnFilter},
            {"Refresh1", &TfrmTest::Refresh1},
            {"Locked1", &TfrmTest::Locked1},
        }};
    return binding;
}

// Restores the headless host's hooks after each test.
class FormLoaderTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        HeadlessHost().SetModalHook({});
        HeadlessHost().SetPopupHook({});
    }
};

// The description becomes the form: settings, components with parents, order, references, images.
TEST_F(FormLoaderTest, BuildsTheDescribedForm)
{
    auto form = CreateForm<TfrmTest>();

    EXPECT_EQ(form->Name(), "frmTest");
    EXPECT_EQ(form->Caption(), "Test");
    EXPECT_EQ(form->ClientWidth(), 300);
    EXPECT_EQ(form->ClientHeight(), 200);
    EXPECT_EQ(form->Position(), poScreenCenter);
    EXPECT_EQ(form->Font().Name(), "Tahoma");
    EXPECT_EQ(form->Font().Height(), -11);
    EXPECT_TRUE(form->CreateSawWholeForm);
    EXPECT_EQ(form->Calls, std::vector<std::string>{"FormCreate"});
    EXPECT_FALSE(form->Visible());

    for (int i = 0; i < form->ComponentCount(); ++i)
        EXPECT_EQ(form->Components(i)->Owner(), form.get());
    ASSERT_EQ(form->ToolBar1->ControlCount(), 4);
    EXPECT_EQ(form->ToolBar1->Controls(0), form->edSearch);
    EXPECT_EQ(form->ToolBar1->Controls(1), form->btSearch);
    EXPECT_EQ(form->ToolBar1->Controls(2)->Name(), "ToolButton2");
    EXPECT_EQ(form->ToolBar1->Controls(3), form->tbRefresh);
    EXPECT_EQ(form->ToolBar1->ButtonCount(), 3);
    EXPECT_EQ(form->ToolBar1->Parent(), form.get());
    EXPECT_TRUE(form->ToolBar1->AlignWithMargins());
    EXPECT_EQ(form->ToolBar1->Images(), form->ImageList1);
    EXPECT_EQ(form->edSearch->Align(), alLeft);
    EXPECT_EQ(form->edSearch->Width(), 71);
    EXPECT_FALSE(form->edSearch->AutoSize());

    EXPECT_EQ(form->btSearch->Style(), tbsDropDown);
    EXPECT_EQ(form->btSearch->DropdownMenu(), form->mnSearchPopup);
    EXPECT_EQ(form->btSearch->Hint(), "Search");
    EXPECT_TRUE(form->btSearch->ShowHint());
    EXPECT_EQ(form->tbRefresh->Action(), form->acRefresh);
    EXPECT_EQ(form->tbRefresh->Caption(), "Refresh");
    EXPECT_EQ(form->tbRefresh->ImageIndex(), 1);

    EXPECT_EQ(form->lbLink->Cursor(), crHandPoint);
    EXPECT_EQ(form->lbLink->Font().Color(), clBlue);
    EXPECT_TRUE(form->lbLink->Font().Style().Contains(fsUnderline));
    EXPECT_FALSE(form->lbLink->ParentFont());

    EXPECT_EQ(form->grdItems->ColCount(), 2);
    EXPECT_EQ(form->grdItems->RowCount(), 4);
    EXPECT_EQ(form->grdItems->FixedCols(), 0);
    EXPECT_EQ(form->grdItems->ColWidths(0), 108);
    EXPECT_EQ(form->grdItems->ColWidths(1), 187);
    EXPECT_EQ(form->grdItems->RowHeights(3), 18);
    EXPECT_TRUE(form->grdItems->Options().Contains(goEditing));
    EXPECT_FALSE(form->grdItems->Options().Contains(goRowSelect));
    EXPECT_TRUE(form->btnCancel->Cancel());
    EXPECT_EQ(form->btnOk->ModalResult(), mrOk);

    // SEARCH is 32 bits bottom-up, FUNNEL 24 bits top-down: white ring, red funnel, on black.
    ASSERT_EQ(form->ImageList1->Count(), 2);
    EXPECT_EQ(form->ImageList1->Image(0).Pixel(10, 10), 0xFFFFFFFFu);
    EXPECT_EQ(form->ImageList1->Image(0).Pixel(6, 6), 0xFF000000u);
    EXPECT_EQ(form->ImageList1->Image(1).Pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(form->ImageList1->Image(1).Pixel(0, 10), 0xFF000000u);

    TActionList* list = form->acRefresh->ActionList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Images(), form->ImageList1);
    ASSERT_EQ(list->ActionCount(), 2);
    EXPECT_EQ(list->Actions(1), form->acLocked);
    EXPECT_EQ(form->acRefresh->Hint(), "Refresh the list");

    TMenuItem* items = form->mnSearchPopup->Items();
    ASSERT_EQ(items->Count(), 5);
    EXPECT_EQ(items->Items(0), form->mnSearch);
    EXPECT_TRUE(items->Items(2)->IsLine());
    EXPECT_EQ(items->Items(3), form->Refresh1);
    EXPECT_TRUE(form->mnSearch->Checked());
    EXPECT_TRUE(form->mnSearch->RadioItem());
    EXPECT_EQ(form->mnFilter->GroupIndex(), 1);
    EXPECT_TRUE(form->Refresh1->Default());
    EXPECT_EQ(form->Refresh1->Caption(), "Refresh");
}

// Using the form's components (typing, keys, clicks, menus, grid, timer, modal buttons) runs its handlers.
TEST_F(FormLoaderTest, HandlersFireWhenComponentsAreUsed)
{
    auto form = CreateForm<TfrmTest>();
    form->Calls.clear();

    form->edSearch->SetText("ab");
    std::uint16_t key = VK_RETURN;
    form->edSearch->KeyDown(key, {});
    form->btSearch->Click();
    form->lbLink->Click();
    EXPECT_EQ(form->Calls, (std::vector<std::string>{"edSearchChange ab", "edSearchKeyDown 13", "btSearchClick",
                                                     "lbLinkClick a link"}));

    // The drop-down arrow pops up the menu; choosing "Filter" switches the mode.
    HeadlessHost().SetPopupHook([&](TPopupMenu& aMenu, int, int) {
        EXPECT_EQ(&aMenu, form->mnSearchPopup);
        aMenu.Items()->Items(1)->Click();
    });
    form->btSearch->ArrowClick();
    EXPECT_TRUE(form->mnFilter->Checked());
    EXPECT_FALSE(form->mnSearch->Checked());
    EXPECT_EQ(form->btSearch->ImageIndex(), 1);
    EXPECT_EQ(form->btSearch->Hint(), "Filter");
    EXPECT_EQ(form->edSearch->Text(), "");

    form->Calls.clear();
    form->edSearch->SetText("*.pas");
    key = VK_RETURN;
    form->edSearch->KeyDown(key, {});
    EXPECT_TRUE(form->grdItems->EditCell(1, 2, "x"));
    HeadlessHost().AdvanceTimers(200);
    form->Deactivate();
    EXPECT_EQ(form->Calls, (std::vector<std::string>{"edSearchChange *.pas", "edSearchKeyDown 13", "btSearchClick",
                                                     "grdItemsSetEditText 1,2 x x", "Timer1Timer",
                                                     "edSearchChange "}));

    HeadlessHost().SetModalHook([](TCustomForm& aForm) { static_cast<TfrmTest&>(aForm).btnCancel->Click(); });
    EXPECT_EQ(form->ShowModal(), mrCancel);
    HeadlessHost().SetModalHook([](TCustomForm& aForm) { static_cast<TfrmTest&>(aForm).btnOk->Click(); });
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_FALSE(form->Visible());
}

// Items bound to an action follow its updates, captions and destruction, and a click runs it.
TEST_F(FormLoaderTest, BoundItemsFollowTheirAction)
{
    auto form = CreateForm<TfrmTest>();
    form->Show();

    form->RefreshAllowed = false;
    Application().Idle();
    EXPECT_FALSE(form->tbRefresh->Enabled());
    EXPECT_FALSE(form->Refresh1->Enabled());
    form->RefreshAllowed = true;
    Application().Idle();
    EXPECT_TRUE(form->tbRefresh->Enabled());

    form->Locked1->Click();
    Application().Idle();
    EXPECT_TRUE(form->Locked1->Checked());

    form->Calls.clear();
    form->tbRefresh->Click();
    form->Refresh1->Click();
    EXPECT_EQ(form->Calls, (std::vector<std::string>{"acRefreshExecute", "acRefreshExecute"}));

    TRecordingObserver observer;
    form->acRefresh->SetCaption("Reload");
    EXPECT_EQ(form->tbRefresh->Caption(), "Reload");
    EXPECT_EQ(form->Refresh1->Caption(), "Reload");
    EXPECT_EQ(observer.Events,
              (std::vector<std::string>{"acRefresh.Caption", "tbRefresh.Caption", "Refresh1.Caption"}));

    delete form->acRefresh;
    EXPECT_EQ(form->tbRefresh->Action(), nullptr);
    EXPECT_EQ(form->Refresh1->Action(), nullptr);
    EXPECT_EQ(form->Refresh1->Caption(), "Reload");
    EXPECT_EQ(form->FindComponent("acRefresh"), nullptr);
}

// A form with no handlers or fields of its own, so that a test can give it any description and
// binding.
class TfrmStrict : public TForm {
public:
    VCL_CLASS_NAME(TfrmStrict)

    explicit TfrmStrict(TComponent* aOwner) : TForm(aOwner) {}
    void FormClick(TObject*) {}
    void EditKeyDown(TObject*, std::uint16_t&, TShiftState) {}
    TEdit* edSearch = nullptr;
};

const TFormBinding<TfrmStrict>& StrictBinding()
{
    static const TFormBinding<TfrmStrict> binding{
        "TfrmStrict", "TForm", {{"FormClick", &TfrmStrict::FormClick}, {"EditKeyDown", &TfrmStrict::EditKeyDown}}};
    return binding;
}

const TFormBinding<TfrmStrict>& StrictBindingWithField()
{
    static const TFormBinding<TfrmStrict> binding{
        "TfrmStrict", "TForm", {{"FormClick", &TfrmStrict::FormClick}}, {{"edSearch", &TfrmStrict::edSearch}}};
    return binding;
}

void LoadText(TfrmStrict& aForm, const std::string& aText, const TFormBindingBase& aBinding)
{
    const std::array<rtl::TResource, 1> items{
        {{"TfrmStrict", {reinterpret_cast<const std::uint8_t*>(aText.data()), aText.size()}}}};
    LoadFormDescription(aForm, aBinding, rtl::TResourceTable(items));
}

struct TStrictCase {
    const char* What;
    const char* Text;
    bool WithField;
    int Line;
    const char* Reason;
};

const TStrictCase StrictCases[] = {
    {"unknown class", "object f: TfrmStrict\n object X: TFoo\n end\nend", false, 2, "unknown class 'TFoo'"},
    {"unknown property",
     "object f: TfrmStrict\n object A: TActionList\n  object ac: TAction\n   Captoin = 'x'\n  end\n end\nend", false, 4,
     "unknown property 'Captoin' of class TAction"},
    {"unknown sub-property", "object f: TfrmStrict\n Font.Nmae = 'x'\nend", false, 2,
     "unknown property 'Font.Nmae' of class TForm"},
    {"unknown enum value", "object f: TfrmStrict\n object e: TEdit\n  Align = alTopp\n end\nend", false, 3,
     "unknown value 'alTopp' for property 'Align' of class TEdit"},
    {"unknown set member", "object f: TfrmStrict\n Font.Style = [fsBold, fsHeavy]\nend", false, 2,
     "unknown value 'fsHeavy' for property 'Font.Style' of class TForm"},
    {"value of the wrong kind", "object f: TfrmStrict\n Caption = 12\nend", false, 2,
     "property 'Caption' of class TForm expects a string"},
    {"number out of range",
     "object f: TfrmStrict\n object m: TMainMenu\n  object i: TMenuItem\n   GroupIndex = 300\n  end\n end\nend", false, 4,
     "value 300 out of range for property 'GroupIndex' of class TMenuItem"},
    {"value a setter refuses", "object f: TfrmStrict\n object g: TStringGrid\n  FixedRows = 5\n end\nend", false, 3,
     "Fixed row count must be less than row count"},
    {"unknown handler", "object f: TfrmStrict\n OnClick = btFooClick\nend", false, 2, "unknown handler 'btFooClick'"},
    {"handler of another signature", "object f: TfrmStrict\n object e: TEdit\n  OnKeyDown = FormClick\n end\nend",
     false, 3, "handler 'FormClick' does not fit property 'OnKeyDown' of class TEdit"},
    {"unknown reference", "object f: TfrmStrict\n object t: TToolBar\n  Images = ImageList9\n end\nend", false, 3,
     "unknown component 'ImageList9' for property 'Images' of class TToolBar"},
    {"reference of another class",
     "object f: TfrmStrict\n object t: TToolBar\n  object b: TToolButton\n   DropdownMenu = t\n  end\n end\nend",
     false, 4,
     "component 't' is a TToolBar, property 'DropdownMenu' of class TToolButton expects TPopupMenu"},
    {"duplicate name", "object f: TfrmStrict\n object X: TTimer\n end\n object x: TTimer\n end\nend", false, 4,
     "A component named x already exists"},
    {"misplaced object", "object f: TfrmStrict\n object t: TToolBar\n  object a: TAction\n  end\n end\nend", false, 3,
     "a TAction cannot be placed inside TToolBar 't'"},
    {"form of another class", "object f: TButton\nend", false, 1, "form class 'TButton' does not match TfrmStrict"},
    {"missing field component", "object f: TfrmStrict\nend", true, 1, "no component 'edSearch' for field edSearch"},
    {"field of another class", "object f: TfrmStrict\n object edSearch: TButton\n end\nend", true, 1,
     "component 'edSearch' is a TButton, field edSearch expects TEdit"},
    {"unknown inherited component", "object f: TfrmStrict\n inherited Missing: TButton\n end\nend", false, 2,
     "unknown inherited component 'Missing'"},
    {"syntax error", "object f: TfrmStrict\n Caption 'x'\nend", false, 2, ""},
};

// Every fault of a description is an error naming the description, the line and what is wrong.
TEST(FormLoaderStrict, RejectsWhatItDoesNotKnow)
{
    for (const TStrictCase& c : StrictCases) {
        SCOPED_TRACE(c.What);
        TfrmStrict form(nullptr);
        try {
            LoadText(form, c.Text, c.WithField ? StrictBindingWithField() : StrictBinding());
            ADD_FAILURE() << "no error";
        } catch (const EFormDescriptionError& e) {
            EXPECT_EQ(e.SourceName(), "TfrmStrict");
            EXPECT_EQ(e.Line(), c.Line);
            EXPECT_NE(e.Reason().find(c.Reason), std::string::npos) << e.what();
        }
    }
}

// The top-level object may name the base class; a form whose description is missing is an error.
TEST(FormLoaderStrict, AcceptsTheBaseClassAndReportsAMissingDescription)
{
    TfrmStrict form(nullptr);
    LoadText(form,
             "object frmStrict: TForm\n Caption = 'x'\n Margins.Left = 5\n object edSearch: TEdit\n end\n"
             " object g: TStringGrid\n  RowHeights = (30 31)\n end\n object t: TToolBar\n  Images = nil\n end\nend",
             StrictBindingWithField());
    EXPECT_EQ(form.Name(), "frmStrict");
    EXPECT_EQ(form.Margins().Left(), 5);
    ASSERT_NE(form.edSearch, nullptr);
    EXPECT_EQ(form.edSearch->Parent(), &form);
    EXPECT_EQ(static_cast<TStringGrid*>(form.FindComponent("g"))->RowHeights(1), 31);

    const rtl::TResourceTable empty{std::span<const rtl::TResource>{}};
    TfrmStrict other(nullptr);
    try {
        LoadFormDescription(other, StrictBinding(), empty);
        ADD_FAILURE() << "no error";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Resource TfrmStrict not found");
    }
}

// A base form and a form derived from it, each loading its own description in its constructor.
const rtl::TResourceTable& InheritedResources()
{
    static const std::string base = "object BaseForm: TfrmBase\n"
                                    "  Caption = 'Base Dock Form'\n"
                                    "  Width = 401\n"
                                    "  Font.Name = 'MS Sans Serif'\n"
                                    "  object btBase: TButton\n"
                                    "    Caption = 'Base'\n"
                                    "    OnClick = BaseClick\n"
                                    "  end\n"
                                    "end\n";
    static const std::string derived = "inherited frmDerived: TfrmDerived\n"
                                       "  Caption = 'Kavrin'\n"
                                       "  Font.Name = 'Tahoma'\n"
                                       "  inherited btBase: TButton\n"
                                       "    Caption = 'Changed'\n"
                                       "  end\n"
                                       "  object edNew: TEdit\n"
                                       "    OnChange = NewChange\n"
                                       "  end\n"
                                       "end\n";
    static const std::array<rtl::TResource, 2> items{{
        {"TfrmBase", {reinterpret_cast<const std::uint8_t*>(base.data()), base.size()}},
        {"TfrmDerived", {reinterpret_cast<const std::uint8_t*>(derived.data()), derived.size()}},
    }};
    static const rtl::TResourceTable table{items};
    return table;
}

class TfrmBase : public TForm {
public:
    VCL_CLASS_NAME(TfrmBase)

    explicit TfrmBase(TComponent* aOwner) : TForm(aOwner)
    {
        static const TFormBinding<TfrmBase> binding{"TfrmBase", "TForm", {{"BaseClick", &TfrmBase::BaseClick}}};
        LoadFormDescription(*this, binding, InheritedResources());
    }
    void BaseClick(TObject*) { Calls.push_back("BaseClick"); }
    std::vector<std::string> Calls;
};

class TfrmDerived : public TfrmBase {
public:
    VCL_CLASS_NAME(TfrmDerived)

    explicit TfrmDerived(TComponent* aOwner) : TfrmBase(aOwner)
    {
        static const TFormBinding<TfrmDerived> binding{
            "TfrmDerived", "TForm", {{"NewChange", &TfrmDerived::NewChange}}, {{"edNew", &TfrmDerived::edNew}}};
        LoadFormDescription(*this, binding, InheritedResources());
    }
    void NewChange(TObject*) { Calls.push_back("NewChange"); }
    TEdit* edNew = nullptr;
};

// A derived form's description applies over its base's, changing inherited components and adding its own.
TEST(FormLoaderInheritance, DerivedDescriptionAppliesOverTheBase)
{
    auto form = CreateForm<TfrmDerived>();
    EXPECT_EQ(form->Name(), "frmDerived");
    EXPECT_EQ(form->Caption(), "Kavrin");
    EXPECT_EQ(form->Width(), 401);
    EXPECT_EQ(form->Font().Name(), "Tahoma");
    auto* button = dynamic_cast<TButton*>(form->FindComponent("btBase"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Caption(), "Changed");
    EXPECT_EQ(form->ComponentCount(), 2);
    button->Click();
    form->edNew->SetText("x");
    EXPECT_EQ(form->Calls, (std::vector<std::string>{"BaseClick", "NewChange"}));
}

} // namespace

// The property tables of the model's own classes: what a form description may set on each.
#include "vcl/PropertyBuilders.h"
#include "vcl/TAction.h"
#include "vcl/TActionList.h"
#include "vcl/TButton.h"
#include "vcl/TClassRegistry.h"
#include "vcl/TCustomForm.h"
#include "vcl/TEdit.h"
#include "vcl/TForm.h"
#include "vcl/TImageList.h"
#include "vcl/TLabel.h"
#include "vcl/TMenuItem.h"
#include "vcl/TPopupMenu.h"
#include "vcl/TStringGrid.h"
#include "vcl/TTimer.h"
#include "vcl/TToolBar.h"
#include "vcl/TToolButton.h"

namespace vcl {

namespace {

constexpr TIdentValue AlignIdents[] = {
    {"alNone", alNone}, {"alTop", alTop}, {"alBottom", alBottom},
    {"alLeft", alLeft}, {"alRight", alRight}, {"alClient", alClient},
};

constexpr TIdentValue CursorIdents[] = {
    {"crDefault", crDefault},     {"crNone", crNone},         {"crArrow", crArrow},
    {"crCross", crCross},         {"crIBeam", crIBeam},       {"crSizeNESW", crSizeNESW},
    {"crSizeNS", crSizeNS},       {"crSizeNWSE", crSizeNWSE}, {"crSizeWE", crSizeWE},
    {"crUpArrow", crUpArrow},     {"crHourGlass", crHourGlass}, {"crDrag", crDrag},
    {"crNoDrop", crNoDrop},       {"crHSplit", crHSplit},     {"crVSplit", crVSplit},
    {"crMultiDrag", crMultiDrag}, {"crNo", crNo},             {"crAppStart", crAppStart},
    {"crHelp", crHelp},           {"crHandPoint", crHandPoint}, {"crSizeAll", crSizeAll},
};

constexpr TIdentValue CharsetIdents[] = {
    {"ANSI_CHARSET", ANSI_CHARSET},
    {"DEFAULT_CHARSET", DEFAULT_CHARSET},
    {"SYMBOL_CHARSET", SYMBOL_CHARSET},
    {"OEM_CHARSET", OEM_CHARSET},
};

constexpr TIdentValue FontStyleIdents[] = {
    {"fsBold", fsBold}, {"fsItalic", fsItalic}, {"fsUnderline", fsUnderline}, {"fsStrikeOut", fsStrikeOut},
};

constexpr TIdentValue ModalResultIdents[] = {
    {"mrNone", mrNone},   {"mrOk", mrOk},       {"mrCancel", mrCancel},     {"mrAbort", mrAbort},
    {"mrRetry", mrRetry}, {"mrIgnore", mrIgnore}, {"mrYes", mrYes},         {"mrNo", mrNo},
    {"mrAll", mrAll},     {"mrNoToAll", mrNoToAll}, {"mrYesToAll", mrYesToAll}, {"mrClose", mrClose},
};

constexpr TIdentValue ToolButtonStyleIdents[] = {
    {"tbsButton", tbsButton},       {"tbsCheck", tbsCheck},     {"tbsDropDown", tbsDropDown},
    {"tbsSeparator", tbsSeparator}, {"tbsDivider", tbsDivider},
};

constexpr TIdentValue GridOptionIdents[] = {
    {"goFixedVertLine", goFixedVertLine},
    {"goFixedHorzLine", goFixedHorzLine},
    {"goVertLine", goVertLine},
    {"goHorzLine", goHorzLine},
    {"goRangeSelect", goRangeSelect},
    {"goDrawFocusSelected", goDrawFocusSelected},
    {"goRowSizing", goRowSizing},
    {"goColSizing", goColSizing},
    {"goRowMoving", goRowMoving},
    {"goColMoving", goColMoving},
    {"goEditing", goEditing},
    {"goTabs", goTabs},
    {"goRowSelect", goRowSelect},
    {"goAlwaysShowEditor", goAlwaysShowEditor},
    {"goThumbTracking", goThumbTracking},
};

constexpr TIdentValue ColorDepthIdents[] = {
    {"cdDeviceDependent", cdDeviceDependent}, {"cd4Bit", cd4Bit},   {"cd8Bit", cd8Bit},
    {"cd16Bit", cd16Bit},                     {"cd24Bit", cd24Bit}, {"cd32Bit", cd32Bit},
};

constexpr TIdentValue PositionIdents[] = {
    {"poDesigned", poDesigned},
    {"poDefault", poDefault},
    {"poDefaultPosOnly", poDefaultPosOnly},
    {"poDefaultSizeOnly", poDefaultSizeOnly},
    {"poScreenCenter", poScreenCenter},
    {"poDesktopCenter", poDesktopCenter},
    {"poMainFormCenter", poMainFormCenter},
    {"poOwnerFormCenter", poOwnerFormCenter},
};

constexpr TIdentValue BorderStyleIdents[] = {
    {"bsNone", bsNone},     {"bsSingle", bsSingle},         {"bsSizeable", bsSizeable},
    {"bsDialog", bsDialog}, {"bsToolWindow", bsToolWindow}, {"bsSizeToolWin", bsSizeToolWin},
};

// The position a designer gives a component without a window; it means nothing at run time
// but a description carries it, so it is read and checked.
TPropertyInfo DesignPosition(std::string aName)
{
    return CustomProperty<TComponent>(std::move(aName), TPropertyKind::Integer,
                                      [](TComponent&, const TDfmValue& aValue, TLoadContext& aContext) {
                                          static_cast<void>(IntegerValue(aValue, aContext));
                                      });
}

std::vector<TPropertyInfo> MouseEvents()
{
    return {
        EventProperty("OnClick", &TControl::OnClick),
        EventProperty("OnDblClick", &TControl::OnDblClick),
        EventProperty("OnMouseDown", &TControl::OnMouseDown),
        EventProperty("OnMouseMove", &TControl::OnMouseMove),
        EventProperty("OnMouseUp", &TControl::OnMouseUp),
    };
}

std::vector<TPropertyInfo> Join(std::vector<TPropertyInfo> aFirst, std::vector<TPropertyInfo> aSecond)
{
    for (TPropertyInfo& p : aSecond)
        aFirst.push_back(std::move(p));
    return aFirst;
}

void RegisterSubObjects(TClassRegistry& aRegistry)
{
    aRegistry.Register({"TFont",
                        "",
                        {},
                        {
                            StringProperty("Name", &TFont::SetName),
                            IntegerProperty("Height", &TFont::SetHeight),
                            IntegerProperty("Size", &TFont::SetSize),
                            ColorProperty("Color", &TFont::SetColor),
                            SetProperty("Style", &TFont::SetStyle, FontStyleIdents),
                            IntegerProperty("Charset", &TFont::SetCharset, CharsetIdents),
                        }});
    aRegistry.Register({"TMargins",
                        "",
                        {},
                        {
                            IntegerProperty("Left", &TMargins::SetLeft),
                            IntegerProperty("Top", &TMargins::SetTop),
                            IntegerProperty("Right", &TMargins::SetRight),
                            IntegerProperty("Bottom", &TMargins::SetBottom),
                        }});
}

void RegisterComponents(TClassRegistry& aRegistry)
{
    aRegistry.Register({"TComponent",
                        "",
                        {},
                        {
                            IntegerProperty("Tag", &TComponent::SetTag),
                            DesignPosition("Left"),
                            DesignPosition("Top"),
                        }});
    aRegistry.Register({"TBasicAction",
                        "TComponent",
                        {},
                        {
                            EventProperty("OnExecute", &TBasicAction::OnExecute),
                            EventProperty("OnUpdate", &TBasicAction::OnUpdate),
                        }});
    aRegistry.Register({"TAction",
                        "TBasicAction",
                        &CreateOwnedComponent<TAction>,
                        {
                            StringProperty("Caption", &TAction::SetCaption),
                            StringProperty("Hint", &TAction::SetHint),
                            IntegerProperty("ImageIndex", &TAction::SetImageIndex),
                            StringProperty("Category", &TAction::SetCategory),
                            BooleanProperty("Enabled", &TAction::SetEnabled),
                            BooleanProperty("Checked", &TAction::SetChecked),
                            BooleanProperty("Visible", &TAction::SetVisible),
                        }});
    aRegistry.Register({"TActionList",
                        "TComponent",
                        &CreateOwnedComponent<TActionList>,
                        {ReferenceProperty("Images", &TActionList::SetImages)}});
    aRegistry.Register({"TImageList",
                        "TComponent",
                        &CreateOwnedComponent<TImageList>,
                        {
                            IntegerProperty("Width", &TImageList::SetWidth),
                            IntegerProperty("Height", &TImageList::SetHeight),
                            EnumProperty("ColorDepth", &TImageList::SetColorDepth, ColorDepthIdents),
                            BooleanProperty("Masked", &TImageList::SetMasked),
                            // The images: bitmap resources of the module the description is in.
                            CustomProperty<TImageList>(
                                "ResourceNames.Strings", TPropertyKind::StringList,
                                [](TImageList& aList, const TDfmValue& aValue, TLoadContext& aContext) {
                                    aList.AddResources(aContext.Resources(), StringListValue(aValue, aContext));
                                }),
                        }});
    aRegistry.Register({"TTimer",
                        "TComponent",
                        &CreateOwnedComponent<TTimer>,
                        {
                            BooleanProperty("Enabled", &TTimer::SetEnabled),
                            IntegerProperty("Interval", &TTimer::SetInterval),
                            EventSetterProperty("OnTimer", &TTimer::SetOnTimer),
                        }});
    aRegistry.Register({"TMenuItem",
                        "TComponent",
                        &CreateOwnedComponent<TMenuItem>,
                        {
                            StringProperty("Caption", &TMenuItem::SetCaption),
                            BooleanProperty("Checked", &TMenuItem::SetChecked),
                            BooleanProperty("RadioItem", &TMenuItem::SetRadioItem),
                            IntegerProperty("GroupIndex", &TMenuItem::SetGroupIndex),
                            BooleanProperty("Default", &TMenuItem::SetDefault),
                            BooleanProperty("Enabled", &TMenuItem::SetEnabled),
                            BooleanProperty("Visible", &TMenuItem::SetVisible),
                            IntegerProperty("ImageIndex", &TMenuItem::SetImageIndex),
                            StringProperty("Hint", &TMenuItem::SetHint),
                            BooleanProperty("AutoCheck", &TMenuItem::SetAutoCheck),
                            ReferenceProperty("Action", &TMenuItem::SetAction),
                            EventProperty("OnClick", &TMenuItem::OnClick),
                        }});
    aRegistry.Register({"TMenu", "TComponent", {}, {ReferenceProperty("Images", &TMenu::SetImages)}});
    aRegistry.Register({"TMainMenu", "TMenu", &CreateOwnedComponent<TMainMenu>, {}});
    aRegistry.Register({"TPopupMenu",
                        "TMenu",
                        &CreateOwnedComponent<TPopupMenu>,
                        {
                            BooleanProperty("AutoPopup", &TPopupMenu::SetAutoPopup),
                            EventProperty("OnPopup", &TPopupMenu::OnPopup),
                        }});
}

void RegisterControls(TClassRegistry& aRegistry)
{
    aRegistry.Register({"TControl",
                        "TComponent",
                        {},
                        {
                            IntegerProperty("Left", &TControl::SetLeft),
                            IntegerProperty("Top", &TControl::SetTop),
                            IntegerProperty("Width", &TControl::SetWidth),
                            IntegerProperty("Height", &TControl::SetHeight),
                            BooleanProperty("Visible", &TControl::SetVisible),
                            BooleanProperty("Enabled", &TControl::SetEnabled),
                            StringProperty("Hint", &TControl::SetHint),
                            BooleanProperty("ShowHint", &TControl::SetShowHint),
                            BooleanProperty("ParentShowHint", &TControl::SetParentShowHint),
                            EnumProperty("Align", &TControl::SetAlign, AlignIdents),
                            BooleanProperty("AlignWithMargins", &TControl::SetAlignWithMargins),
                            ObjectProperty("Margins", &TControl::Margins, "TMargins"),
                            IntegerProperty("Cursor", &TControl::SetCursor, CursorIdents),
                            ObjectProperty("Font", &TControl::Font, "TFont"),
                            BooleanProperty("ParentFont", &TControl::SetParentFont),
                            ColorProperty("Color", &TControl::SetColor),
                            BooleanProperty("ParentColor", &TControl::SetParentColor),
                        }});
    aRegistry.Register({"TWinControl",
                        "TControl",
                        {},
                        {
                            IntegerProperty("TabOrder", &TWinControl::SetTabOrder),
                            BooleanProperty("TabStop", &TWinControl::SetTabStop),
                        }});
    aRegistry.Register({"TToolBar",
                        "TWinControl",
                        &CreateOwnedComponent<TToolBar>,
                        {
                            StringProperty("Caption", &TControl::SetCaption),
                            BooleanProperty("AutoSize", &TControl::SetAutoSize),
                            ReferenceProperty("Images", &TToolBar::SetImages),
                            BooleanProperty("ShowCaptions", &TToolBar::SetShowCaptions),
                            IntegerProperty("ButtonHeight", &TToolBar::SetButtonHeight),
                            IntegerProperty("ButtonWidth", &TToolBar::SetButtonWidth),
                        }});
    aRegistry.Register({"TToolButton",
                        "TControl",
                        &CreateOwnedComponent<TToolButton>,
                        {
                            StringProperty("Caption", &TControl::SetCaption),
                            IntegerProperty("ImageIndex", &TToolButton::SetImageIndex),
                            EnumProperty("Style", &TToolButton::SetStyle, ToolButtonStyleIdents),
                            BooleanProperty("Down", &TToolButton::SetDown),
                            ReferenceProperty("DropdownMenu", &TToolButton::SetDropdownMenu),
                            ReferenceProperty("Action", &TToolButton::SetAction),
                            EventProperty("OnClick", &TControl::OnClick),
                        }});
    aRegistry.Register({"TEdit",
                        "TWinControl",
                        &CreateOwnedComponent<TEdit>,
                        Join(
                            {
                                StringProperty("Text", &TEdit::SetText),
                                BooleanProperty("AutoSize", &TControl::SetAutoSize),
                                BooleanProperty("ReadOnly", &TEdit::SetReadOnly),
                                EventProperty("OnChange", &TEdit::OnChange),
                                EventProperty("OnKeyDown", &TWinControl::OnKeyDown),
                            },
                            MouseEvents())});
    aRegistry.Register({"TLabel",
                        "TControl",
                        &CreateOwnedComponent<TLabel>,
                        Join(
                            {
                                StringProperty("Caption", &TControl::SetCaption),
                                BooleanProperty("AutoSize", &TControl::SetAutoSize),
                            },
                            MouseEvents())});
    aRegistry.Register({"TButton",
                        "TWinControl",
                        &CreateOwnedComponent<TButton>,
                        {
                            StringProperty("Caption", &TControl::SetCaption),
                            BooleanProperty("Cancel", &TButton::SetCancel),
                            BooleanProperty("Default", &TButton::SetDefault),
                            IntegerProperty("ModalResult", &TButton::SetModalResult, ModalResultIdents),
                            EventProperty("OnClick", &TControl::OnClick),
                            EventProperty("OnKeyDown", &TWinControl::OnKeyDown),
                        }});
    aRegistry.Register({"TStringGrid",
                        "TWinControl",
                        &CreateOwnedComponent<TStringGrid>,
                        Join(
                            {
                                IntegerProperty("ColCount", &TStringGrid::SetColCount),
                                IntegerProperty("RowCount", &TStringGrid::SetRowCount),
                                IntegerProperty("FixedCols", &TStringGrid::SetFixedCols),
                                IntegerProperty("FixedRows", &TStringGrid::SetFixedRows),
                                IntegerProperty("DefaultColWidth", &TStringGrid::SetDefaultColWidth),
                                IntegerProperty("DefaultRowHeight", &TStringGrid::SetDefaultRowHeight),
                                IntegerListProperty("ColWidths", &TStringGrid::SetColWidths),
                                IntegerListProperty("RowHeights", &TStringGrid::SetRowHeights),
                                SetProperty("Options", &TStringGrid::SetOptions, GridOptionIdents),
                                EventProperty("OnGetEditText", &TStringGrid::OnGetEditText),
                                EventProperty("OnSetEditText", &TStringGrid::OnSetEditText),
                                EventProperty("OnKeyDown", &TWinControl::OnKeyDown),
                            },
                            MouseEvents())});
}

void RegisterForms(TClassRegistry& aRegistry)
{
    aRegistry.Register({"TCustomForm",
                        "TWinControl",
                        {},
                        Join({
                            StringProperty("Caption", &TControl::SetCaption),
                            IntegerProperty("ClientWidth", &TControl::SetClientWidth),
                            IntegerProperty("ClientHeight", &TControl::SetClientHeight),
                            EnumProperty("Position", &TCustomForm::SetPosition, PositionIdents),
                            EnumProperty("BorderStyle", &TCustomForm::SetBorderStyle, BorderStyleIdents),
                            IntegerProperty("PixelsPerInch", &TCustomForm::SetPixelsPerInch),
                            IntegerProperty("TextHeight", &TCustomForm::SetTextHeight),
                            BooleanProperty("OldCreateOrder", &TCustomForm::SetOldCreateOrder),
                            BinaryProperty("Icon.Data", &TCustomForm::SetIconData),
                            EventProperty("OnCreate", &TCustomForm::OnCreate),
                            EventProperty("OnShow", &TCustomForm::OnShow),
                            EventProperty("OnHide", &TCustomForm::OnHide),
                            EventProperty("OnActivate", &TCustomForm::OnActivate),
                            EventProperty("OnDeactivate", &TCustomForm::OnDeactivate),
                            EventProperty("OnKeyDown", &TWinControl::OnKeyDown),
                        },
                             MouseEvents())});
    aRegistry.Register({"TForm", "TCustomForm", {}, {}});
}

} // namespace

void RegisterStandardClasses(TClassRegistry& aRegistry)
{
    RegisterSubObjects(aRegistry);
    RegisterComponents(aRegistry);
    RegisterControls(aRegistry);
    RegisterForms(aRegistry);
}

} // namespace vcl

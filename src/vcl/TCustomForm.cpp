#include "vcl/TCustomForm.h"

#include "rtl/Exception.h"
#include "vcl/TApplication.h"
#include "vcl/TButton.h"

#include <exception>

namespace vcl {

namespace {
TButton* FindDialogButton(TWinControl& aParent, bool aCancel)
{
    for (int i = 0; i < aParent.ControlCount(); ++i) {
        TControl* control = aParent.Controls(i);
        if (!control->Visible() || !control->Enabled())
            continue;
        if (auto* button = dynamic_cast<TButton*>(control))
            if (aCancel ? button->Cancel() : button->Default())
                return button;
        if (auto* inner = dynamic_cast<TWinControl*>(control))
            if (TButton* found = FindDialogButton(*inner, aCancel))
                return found;
    }
    return nullptr;
}
} // namespace

TCustomForm::TCustomForm(TComponent* aOwner) : TWinControl(aOwner)
{
    TControl::SetVisible(false);
    SetParentFont(false);
    SetColor(clBtnFace);
    SetBounds(0, 0, 320, 240);
    Application().AddForm(this);
}

TCustomForm::~TCustomForm()
{
    if (Visible())
        Application().Host().HideForm(*this);
    Application().RemoveForm(this);
}

void TCustomForm::SetPosition(TPosition aValue)
{
    SetField(FPosition, aValue, "Position");
}

void TCustomForm::SetBorderStyle(TFormBorderStyle aValue)
{
    SetField(FBorderStyle, aValue, "BorderStyle");
}

void TCustomForm::SetPixelsPerInch(int aValue)
{
    SetField(FPixelsPerInch, aValue, "PixelsPerInch");
}

void TCustomForm::SetTextHeight(int aValue)
{
    SetField(FTextHeight, aValue, "TextHeight");
}

void TCustomForm::SetOldCreateOrder(bool aValue)
{
    SetField(FOldCreateOrder, aValue, "OldCreateOrder");
}

void TCustomForm::SetIconData(const std::vector<std::uint8_t>& aData)
{
    SetField(FIconData, aData, "Icon");
}

void TCustomForm::SetVisible(bool aValue)
{
    if (aValue == Visible())
        return;
    TControl::SetVisible(aValue);
    if (Loading())
        return;
    if (aValue) {
        Application().Host().ShowForm(*this);
        RaiseEvent(OnShow, this);
    } else {
        Application().Host().HideForm(*this);
        RaiseEvent(OnHide, this);
    }
}

void TCustomForm::Show()
{
    if (Visible())
        Application().Host().ShowForm(*this);
    else
        SetVisible(true);
}

TModalResult TCustomForm::ShowModal()
{
    if (Visible() || FModal)
        throw rtl::Exception("Cannot make a visible window modal");
    TFlagGuard modal(FModal);
    SetModalResult(mrNone);
    SetVisible(true);
    TModalResult result = mrNone;
    try {
        result = Application().Host().RunModal(*this);
    } catch (...) {
        SetVisible(false);
        throw;
    }
    if (result == mrNone)
        result = FModalResult != mrNone ? FModalResult : mrCancel;
    SetModalResult(result);
    SetVisible(false);
    return result;
}

void TCustomForm::Close()
{
    if (FModal) {
        if (FModalResult == mrNone)
            SetModalResult(mrCancel);
        return;
    }
    SetVisible(false);
}

void TCustomForm::SetModalResult(TModalResult aValue)
{
    SetField(FModalResult, aValue, "ModalResult");
}

void TCustomForm::AfterConstruction()
{
    try {
        RaiseEvent(OnCreate, this);
    } catch (const std::exception& e) {
        Application().HandleException(e);
    }
}

void TCustomForm::Activate()
{
    RaiseEvent(OnActivate, this);
}

void TCustomForm::Deactivate()
{
    RaiseEvent(OnDeactivate, this);
}

bool TCustomForm::DialogKey(std::uint16_t aKey)
{
    if (aKey != VK_ESCAPE && aKey != VK_RETURN)
        return false;
    TButton* button = FindDialogButton(*this, aKey == VK_ESCAPE);
    if (button == nullptr)
        return false;
    button->Click();
    return true;
}

void TCustomForm::Loaded()
{
    TWinControl::Loaded();
    if (Visible()) {
        Application().Host().ShowForm(*this);
        RaiseEvent(OnShow, this);
    }
}

} // namespace vcl

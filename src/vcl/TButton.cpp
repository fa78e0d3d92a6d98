#include "vcl/TButton.h"

#include "vcl/TCustomForm.h"

namespace vcl {

TButton::TButton(TComponent* aOwner) : TWinControl(aOwner)
{
    SetBounds(0, 0, 75, 25);
    SetColor(clBtnFace);
    SetTabStop(true);
}

void TButton::SetCancel(bool aValue)
{
    SetField(FCancel, aValue, "Cancel");
}

void TButton::SetDefault(bool aValue)
{
    SetField(FDefault, aValue, "Default");
}

void TButton::SetModalResult(TModalResult aValue)
{
    SetField(FModalResult, aValue, "ModalResult");
}

void TButton::Click()
{
    if (!Enabled())
        return;
    // The form's result comes first, so that OnClick can take it back (and may even free the
    // form); nothing of the button is touched after the handler.
    if (FModalResult != mrNone)
        if (TCustomForm* form = GetParentForm(this))
            form->SetModalResult(FModalResult);
    RaiseEvent(OnClick, this);
}

} // namespace vcl

#include "vcl/TToolButton.h"

#include "vcl/TAction.h"
#include "vcl/TCustomForm.h"
#include "vcl/TPopupMenu.h"
#include "vcl/TWinControl.h"

namespace vcl {

namespace {
std::string_view PropertyName(TLinkedProperty aProperty)
{
    switch (aProperty) {
    case lpCaption: return "Caption";
    case lpHint: return "Hint";
    case lpImageIndex: return "ImageIndex";
    case lpEnabled: return "Enabled";
    case lpChecked: return "Down";
    case lpVisible: return "Visible";
    case lpAction: return "Action";
    }
    return "Action";
}
} // namespace

TToolButton::TToolButton(TComponent* aOwner)
    : TControl(aOwner), FLink(*this, [this](TLinkedProperty aProperty) { LinkChanged(aProperty); })
{
    SetBounds(0, 0, 23, 22);
}

TToolButton::~TToolButton()
{
    SetDropdownMenu(nullptr);
}

void TToolButton::LinkChanged(TLinkedProperty aProperty)
{
    Changed(PropertyName(aProperty));
}

void TToolButton::SetStyle(TToolButtonStyle aValue)
{
    SetField(FStyle, aValue, "Style");
}

void TToolButton::SetImageIndex(int aValue)
{
    if (FLink.SetImageIndex(aValue))
        Changed("ImageIndex");
}

void TToolButton::SetDown(bool aValue)
{
    if (FLink.SetChecked(aValue))
        Changed("Down");
}

void TToolButton::SetCaption(const std::string& aValue)
{
    if (FLink.SetCaption(aValue))
        Changed("Caption");
}

void TToolButton::SetHint(const std::string& aValue)
{
    if (FLink.SetHint(aValue))
        Changed("Hint");
}

void TToolButton::SetVisible(bool aValue)
{
    if (FLink.SetVisible(aValue))
        Changed("Visible");
}

void TToolButton::SetEnabled(bool aValue)
{
    if (FLink.SetEnabled(aValue))
        Changed("Enabled");
}

void TToolButton::SetAction(TAction* aAction)
{
    if (FLink.SetAction(aAction))
        Changed("Action");
}

void TToolButton::SetDropdownMenu(TPopupMenu* aMenu)
{
    SetReference(FDropdownMenu, aMenu, "DropdownMenu");
}

void TToolButton::Notification(TComponent* aComponent, TOperation aOperation)
{
    TControl::Notification(aComponent, aOperation);
    if (aOperation == opRemove && aComponent == FDropdownMenu) {
        FDropdownMenu = nullptr;
        Changed("DropdownMenu");
    }
}

void TToolButton::Click()
{
    if (!Enabled())
        return;
    if (FStyle == tbsCheck)
        SetDown(!Down());
    if (OnClick)
        RaiseEvent(OnClick, this);
    else
        FLink.Execute();
}

void TToolButton::ArrowClick()
{
    if (!Enabled() || FDropdownMenu == nullptr)
        return;
    int x = Left();
    int y = Top() + Height();
    for (TWinControl* p = Parent(); p != nullptr && dynamic_cast<TCustomForm*>(p) == nullptr; p = p->Parent()) {
        x += p->Left();
        y += p->Top();
    }
    FDropdownMenu->Popup(x, y);
}

} // namespace vcl

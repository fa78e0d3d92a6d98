#include "vcl/TWinControl.h"

#include "rtl/Assert.h"
#include "vcl/TApplication.h"

#include <algorithm>

namespace vcl {

TWinControl::~TWinControl()
{
    while (!FControls.empty()) {
        TControl* control = FControls.back();
        if (control->Owner() != nullptr)
            delete control; // leaves this control and its owner
        else
            control->SetParent(nullptr);
    }
}

TControl* TWinControl::Controls(int aIndex) const
{
    KAVRIN_ASSERT(aIndex >= 0 && aIndex < ControlCount(), return nullptr);
    return FControls[static_cast<std::size_t>(aIndex)];
}

int TWinControl::IndexOfControl(const TControl* aControl) const
{
    auto it = std::find(FControls.begin(), FControls.end(), aControl);
    return it == FControls.end() ? -1 : static_cast<int>(it - FControls.begin());
}

bool TWinControl::ContainsControl(const TControl* aControl) const
{
    for (const TControl* c = aControl; c != nullptr; c = c->Parent())
        if (c == this)
            return true;
    return false;
}

void TWinControl::SetTabOrder(int aValue)
{
    SetField(FTabOrder, aValue, "TabOrder");
}

void TWinControl::SetTabStop(bool aValue)
{
    SetField(FTabStop, aValue, "TabStop");
}

void TWinControl::SetFocus()
{
    Application().Host().FocusControl(*this);
}

void TWinControl::KeyDown(std::uint16_t& aKey, TShiftState aShift)
{
    RaiseEvent(OnKeyDown, this, aKey, aShift);
}

void TWinControl::NotifyChildren(void (TControl::*aChanged)())
{
    const std::vector<TControl*> controls = FControls;
    for (TControl* control : controls)
        (control->*aChanged)();
}

void TWinControl::InsertControl(TControl* aControl)
{
    FControls.push_back(aControl);
    NotifyChildInserted(aControl);
}

void TWinControl::RemoveControl(TControl* aControl)
{
    FControls.erase(std::remove(FControls.begin(), FControls.end(), aControl), FControls.end());
    NotifyChildRemoved(aControl);
}

} // namespace vcl

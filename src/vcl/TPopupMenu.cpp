#include "vcl/TPopupMenu.h"

#include "vcl/TApplication.h"

namespace vcl {

void TPopupMenu::Popup(int aX, int aY)
{
    RaiseEvent(OnPopup, this);
    Application().Host().PopupMenu(*this, aX, aY);
}

void TPopupMenu::SetAutoPopup(bool aValue)
{
    SetField(FAutoPopup, aValue, "AutoPopup");
}

} // namespace vcl

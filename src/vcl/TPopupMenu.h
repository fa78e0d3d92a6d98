#pragma once
// A menu that pops up on demand (a tool button's drop-down, a context menu). Popup raises
// OnPopup, so that the items can be brought up to date, then asks the host to show the menu.
#include "vcl/Events.h"
#include "vcl/TMenu.h"

namespace vcl {

class TPopupMenu : public TMenu {
public:
    VCL_CLASS_NAME(TPopupMenu)

    explicit TPopupMenu(TComponent* aOwner) : TMenu(aOwner) {}

    // Pops the menu up at aX, aY in the coordinates the host gives its forms' client areas.
    void Popup(int aX, int aY);
    // Whether a right click on a control that names this menu pops it up.
    bool AutoPopup() const { return FAutoPopup; }
    void SetAutoPopup(bool aValue);

    TNotifyEvent OnPopup;

private:
    bool FAutoPopup = true;
};

} // namespace vcl

#pragma once
// What the component model asks of the program that hosts it: the host draws, so it shows and
// hides forms, runs modal forms, moves the keyboard focus, pops up menus, drives timers and
// processes pending input for nested loops. Application holds the installed host; a headless
// host (THeadlessHost) stands in when none is installed.
#include "vcl/Types.h"

namespace vcl {

class TCustomForm;
class TPopupMenu;
class TTimer;
class TWinControl;

class IApplicationHost {
public:
    virtual ~IApplicationHost() = default;

    // Shows the form, or brings it to the front when it is shown.
    virtual void ShowForm(TCustomForm& aForm) = 0;
    virtual void HideForm(TCustomForm& aForm) = 0;
    // Runs a nested loop for the shown form until its ModalResult is set (closing it sets
    // mrCancel), then returns that result.
    virtual TModalResult RunModal(TCustomForm& aForm) = 0;
    virtual void FocusControl(TWinControl& aControl) = 0;
    // Shows the menu at aX, aY (client coordinates of the form the menu is shown for) and, when
    // the user picks an item, clicks it.
    virtual void PopupMenu(TPopupMenu& aMenu, int aX, int aY) = 0;
    // Starts counting the timer's interval again from now; Tick is called whenever it passes.
    virtual void StartTimer(TTimer& aTimer) = 0;
    // Stops the timer; a timer the host does not know is ignored.
    virtual void StopTimer(TTimer& aTimer) = 0;
    // Handles the input that is waiting, for handlers that run a loop of their own.
    virtual void ProcessMessages() = 0;
};

} // namespace vcl

#pragma once
// A control that holds other controls (in the order they were placed) and takes the keyboard
// focus. Destroying it destroys the child controls that have an owner and lets the ownerless ones
// go, for their holder to keep.
#include "vcl/TControl.h"

#include <cstdint>
#include <vector>

namespace vcl {

class TWinControl : public TControl {
public:
    VCL_CLASS_NAME(TWinControl)

    explicit TWinControl(TComponent* aOwner) : TControl(aOwner) {}
    ~TWinControl() override;

    int ControlCount() const { return static_cast<int>(FControls.size()); }
    TControl* Controls(int aIndex) const;
    int IndexOfControl(const TControl* aControl) const;
    // Whether aControl is this control or sits inside it at any depth.
    bool ContainsControl(const TControl* aControl) const;

    int TabOrder() const { return FTabOrder; }
    void SetTabOrder(int aValue);
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool aValue);

    // Asks the host to give this control the keyboard focus.
    void SetFocus();
    // A key pressed while the control has the focus, from the host; a handler may change or
    // clear (0) the key.
    virtual void KeyDown(std::uint16_t& aKey, TShiftState aShift);
    TKeyEvent OnKeyDown;

protected:
    void NotifyChildren(void (TControl::*aChanged)()) override;

private:
    friend class TControl;
    void InsertControl(TControl* aControl);
    void RemoveControl(TControl* aControl);

    std::vector<TControl*> FControls;
    int FTabOrder = -1;
    bool FTabStop = false;
};

} // namespace vcl

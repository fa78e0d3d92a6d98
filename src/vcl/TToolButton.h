#pragma once
// A button of a tool bar: a plain button, a check button, a button with a drop-down arrow that
// pops up its DropdownMenu, or a separator. Linked to an action it shows the action's caption,
// hint, image, enabled, checked (as Down) and visible state, and a click executes the action.
#include "vcl/TActionLink.h"
#include "vcl/TControl.h"

#include <cstdint>

namespace vcl {

class TAction;
class TPopupMenu;

enum TToolButtonStyle : std::uint8_t { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };

class TToolButton : public TControl {
public:
    VCL_CLASS_NAME(TToolButton)

    explicit TToolButton(TComponent* aOwner);
    ~TToolButton() override;

    TToolButtonStyle Style() const { return FStyle; }
    void SetStyle(TToolButtonStyle aValue);
    int ImageIndex() const { return FLink.ImageIndex(); }
    void SetImageIndex(int aValue);
    bool Down() const { return FLink.Checked(); }
    void SetDown(bool aValue);
    TPopupMenu* DropdownMenu() const { return FDropdownMenu; }
    void SetDropdownMenu(TPopupMenu* aMenu);
    TAction* Action() const { return FLink.Action(); }
    void SetAction(TAction* aAction);

    const std::string& Caption() const override { return FLink.Caption(); }
    void SetCaption(const std::string& aValue) override;
    const std::string& Hint() const override { return FLink.Hint(); }
    void SetHint(const std::string& aValue) override;
    bool Visible() const override { return FLink.Visible(); }
    void SetVisible(bool aValue) override;
    bool Enabled() const override { return FLink.Enabled(); }
    void SetEnabled(bool aValue) override;

    // The button itself: nothing when disabled; OnClick, or the action when there is no
    // OnClick. A check button toggles Down first.
    void Click() override;
    // The drop-down arrow: pops up DropdownMenu below the button, in its form's client
    // coordinates. Nothing when disabled or without a menu.
    void ArrowClick();

protected:
    void Notification(TComponent* aComponent, TOperation aOperation) override;

private:
    void LinkChanged(TLinkedProperty aProperty);

    TActionLink FLink;
    TToolButtonStyle FStyle = tbsButton;
    TPopupMenu* FDropdownMenu = nullptr;
};

} // namespace vcl

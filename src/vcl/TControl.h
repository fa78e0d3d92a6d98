#pragma once
// A visible element of a form: where it sits in its parent (bounds, alignment, margins), whether
// it is visible and enabled, its hint, cursor, font and colour, and the mouse events the host
// feeds it. Font, colour and the show-hint setting follow the parent while their Parent... flag
// is set (the default); setting a control's own value clears the flag.
#include "vcl/Events.h"
#include "vcl/Graphics.h"
#include "vcl/TComponent.h"
#include "vcl/TFont.h"
#include "vcl/TMargins.h"

#include <string>

namespace vcl {

class TCustomForm;
class TWinControl;

class TControl : public TComponent {
public:
    VCL_CLASS_NAME(TControl)

    explicit TControl(TComponent* aOwner);
    ~TControl() override;

    TWinControl* Parent() const { return FParent; }
    // Moves the control to the end of aParent's controls (none: takes it out). Raises
    // rtl::Exception when aParent is the control itself or inside it.
    virtual void SetParent(TWinControl* aParent);

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetLeft(int aValue) { SetBounds(aValue, FTop, FWidth, FHeight); }
    void SetTop(int aValue) { SetBounds(FLeft, aValue, FWidth, FHeight); }
    void SetWidth(int aValue) { SetBounds(FLeft, FTop, aValue, FHeight); }
    void SetHeight(int aValue) { SetBounds(FLeft, FTop, FWidth, aValue); }
    void SetBounds(int aLeft, int aTop, int aWidth, int aHeight);
    // The model keeps no window frame (the host adds its own), so the client area is the size.
    int ClientWidth() const { return FWidth; }
    int ClientHeight() const { return FHeight; }
    void SetClientWidth(int aValue) { SetWidth(aValue); }
    void SetClientHeight(int aValue) { SetHeight(aValue); }

    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign aValue);
    bool AlignWithMargins() const { return FAlignWithMargins; }
    void SetAlignWithMargins(bool aValue);
    TMargins& Margins() { return FMargins; }
    const TMargins& Margins() const { return FMargins; }
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool aValue);

    // The values an action can supply to a tool button are virtual so that the button can read
    // them from its action.
    virtual const std::string& Caption() const { return FCaption; }
    virtual void SetCaption(const std::string& aValue);
    virtual const std::string& Hint() const { return FHint; }
    virtual void SetHint(const std::string& aValue);
    virtual bool Visible() const { return FVisible; }
    virtual void SetVisible(bool aValue);
    virtual bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool aValue);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }

    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool aValue);
    bool ParentShowHint() const { return FParentShowHint; }
    void SetParentShowHint(bool aValue);
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor aValue);
    TFont& Font() { return FFont; }
    const TFont& Font() const { return FFont; }
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool aValue);
    TColor Color() const { return FColor; }
    void SetColor(TColor aValue);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool aValue);

    // Input from the host. Click does nothing while the control is disabled.
    virtual void Click();
    virtual void DblClick();
    virtual void MouseDown(TMouseButton aButton, TShiftState aShift, int aX, int aY);
    virtual void MouseMove(TShiftState aShift, int aX, int aY);
    virtual void MouseUp(TMouseButton aButton, TShiftState aShift, int aX, int aY);

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;

    // In a description, a control inside a windowed control (or the form) takes it as parent.
    bool SetParentComponent(TComponent* aParent) override;

protected:
    // The parent's font, colour or show-hint setting changed: take it where the flag says so.
    void ParentFontChanged();
    void ParentColorChanged();
    void ParentShowHintChanged();
    // Passes such a change on to the child controls; only a windowed control has any.
    virtual void NotifyChildren(void (TControl::*aChanged)()) { static_cast<void>(aChanged); }

private:
    friend class TWinControl;
    void FontChanged();

    TWinControl* FParent = nullptr;
    int FLeft = 0;
    int FTop = 0;
    int FWidth = 0;
    int FHeight = 0;
    TAlign FAlign = alNone;
    bool FAlignWithMargins = false;
    TMargins FMargins;
    bool FAutoSize = false;
    std::string FCaption;
    std::string FHint;
    bool FVisible = true;
    bool FEnabled = true;
    bool FShowHint = false;
    bool FParentShowHint = true;
    TCursor FCursor = crDefault;
    TFont FFont;
    bool FParentFont = true;
    bool FAdoptingFont = false;
    TColor FColor = clWindow;
    bool FParentColor = false;
};

// The form a control sits on, following parents up; none for a control outside any form.
TCustomForm* GetParentForm(TControl* aControl);

} // namespace vcl

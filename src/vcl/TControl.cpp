#include "vcl/TControl.h"

#include "rtl/Exception.h"
#include "vcl/TCustomForm.h"
#include "vcl/TWinControl.h"

namespace vcl {

TControl::TControl(TComponent* aOwner) : TComponent(aOwner)
{
    FFont.OnChange = [this] { FontChanged(); };
    FMargins.OnChange = [this] { Changed("Margins"); };
}

TControl::~TControl()
{
    if (FParent != nullptr)
        FParent->RemoveControl(this);
}

void TControl::SetParent(TWinControl* aParent)
{
    if (aParent == FParent)
        return;
    if (aParent != nullptr) {
        const auto* self = dynamic_cast<const TWinControl*>(this);
        if (self != nullptr && self->ContainsControl(aParent))
            throw rtl::Exception("A control cannot have itself or its child as parent");
    }
    if (FParent != nullptr)
        FParent->RemoveControl(this);
    FParent = aParent;
    if (FParent != nullptr)
        FParent->InsertControl(this);
    Changed("Parent");
    ParentFontChanged();
    ParentColorChanged();
    ParentShowHintChanged();
}

void TControl::SetBounds(int aLeft, int aTop, int aWidth, int aHeight)
{
    if (aLeft == FLeft && aTop == FTop && aWidth == FWidth && aHeight == FHeight)
        return;
    FLeft = aLeft;
    FTop = aTop;
    FWidth = aWidth;
    FHeight = aHeight;
    Changed("Bounds");
}

void TControl::SetAlign(TAlign aValue)
{
    SetField(FAlign, aValue, "Align");
}

void TControl::SetAlignWithMargins(bool aValue)
{
    SetField(FAlignWithMargins, aValue, "AlignWithMargins");
}

void TControl::SetAutoSize(bool aValue)
{
    SetField(FAutoSize, aValue, "AutoSize");
}

void TControl::SetCaption(const std::string& aValue)
{
    SetField(FCaption, aValue, "Caption");
}

void TControl::SetHint(const std::string& aValue)
{
    SetField(FHint, aValue, "Hint");
}

void TControl::SetVisible(bool aValue)
{
    SetField(FVisible, aValue, "Visible");
}

void TControl::SetEnabled(bool aValue)
{
    SetField(FEnabled, aValue, "Enabled");
}

void TControl::SetCursor(TCursor aValue)
{
    SetField(FCursor, aValue, "Cursor");
}

void TControl::SetShowHint(bool aValue)
{
    if (aValue == FShowHint)
        return;
    FShowHint = aValue;
    if (FParentShowHint) {
        FParentShowHint = false;
        Changed("ParentShowHint");
    }
    Changed("ShowHint");
    NotifyChildren(&TControl::ParentShowHintChanged);
}

void TControl::SetParentShowHint(bool aValue)
{
    if (SetField(FParentShowHint, aValue, "ParentShowHint"))
        ParentShowHintChanged();
}

void TControl::ParentShowHintChanged()
{
    if (FParentShowHint && FParent != nullptr && SetField(FShowHint, FParent->ShowHint(), "ShowHint"))
        NotifyChildren(&TControl::ParentShowHintChanged);
}

void TControl::SetColor(TColor aValue)
{
    if (aValue == FColor)
        return;
    FColor = aValue;
    if (FParentColor) {
        FParentColor = false;
        Changed("ParentColor");
    }
    Changed("Color");
    NotifyChildren(&TControl::ParentColorChanged);
}

void TControl::SetParentColor(bool aValue)
{
    if (SetField(FParentColor, aValue, "ParentColor"))
        ParentColorChanged();
}

void TControl::ParentColorChanged()
{
    if (FParentColor && FParent != nullptr && SetField(FColor, FParent->Color(), "Color"))
        NotifyChildren(&TControl::ParentColorChanged);
}

void TControl::SetParentFont(bool aValue)
{
    if (SetField(FParentFont, aValue, "ParentFont"))
        ParentFontChanged();
}

void TControl::ParentFontChanged()
{
    if (!FParentFont || FParent == nullptr)
        return;
    TFlagGuard adopting(FAdoptingFont);
    FFont.Assign(FParent->Font());
}

void TControl::FontChanged()
{
    if (!FAdoptingFont && FParentFont) {
        FParentFont = false;
        Changed("ParentFont");
    }
    Changed("Font");
    NotifyChildren(&TControl::ParentFontChanged);
}

void TControl::Click()
{
    if (Enabled())
        RaiseEvent(OnClick, this);
}

void TControl::DblClick()
{
    RaiseEvent(OnDblClick, this);
}

void TControl::MouseDown(TMouseButton aButton, TShiftState aShift, int aX, int aY)
{
    RaiseEvent(OnMouseDown, this, aButton, aShift, aX, aY);
}

void TControl::MouseMove(TShiftState aShift, int aX, int aY)
{
    RaiseEvent(OnMouseMove, this, aShift, aX, aY);
}

void TControl::MouseUp(TMouseButton aButton, TShiftState aShift, int aX, int aY)
{
    RaiseEvent(OnMouseUp, this, aButton, aShift, aX, aY);
}

bool TControl::SetParentComponent(TComponent* aParent)
{
    auto* parent = dynamic_cast<TWinControl*>(aParent);
    if (parent == nullptr)
        return false;
    SetParent(parent);
    return true;
}

TCustomForm* GetParentForm(TControl* aControl)
{
    for (TControl* c = aControl; c != nullptr; c = c->Parent())
        if (auto* form = dynamic_cast<TCustomForm*>(c))
            return form;
    return nullptr;
}

} // namespace vcl

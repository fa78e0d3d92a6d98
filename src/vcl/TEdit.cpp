#include "vcl/TEdit.h"

namespace vcl {

TEdit::TEdit(TComponent* aOwner) : TWinControl(aOwner)
{
    SetBounds(0, 0, 121, 21);
    SetAutoSize(true);
    SetTabStop(true);
}

void TEdit::SetText(const std::string& aValue)
{
    if (SetField(FText, aValue, "Text"))
        RaiseEvent(OnChange, this);
}

void TEdit::SetReadOnly(bool aValue)
{
    SetField(FReadOnly, aValue, "ReadOnly");
}

} // namespace vcl

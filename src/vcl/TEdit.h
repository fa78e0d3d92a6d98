#pragma once
// A one-line text box. Every change of its text raises OnChange, also a change made in code,
// as the class library's edit does; setting the same text again raises nothing.
#include "vcl/TWinControl.h"

#include <string>

namespace vcl {

class TEdit : public TWinControl {
public:
    VCL_CLASS_NAME(TEdit)

    explicit TEdit(TComponent* aOwner);

    const std::string& Text() const { return FText; }
    void SetText(const std::string& aValue);
    void Clear() { SetText({}); }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool aValue);

    TNotifyEvent OnChange;

private:
    std::string FText;
    bool FReadOnly = false;
};

} // namespace vcl

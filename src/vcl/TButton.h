#pragma once
// A push button. A click runs OnClick and then, when the button has a modal result, makes it the
// result of its form, which ends the form's modal showing. The cancel button answers Esc and
// the default button Enter (TCustomForm::DialogKey).
#include "vcl/TWinControl.h"

namespace vcl {

class TButton : public TWinControl {
public:
    VCL_CLASS_NAME(TButton)

    explicit TButton(TComponent* aOwner);

    bool Cancel() const { return FCancel; }
    void SetCancel(bool aValue);
    bool Default() const { return FDefault; }
    void SetDefault(bool aValue);
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult aValue);

    void Click() override;

private:
    bool FCancel = false;
    bool FDefault = false;
    TModalResult FModalResult = mrNone;
};

} // namespace vcl

#pragma once
// A form: a top-level window whose showing, modality and focus the host provides. Forms are
// made through CreateForm (FormClass.h), which runs AfterConstruction, and with it OnCreate,
// once construction is complete. Every form is known to Application while it exists.
#include "vcl/Events.h"
#include "vcl/TWinControl.h"

#include <cstdint>
#include <vector>

namespace vcl {

enum TPosition : std::uint8_t {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter,
};

enum TFormBorderStyle : std::uint8_t { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };

class TCustomForm : public TWinControl {
public:
    VCL_CLASS_NAME(TCustomForm)

    explicit TCustomForm(TComponent* aOwner);
    ~TCustomForm() override;

    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition aValue);
    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle aValue);
    // Design settings a description carries; the model keeps them for the host.
    int PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int aValue);
    int TextHeight() const { return FTextHeight; }
    void SetTextHeight(int aValue);
    bool OldCreateOrder() const { return FOldCreateOrder; }
    void SetOldCreateOrder(bool aValue);
    // The window icon as the bytes of an icon file; empty for the host's default icon.
    const std::vector<std::uint8_t>& IconData() const { return FIconData; }
    void SetIconData(const std::vector<std::uint8_t>& aData);

    // Showing asks the host and raises OnShow; hiding asks the host and raises OnHide. While
    // the form is being loaded only the value is kept; Loaded shows it.
    void SetVisible(bool aValue) override;
    // Shows the form, or brings it to the front when it is shown already.
    void Show();
    // Shows the form and has the host run it until it has a modal result, then hides it and
    // returns the result (mrCancel when it was closed without one). Raises rtl::Exception for a
    // form that is shown already.
    TModalResult ShowModal();
    bool Modal() const { return FModal; }
    // Hides the form; a modal form instead gets mrCancel when it has no result yet, which ends
    // its modal showing.
    void Close();
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult aValue);

    // Completes construction: raises OnCreate. An error in the handler is reported through
    // Application, as the class library reports errors of event handlers, and the form stays.
    void AfterConstruction();
    // From the host: the form became active, or lost activation.
    void Activate();
    void Deactivate();
    // From the host: a dialog key. Esc clicks the cancel button, Enter the default button (a
    // shown and enabled TButton anywhere on the form); returns whether a button took the key.
    bool DialogKey(std::uint16_t aKey);

    void Loaded() override;

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;

private:
    TPosition FPosition = poDesigned;
    TFormBorderStyle FBorderStyle = bsSizeable;
    int FPixelsPerInch = 96;
    int FTextHeight = 13;
    bool FOldCreateOrder = false;
    std::vector<std::uint8_t> FIconData;
    bool FModal = false;
    TModalResult FModalResult = mrNone;
};

} // namespace vcl

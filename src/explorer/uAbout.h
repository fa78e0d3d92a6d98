#pragma once
// The About dialog: the product's name and version, a credit line and two links, the contact
// address and the web address, which the shell opens. One dialog object serves every caller: it
// is created on first use into frmAbout, shown modally each time, and freed when the package
// shuts down.
#include "vcl/TForm.h"
#include "vcl/TFormBinding.h"

#include <memory>

namespace vcl {
class TButton;
class TLabel;
class TObject;
} // namespace vcl

namespace uAbout {

class TfrmAbout : public vcl::TForm {
public:
    VCL_CLASS_NAME(TfrmAbout)

    explicit TfrmAbout(vcl::TComponent* aOwner);

    static const vcl::TFormBindingBase& Binding();

    vcl::TLabel* Label1 = nullptr;
    vcl::TLabel* Label2 = nullptr;
    vcl::TLabel* Label3 = nullptr;
    vcl::TLabel* lbMail = nullptr;
    vcl::TLabel* lbUrl = nullptr;
    vcl::TButton* Button1 = nullptr;

    // Closes the dialog: its modal showing returns.
    void Button1Click(vcl::TObject* Sender);
    // Ask the shell to open "mailto:" and the address, and the web address, exactly as shown.
    // A link the shell cannot open says nothing.
    void lbMailClick(vcl::TObject* Sender);
    void lbUrlClick(vcl::TObject* Sender);
};

// The one dialog, or none before its first use.
extern std::unique_ptr<TfrmAbout> frmAbout;

// Creates the dialog into frmAbout when there is none, then shows it modally.
void ShowAbout();
// Frees the dialog, if there is one (the package's shut-down).
void FreeAbout();

} // namespace uAbout

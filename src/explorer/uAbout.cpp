#include "explorer/uAbout.h"

#include "explorer/uStartProgram.h"
#include "package/PackageResources.h"
#include "resources/uAboutStrings.h"
#include "vcl/FormClass.h"
#include "vcl/FormLoader.h"
#include "vcl/TButton.h"
#include "vcl/TLabel.h"

#include <string>

namespace uAbout {

std::unique_ptr<TfrmAbout> frmAbout;

namespace {

// A link nothing can open (no mail program, no browser) is said, as every failed start is.
void OpenWithShell(const std::string& aFile)
{
    uStartProgram::ShellOpenOrRaise(_sOpenVerb, aFile);
}

} // namespace

TfrmAbout::TfrmAbout(vcl::TComponent* aOwner) : vcl::TForm(aOwner)
{
    vcl::LoadForm(*this, PackageResources());
    Label3->SetCaption(_sCredit);
    lbMail->SetCaption(_sMail);
    lbUrl->SetCaption(_sUrl);
}

const vcl::TFormBindingBase& TfrmAbout::Binding()
{
    using T = TfrmAbout;
    static const vcl::TFormBinding<T> binding{
        "TfrmAbout",
        "TForm",
        {
            {"Button1Click", &T::Button1Click},
            {"lbMailClick", &T::lbMailClick},
            {"lbUrlClick", &T::lbUrlClick},
        },
        {
            {"Label1", &T::Label1},
            {"Label2", &T::Label2},
            {"Label3", &T::Label3},
            {"lbMail", &T::lbMail},
            {"lbUrl", &T::lbUrl},
            {"Button1", &T::Button1},
        }};
    return binding;
}

void TfrmAbout::Button1Click(vcl::TObject*)
{
    Close();
}

void TfrmAbout::lbMailClick(vcl::TObject*)
{
    OpenWithShell(_sMailScheme + lbMail->Caption());
}

void TfrmAbout::lbUrlClick(vcl::TObject*)
{
    OpenWithShell(lbUrl->Caption());
}

void ShowAbout()
{
    if (!frmAbout)
        frmAbout = vcl::CreateForm<TfrmAbout>();
    frmAbout->ShowModal();
}

void FreeAbout()
{
    frmAbout.reset();
}

} // namespace uAbout

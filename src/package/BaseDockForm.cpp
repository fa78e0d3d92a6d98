#include "package/BaseDockForm.h"

#include "host/BorlandIDEServices.h"
#include "host/INTADesktopServices.h"
#include "package/PackageResources.h"
#include "vcl/FormLoader.h"

namespace BaseDockForm {

TBaseDockableForm::TBaseDockableForm(vcl::TComponent* aOwner) : host::TDockableForm(aOwner)
{
    vcl::LoadFormDescription(*this, Binding(), PackageResources());
    SetAutoSave(true);
    SetSaveStateNecessary(true);
}

TBaseDockableForm::~TBaseDockableForm()
{
    SetSaveStateNecessary(true);
}

void TBaseDockableForm::Loaded()
{
    host::TDockableForm::Loaded();
    SetDeskSection(Name());
}

const vcl::TFormBindingBase& TBaseDockableForm::Binding()
{
    static const vcl::TFormBinding<TBaseDockableForm> binding{"TBaseDockableForm", "TForm", {}};
    return binding;
}

void RegisterDockableForm(const TBaseDockableFormClass& aFormClass, void* aFormVarAddress, const std::string& aFormName)
{
    host::ComPtr<host::INTADesktopFieldAddresses> addresses;
    if (host::GetService(addresses))
        addresses->RegisterFieldAddress(aFormName, aFormVarAddress);
    host::RegisterDesktopFormClass(aFormClass, aFormName, aFormName);
}

void ShowDockableForm(TBaseDockableForm* aForm)
{
    if (!aForm)
        return;
    if (aForm->GetFloating()) {
        aForm->Show();
    } else {
        aForm->ForceShow();
        host::FocusWindow(*aForm);
    }
}

void WithdrawDockableForm(void* aFormVarAddress, TBaseDockableForm& aForm)
{
    aForm.Hide();
    host::ComPtr<host::INTADesktopFieldAddresses> addresses;
    if (host::GetService(addresses))
        addresses->UnregisterFieldAddress(aFormVarAddress);
}

} // namespace BaseDockForm

#pragma once
// The base of the package's dockable windows, and the four procedures that manage such a window
// held in one variable: create and register it with the IDE desktop, show it, and withdraw and
// free it.
#include "host/TDockableForm.h"
#include "vcl/FormClass.h"
#include "vcl/TFormBinding.h"

#include <memory>
#include <string>

namespace BaseDockForm {

class TBaseDockableForm : public host::TDockableForm {
public:
    VCL_CLASS_NAME(TBaseDockableForm)

    // Applies the base description, then asks that the desktop save the form's state under
    // its desk section. A derived form applies its own description after this one.
    explicit TBaseDockableForm(vcl::TComponent* aOwner);
    ~TBaseDockableForm() override;

    // The desk section is the form's component name, which each applied description may set.
    void Loaded() override;

    static const vcl::TFormBindingBase& Binding();
};

using TBaseDockableFormClass = vcl::TFormClassOf<TBaseDockableForm>;

// Tells the desktop where the form variable lives (when the host offers that) and registers
// the class under aFormName. Registering again is harmless.
void RegisterDockableForm(const TBaseDockableFormClass& aFormClass, void* aFormVarAddress, const std::string& aFormName);

// Makes a form of aFormClass with no owner into aFormVar and registers it under its name.
// Callers create only when the variable is empty.
template <class T>
void CreateDockableForm(std::unique_ptr<T>& aFormVar, const TBaseDockableFormClass& aFormClass)
{
    std::unique_ptr<TBaseDockableForm> form = aFormClass.Create();
    auto* typed = dynamic_cast<T*>(form.get());
    KAVRIN_ASSERT(typed != nullptr, return);
    form.release();
    aFormVar.reset(typed);
    RegisterDockableForm(aFormClass, &aFormVar, aFormVar->Name());
}

// Floating: shown as an ordinary window. Docked: shown in its dock site and focused.
void ShowDockableForm(TBaseDockableForm* aForm);

// Before a form is freed: hides it while it is still whole (so the host sees the dockable form
// go, not a half-destroyed one) and withdraws the variable's address while the variable still
// holds it.
void WithdrawDockableForm(void* aFormVarAddress, TBaseDockableForm& aForm);

// Withdraws the variable's address from the desktop, frees the form, empties the variable.
template <class T>
void FreeDockableForm(std::unique_ptr<T>& aFormVar)
{
    if (!aFormVar)
        return;
    WithdrawDockableForm(&aFormVar, *aFormVar);
    aFormVar.reset();
}

} // namespace BaseDockForm

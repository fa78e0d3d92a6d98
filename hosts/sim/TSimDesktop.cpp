#include "TSimDesktop.h"

#include <algorithm>

namespace sim {

TSimDesktop::TSimDesktop() : FDockSite(std::make_unique<vcl::TWinControl>(nullptr))
{
    FDockSite->SetName("DockSite");
}

TSimDesktop::~TSimDesktop()
{
    // Docked forms belong to the package: let them go rather than destroy them with the site.
    while (FDockSite->ControlCount() > 0)
        FDockSite->Controls(0)->SetParent(nullptr);
}

void TSimDesktop::RegisterDesktopFormClass(const host::TDockableFormClass& aClass, const std::string& aName,
                                           const std::string& aSectionName)
{
    auto same = [&](const TDesktopClass& c) { return c.Name == aName; };
    std::erase_if(FClasses, same);
    FClasses.push_back({std::string(aClass.ClassName()), aName, aSectionName});
}

void TSimDesktop::RegisterFieldAddress(const std::string& aName, void* aAddress)
{
    UnregisterFieldAddress(aAddress);
    FFieldAddresses.push_back({aName, aAddress});
}

void TSimDesktop::UnregisterFieldAddress(void* aAddress)
{
    if (OnUnregisterFieldAddress)
        OnUnregisterFieldAddress(aAddress);
    std::erase_if(FFieldAddresses, [&](const TFieldAddress& f) { return f.Address == aAddress; });
}

void TSimDesktop::FocusWindow(vcl::TWinControl& aWindow)
{
    Calls.push_back("FocusWindow " + aWindow.Name());
}

void TSimDesktop::ForceShow(host::TDockableForm& aForm)
{
    Calls.push_back("ForceShow " + aForm.Name());
    aForm.Show();
}

bool TSimDesktop::IsFloating(host::TDockableForm& aForm) const
{
    return aForm.Parent() != FDockSite.get();
}

void TSimDesktop::Dock(host::TDockableForm& aForm)
{
    aForm.SetParent(FDockSite.get());
}

void TSimDesktop::Float(host::TDockableForm& aForm)
{
    aForm.SetParent(nullptr);
}

} // namespace sim

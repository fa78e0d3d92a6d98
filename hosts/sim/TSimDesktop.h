#pragma once
// The in-memory IDE's desktop: records form-class registrations, field addresses and focus
// requests, and docks forms into a dock site of its own (a docked form has a parent control).
#include "host/TDockableForm.h"
#include "vcl/TWinControl.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sim {

struct TDesktopClass {
    std::string ClassName;
    std::string Name;
    std::string SectionName;
};

struct TFieldAddress {
    std::string Name;
    void* Address = nullptr;
};

class TSimDesktop {
public:
    TSimDesktop();
    ~TSimDesktop();

    void RegisterDesktopFormClass(const host::TDockableFormClass& aClass, const std::string& aName,
                                  const std::string& aSectionName);
    void RegisterFieldAddress(const std::string& aName, void* aAddress);
    void UnregisterFieldAddress(void* aAddress);
    void FocusWindow(vcl::TWinControl& aWindow);
    void ForceShow(host::TDockableForm& aForm);
    bool IsFloating(host::TDockableForm& aForm) const;

    // The tests' side: dock a form into the dock site (it gets a parent control), or float it.
    void Dock(host::TDockableForm& aForm);
    void Float(host::TDockableForm& aForm);
    // Whether the host offers the field-address hooks (on by default).
    bool OffersFieldAddresses = true;
    // Called as an address is withdrawn, for tests that look at the variable then.
    std::function<void(void* aAddress)> OnUnregisterFieldAddress;

    const std::vector<TDesktopClass>& Classes() const { return FClasses; }
    // The addresses registered now, in order of registration.
    const std::vector<TFieldAddress>& FieldAddresses() const { return FFieldAddresses; }
    // Every FocusWindow and ForceShow call, by the window's name, in order.
    std::vector<std::string> Calls;

private:
    std::unique_ptr<vcl::TWinControl> FDockSite;
    std::vector<TDesktopClass> FClasses;
    std::vector<TFieldAddress> FFieldAddresses;
};

} // namespace sim

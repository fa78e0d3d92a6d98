#pragma once
// The IDE desktop: which dockable form classes it can re-create by name, where each form is
// docked, and focus. Field-address registration is a separate, optional service: a host that
// does not offer it simply does not answer its lookup.
#include "host/IInterface.h"
#include "host/TDockableForm.h"
#include "vcl/FormClass.h"

#include <string>

namespace vcl {
class TWinControl;
}

namespace host {

class INTADesktopServices : public IInterface {
public:
    using Base = IInterface;
    static constexpr GUID IID = MakeGUID("{4C7E2A1D-6B0F-4E39-A2C5-9E1D3B7F0A64}");

    // Registering a class and name already registered replaces the entry; it is harmless. The
    // class refers to code in the package module: a host copies what it keeps (the names) and
    // must not call it once the package is shut down.
    virtual void RegisterDesktopFormClass(const TDockableFormClass& aClass, const std::string& aName,
                                          const std::string& aSectionName) = 0;
    virtual void FocusWindow(vcl::TWinControl& aWindow) = 0;
    virtual void ForceShow(TDockableForm& aForm) = 0;
    virtual bool IsFloating(TDockableForm& aForm) = 0;

protected:
    ~INTADesktopServices() = default;
};

// Tells the desktop where the variable holding a form lives, so that a desktop load can put a
// re-created form there; the address is withdrawn before the variable is emptied.
class INTADesktopFieldAddresses : public IInterface {
public:
    using Base = IInterface;
    static constexpr GUID IID = MakeGUID("{9A3F6D20-1C84-4B7E-8F52-D06E4A1B3C97}");

    virtual void RegisterFieldAddress(const std::string& aName, void* aAddress) = 0;
    virtual void UnregisterFieldAddress(void* aAddress) = 0;

protected:
    ~INTADesktopFieldAddresses() = default;
};

// The free functions the package calls; each does nothing when the host has no desktop.
void RegisterDesktopFormClass(const TDockableFormClass& aClass, const std::string& aName, const std::string& aSectionName);
void FocusWindow(vcl::TWinControl& aWindow);

} // namespace host

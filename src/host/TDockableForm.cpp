#include "host/TDockableForm.h"

#include "host/BorlandIDEServices.h"
#include "host/INTADesktopServices.h"

namespace host {

void TDockableForm::ForceShow()
{
    ComPtr<INTADesktopServices> desktop;
    if (GetService(desktop))
        desktop->ForceShow(*this);
    else
        Show();
}

bool TDockableForm::GetFloating()
{
    ComPtr<INTADesktopServices> desktop;
    return !GetService(desktop) || desktop->IsFloating(*this);
}

void RegisterDesktopFormClass(const TDockableFormClass& aClass, const std::string& aName, const std::string& aSectionName)
{
    ComPtr<INTADesktopServices> desktop;
    if (GetService(desktop))
        desktop->RegisterDesktopFormClass(aClass, aName, aSectionName);
}

void FocusWindow(vcl::TWinControl& aWindow)
{
    ComPtr<INTADesktopServices> desktop;
    if (GetService(desktop))
        desktop->FocusWindow(aWindow);
}

} // namespace host

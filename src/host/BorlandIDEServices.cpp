#include "host/BorlandIDEServices.h"

#include "host/IOTAServices.h"
#include "rtl/Exception.h"

#include <utility>

namespace host {

namespace {
ComPtr<IInterface>& Services()
{
    static ComPtr<IInterface> services;
    return services;
}
} // namespace

ComPtr<IInterface> BorlandIDEServices()
{
    return Services();
}

void SetBorlandIDEServices(ComPtr<IInterface> aServices)
{
    Services() = std::move(aServices);
}

void RegisterPackageWizard(IOTAWizard* aWizard)
{
    ComPtr<IOTAWizardServices> wizards;
    if (!GetService(wizards))
        throw rtl::Exception("The IDE has no wizard services.");
    wizards->AddWizard(aWizard);
}

ComPtr<IOTAProject> GetActiveProject()
{
    ComPtr<IOTAModuleServices> modules;
    if (!GetService(modules))
        return nullptr;
    return modules->GetActiveProject();
}

} // namespace host

#pragma once
// The one global through which the package looks up the IDE's services by identity. The host
// sets it before the package starts and clears it after the package has shut down. A service
// that is not ready yet answers the lookup with failure.
#include "host/ComPtr.h"
#include "host/IOTAModule.h"
#include "host/IOTAWizard.h"

namespace host {

ComPtr<IInterface> BorlandIDEServices();
void SetBorlandIDEServices(ComPtr<IInterface> aServices);

// Looks up service I; false (and aService empty) when there is no IDE or it does not answer.
template <class I>
bool GetService(ComPtr<I>& aService)
{
    return Supports(BorlandIDEServices(), aService);
}

// Where the IDE keeps the wizards of packages.
class IOTAWizardServices : public IInterface {
public:
    using Base = IInterface;
    static constexpr GUID IID = MakeGUID("{B2E7A5B9-8A3E-4C29-9D7B-D9A43F1D6F5E}");

    virtual int AddWizard(IOTAWizard* aWizard) = 0;
    virtual void RemoveWizard(int aIndex) = 0;

protected:
    ~IOTAWizardServices() = default;
};

// Hands the wizard to the IDE, which then holds its only lasting reference. Throws
// rtl::Exception when the IDE has no wizard services.
void RegisterPackageWizard(IOTAWizard* aWizard);

// The IDE's active project, or none.
ComPtr<IOTAProject> GetActiveProject();

} // namespace host

#include "TPackageModule.h"

#include "PackageLoading.h"
#include "package/PackageEntryPoints.h"
#include "rtl/Exception.h"

namespace sim {

TPackageModule::~TPackageModule()
{
    if (FHandle)
        CloseModule(FHandle);
}

bool TPackageModule::Step(const char* aName)
{
    auto step = reinterpret_cast<TKavrinPackageStep>(ModuleSymbol(FHandle, aName));
    if (!step)
        throw rtl::Exception(FPath + " has no entry point " + aName);
    return step();
}

void TPackageModule::Load()
{
    if (FHandle)
        throw rtl::Exception("the package is loaded already");
    std::string reason;
    FHandle = OpenModule(FPath, reason);
    if (!FHandle)
        throw rtl::Exception("cannot load " + FPath + ": " + reason);
    if (!Step(KAVRIN_PACKAGE_INITIALIZE))
        throw rtl::Exception("the package's start-up failed");
    if (!Step(KAVRIN_PACKAGE_REGISTER))
        throw rtl::Exception("the package's registration failed");
}

void TPackageModule::Unload(TSimIDE& aIde)
{
    if (!FHandle)
        throw rtl::Exception("the package is not loaded");
    aIde.ReleaseWizards();
    const bool finalized = Step(KAVRIN_PACKAGE_FINALIZE);
    CloseModule(FHandle);
    FHandle = nullptr;
    if (!finalized)
        throw rtl::Exception("the package's shut-down failed");
}

} // namespace sim

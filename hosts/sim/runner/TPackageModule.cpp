#include "TPackageModule.h"

#include "package/PackageEntryPoints.h"
#include "rtl/Exception.h"

#include <dlfcn.h>

namespace sim {

TPackageModule::~TPackageModule()
{
    if (FHandle)
        ::dlclose(FHandle);
}

bool TPackageModule::Step(const char* aName)
{
    auto step = reinterpret_cast<TKavrinPackageStep>(::dlsym(FHandle, aName));
    if (!step)
        throw rtl::Exception(FPath + " has no entry point " + aName);
    return step();
}

void TPackageModule::Load()
{
    if (FHandle)
        throw rtl::Exception("the package is loaded already");
    FHandle = ::dlopen(FPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!FHandle) {
        const char* reason = ::dlerror();
        throw rtl::Exception("cannot load " + FPath + ": " + (reason ? reason : "unknown reason"));
    }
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
    ::dlclose(FHandle);
    FHandle = nullptr;
    if (!finalized)
        throw rtl::Exception("the package's shut-down failed");
}

} // namespace sim

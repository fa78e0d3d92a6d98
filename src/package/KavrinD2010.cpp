// The package module: its description and the entry points by which a host starts it,
// registers it and shuts it down. Start-up runs the units' steps in the package's order, shut-
// down in reverse. Nothing runs when the module is merely loaded.
#include "expert/uExplorerExpert.h"
#include "explorer/uExplorer.h"
#include "notifier/uNotifier.h"
#include "package/PackageEntryPoints.h"
#include "resources/PackageStrings.h"
#include "shellctrls/ShellClasses.h"
#include "vcl/TApplication.h"
#include "vcl/TClassRegistry.h"

// Only the entry points leave the module; on Windows, marking them also keeps the linker from
// exporting everything else.
#ifdef _WIN32
#define KAVRIN_EXPORT extern "C" __declspec(dllexport)
#else
#define KAVRIN_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {

// Runs a step, reporting an error that leaves it as the host reports errors of handlers.
template <class F>
bool Guarded(F aStep)
{
    return vcl::Application().DeliverEvent(aStep);
}

} // namespace

KAVRIN_EXPORT const char* KavrinD2010_Description()
{
    return KavrinD2010::PackageDescription;
}

KAVRIN_EXPORT bool KavrinD2010_Initialize()
{
    return Guarded([] {
        shellctrls::RegisterShellClasses(vcl::ClassRegistry());
        uExplorerExpert::Initialize();
        uExplorer::Initialize();
        uNotifier::Initialize();
    });
}

KAVRIN_EXPORT bool KavrinD2010_Register()
{
    return Guarded([] { uExplorerExpert::Register(); });
}

KAVRIN_EXPORT bool KavrinD2010_Finalize()
{
    // Every step runs even when one before it failed: whatever stays registered would refer to
    // code that the host is about to unload.
    bool done = Guarded([] { uNotifier::Finalize(); });
    done = Guarded([] { uExplorer::Finalize(); }) && done;
    done = Guarded([] { uExplorerExpert::Finalize(); }) && done;
    done = Guarded([] { shellctrls::UnregisterShellClasses(vcl::ClassRegistry()); }) && done;
    return done;
}

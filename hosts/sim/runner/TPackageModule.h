#pragma once
// A package module loaded as a host loads it (PackageLoading.h), then the entry points in their
// order; Unload releases the IDE's wizards, runs shut-down and closes the module.
#include "TSimIDE.h"

#include <string>

namespace sim {

class TPackageModule {
public:
    explicit TPackageModule(std::string aPath) : FPath(std::move(aPath)) {}
    ~TPackageModule();
    TPackageModule(const TPackageModule&) = delete;
    TPackageModule& operator=(const TPackageModule&) = delete;

    // Loads the module and runs start-up and Register; raises rtl::Exception with the reason
    // when the module cannot be loaded or a step fails.
    void Load();
    void Unload(TSimIDE& aIde);
    bool Loaded() const { return FHandle != nullptr; }
    const std::string& Path() const { return FPath; }

private:
    bool Step(const char* aName);

    std::string FPath;
    void* FHandle = nullptr;
};

} // namespace sim

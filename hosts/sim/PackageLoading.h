#pragma once
// Loading the package module at run time as the system does it: dlopen on Linux
// (posix/PackageLoading.cpp), LoadLibraryW on Windows (win32/PackageLoading.cpp).
#include <string>

namespace sim {

// The loaded module, or null with aError saying why.
void* OpenModule(const std::string& aPath, std::string& aError);
// An exported function of the module; null when it has none of that name.
void* ModuleSymbol(void* aModule, const char* aName);
void CloseModule(void* aModule);
// The full path of this program's own file; empty when it cannot be told.
std::string ThisProgramPath();

} // namespace sim

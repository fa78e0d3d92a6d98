#include "PackageLoading.h"

#include <dlfcn.h>

#include <filesystem>

namespace sim {

void* OpenModule(const std::string& aPath, std::string& aError)
{
    void* module = ::dlopen(aPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* reason = ::dlerror();
        aError = reason ? reason : "unknown reason";
    }
    return module;
}

void* ModuleSymbol(void* aModule, const char* aName)
{
    return ::dlsym(aModule, aName);
}

void CloseModule(void* aModule)
{
    ::dlclose(aModule);
}

std::string ThisProgramPath()
{
    std::error_code error;
    return std::filesystem::canonical("/proc/self/exe", error).string();
}

} // namespace sim

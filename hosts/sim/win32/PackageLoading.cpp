#include "PackageLoading.h"

#include "platform/win32/WideText.h"

#include "platform/win32/WinApi.h"

namespace sim {

void* OpenModule(const std::string& aPath, std::string& aError)
{
    HMODULE module = ::LoadLibraryW(win32::ToWide(aPath).c_str());
    if (!module)
        aError = win32::SystemErrorText(::GetLastError());
    return reinterpret_cast<void*>(module);
}

void* ModuleSymbol(void* aModule, const char* aName)
{
    return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(aModule), aName));
}

void CloseModule(void* aModule)
{
    ::FreeLibrary(static_cast<HMODULE>(aModule));
}

std::string ThisProgramPath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size())
            return win32::ToUtf8(std::wstring_view(path.data(), length));
        path.resize(path.size() * 2);
    }
}

} // namespace sim

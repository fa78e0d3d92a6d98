#include "TSimPlatform.h"

#include "platform/win32/TClipboard.h"
#include "platform/win32/TFileSystem.h"
#include "platform/win32/TFileWatcher.h"
#include "platform/win32/TOleSession.h"
#include "platform/win32/TShellNamespace.h"
#include "platform/win32/TSystemRegistry.h"
#include "platform/win32/WideText.h"
#include "rtl/Exception.h"

#include "platform/win32/WinApi.h"

#include <atomic>
#include <filesystem>

namespace sim {

namespace {
// The key under HKEY_CURRENT_USER that holds the sessions' stand-in root keys.
constexpr const char* SessionsKey = "Software\\Kavrin\\Sim";

std::string StandInKey(const std::string& aRoot)
{
    return std::string(SessionsKey) + "\\" + std::filesystem::path(aRoot).filename().string();
}
} // namespace

std::string MakeTemporaryFolder()
{
    static std::atomic<unsigned> counter{0};
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path folder =
            base / ("kavrin-sim-" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(++counter) + "-" +
                    std::to_string(::GetTickCount64() % 100000));
        std::error_code error;
        if (std::filesystem::create_directory(folder, error))
            return win32::ToUtf8(folder.wstring());
    }
    throw rtl::Exception("Cannot create a temporary folder under " + win32::ToUtf8(base.wstring()));
}

std::optional<std::string> ShellItemPath(const host::TItemIDList& aItem)
{
    return win32::TShellNamespace::PathOf(aItem);
}

std::vector<std::string> StartedProgramArguments(const std::string& aCommandLine)
{
    // A Windows program reads its own line; the C runtime's rules are those of CommandLineToArgvW.
    std::vector<std::string> arguments;
    int count = 0;
    if (wchar_t** split = ::CommandLineToArgvW(win32::ToWide(aCommandLine).c_str(), &count)) {
        for (int i = 0; i < count; ++i)
            arguments.push_back(win32::ToUtf8(split[i]));
        ::LocalFree(split);
    }
    return arguments;
}

struct TSimPlatform::TParts {
    win32::TOleSession Ole;
    std::string StandIn;
    win32::TSystemRegistry Registry;
    win32::TFileSystem Files;
    win32::TShellNamespace Namespace;
    win32::TClipboard Clipboard;
    win32::TFileWatcher Watcher;

    explicit TParts(const std::string& aRoot) : StandIn(StandInKey(aRoot)), Registry(StandIn) {}
    ~TParts()
    {
        // The session's stand-in roots go with it; the real roots were never touched.
        try {
            win32::TSystemRegistry().DeleteKey(host::TRegRootKey::HKEY_CURRENT_USER, StandIn);
        } catch (const std::exception&) {
            // Left behind under SessionsKey, where no session looks again.
        }
    }
};

TSimPlatform::TSimPlatform(const std::string& aRoot, const std::string& aHome)
{
    static_cast<void>(aHome); // the shell's own places serve on Windows
    FParts = std::make_unique<TParts>(aRoot);
    if (!FParts->Ole.Started())
        throw rtl::Exception("OLE cannot be started on this thread");
    // What an earlier session (or another program) left on the system's clipboard is not ours.
    FParts->Clipboard.Clear();
}

TSimPlatform::~TSimPlatform() = default;

host::IRegistry& TSimPlatform::Registry()
{
    return FParts->Registry;
}

host::IFileSystem& TSimPlatform::Files()
{
    return FParts->Files;
}

host::IShellNamespace& TSimPlatform::Namespace()
{
    return FParts->Namespace;
}

host::IFileWatcher* TSimPlatform::Watcher()
{
    return &FParts->Watcher;
}

host::IMemory* TSimPlatform::Memory()
{
    return nullptr;
}

vcl::IClipboard* TSimPlatform::Clipboard()
{
    return &FParts->Clipboard;
}

std::string TSimPlatform::HiveFile(bool) const
{
    return {};
}

std::string TSimPlatform::DesktopFolder() const
{
    wchar_t path[MAX_PATH] = {};
    if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, SHGFP_TYPE_CURRENT, path)))
        return {};
    return win32::ToUtf8(path);
}

bool TSimPlatform::RegistrySortsValues() const
{
    // Asked of the registry itself, once: two values written out of order, read back.
    static const bool sorts = [this] {
        host::IRegistry& registry = FParts->Registry;
        const std::string key = "Software\\Kavrin Sim Value Order";
        registry.ReplaceValues(host::TRegRootKey::HKEY_CURRENT_USER, key,
                               {{"b", host::TRegValue::String("")}, {"a", host::TRegValue::String("")}});
        const bool sorted = registry.GetValueNames(host::TRegRootKey::HKEY_CURRENT_USER, key).front() == "a";
        registry.DeleteKey(host::TRegRootKey::HKEY_CURRENT_USER, key);
        return sorted;
    }();
    return sorts;
}

} // namespace sim

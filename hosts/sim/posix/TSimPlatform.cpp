#include "TSimPlatform.h"

#include "platform/posix/CommandLine.h"
#include "platform/posix/ShellItemIDs.h"
#include "platform/posix/ShellPlaces.h"
#include "platform/posix/TFileSystem.h"
#include "platform/posix/TFileWatcher.h"
#include "platform/posix/TLargePages.h"
#include "platform/posix/TRegistryHives.h"
#include "platform/posix/TShellNamespace.h"
#include "rtl/Exception.h"

#include <cstdlib>
#include <filesystem>

namespace sim {

std::string MakeTemporaryFolder()
{
    const std::filesystem::path base = std::filesystem::temp_directory_path() / "kavrin-sim-XXXXXX";
    std::string pattern = base.string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data()))
        throw rtl::Exception("Cannot create a temporary folder under " + base.parent_path().string());
    return buffer.data();
}

std::optional<std::string> ShellItemPath(const host::TItemIDList& aItem)
{
    return posix::ShellPathOf(aItem);
}

std::vector<std::string> StartedProgramArguments(const std::string& aCommandLine)
{
    return posix::ProgramArguments(aCommandLine);
}

struct TSimPlatform::TParts {
    std::string Root;
    posix::TRegistryHives Registry;
    posix::TFileSystem Files;
    posix::TShellNamespace Namespace;
    posix::TFileWatcher Watcher;
};

namespace {
std::string HivePath(const std::string& aRoot, bool aLocalMachine)
{
    return (std::filesystem::path(aRoot) / "registry" /
            (aLocalMachine ? "HKEY_LOCAL_MACHINE.reg" : "HKEY_CURRENT_USER.reg"))
        .string();
}
} // namespace

TSimPlatform::TSimPlatform(const std::string& aRoot, const std::string& aHome)
{
    std::filesystem::create_directories(std::filesystem::path(aRoot) / "registry");
    FParts.reset(new TParts{aRoot,
                            posix::TRegistryHives(HivePath(aRoot, false), HivePath(aRoot, true)),
                            {},
                            posix::TShellNamespace(posix::ReadShellPlaces(aHome)),
                            posix::TFileWatcher()});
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
    return &posix::LargePages();
}

vcl::IClipboard* TSimPlatform::Clipboard()
{
    return nullptr;
}

std::string TSimPlatform::HiveFile(bool aLocalMachine) const
{
    return HivePath(FParts->Root, aLocalMachine);
}

std::string TSimPlatform::DesktopFolder() const
{
    return {};
}

bool TSimPlatform::RegistrySortsValues() const
{
    return false;
}

} // namespace sim

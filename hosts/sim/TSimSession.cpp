#include "TSimSession.h"

#include "TSimNativeServices.h"

#include "host/BorlandIDEServices.h"
#include "platform/posix/ShellPlaces.h"
#include "platform/posix/TFileSystem.h"
#include "platform/posix/TRegistryHives.h"
#include "platform/posix/TShellNamespace.h"
#include "rtl/Exception.h"
#include "vcl/TApplication.h"
#include "vcl/THeadlessHost.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace sim {

namespace {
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
} // namespace

TSimSession::TSimSession() : FRoot(MakeTemporaryFolder())
{
    namespace fs = std::filesystem;
    FFolder = (fs::path(FRoot) / "w").string();
    FHome = (fs::path(FRoot) / "home").string();
    fs::create_directories(FFolder);
    fs::create_directories(fs::path(FHome) / "Desktop");
    fs::create_directories(fs::path(FRoot) / "registry");

    FIde = host::ComPtr<TSimIDE>(new TSimIDE);
    FRegistry = std::make_unique<posix::TRegistryHives>(HiveFile(false), HiveFile(true));
    FFiles = std::make_unique<posix::TFileSystem>();
    FNamespace = std::make_unique<posix::TShellNamespace>(posix::ReadShellPlaces(FHome));

    host::TOSServices services;
    services.Registry = FRegistry.get();
    services.Launcher = &FLauncher;
    services.Shell = &FLauncher;
    services.Files = FFiles.get();
    services.Namespace = FNamespace.get();
    services.DragDrop = &FDragDrop;
    FPreviousOS = host::SetOS(services);
    FPreviousDialogs = vcl::Application().SetDialogs(&FDialogs);
    FPreviousModalHook = vcl::HeadlessHost().SetModalHook([this](vcl::TCustomForm& aForm) { FDialogs.RunModal(aForm); });
    host::SetBorlandIDEServices(host::ComPtr<host::IInterface>(static_cast<host::IOTAServices*>(FIde.Get())));
    // The IDE brings its own actions up to date whenever it is idle, as it does its menus'.
    vcl::Application().AddIdleActionList(&FIde->Native().ActionList());
}

TSimSession::~TSimSession()
{
    vcl::Application().RemoveIdleActionList(&FIde->Native().ActionList());
    host::SetBorlandIDEServices(nullptr);
    vcl::HeadlessHost().SetModalHook(std::move(FPreviousModalHook));
    vcl::Application().SetDialogs(FPreviousDialogs);
    host::SetOS(FPreviousOS);
    FIde.Reset();
    std::error_code ignored;
    std::filesystem::remove_all(FRoot, ignored);
}

std::string TSimSession::HiveFile(bool aLocalMachine) const
{
    return (std::filesystem::path(FRoot) / "registry" /
            (aLocalMachine ? "HKEY_LOCAL_MACHINE.reg" : "HKEY_CURRENT_USER.reg"))
        .string();
}

void TSimSession::Tick(std::uint64_t aMilliseconds)
{
    vcl::HeadlessHost().AdvanceTimers(aMilliseconds);
}

void TSimSession::Idle()
{
    vcl::Application().Idle();
}

} // namespace sim

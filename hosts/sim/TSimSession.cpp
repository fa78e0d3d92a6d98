#include "TSimSession.h"

#include "TSimNativeServices.h"

#include "host/BorlandIDEServices.h"
#include "host/IFileWatcher.h"
#include "host/IShellNamespace.h"
#include "rtl/Exception.h"
#include "rtl/Paths.h"
#include "rtl/Text.h"
#include "vcl/TApplication.h"
#include "vcl/THeadlessHost.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>

namespace sim {

std::string JoinPath(const std::string& aFolder, std::string_view aRelative)
{
    std::string path = rtl::IncludeTrailingPathDelimiter(aFolder);
    for (const char c : aRelative)
        path += c == '/' ? rtl::PathDelim() : c;
    return path;
}

TSimSession::TSimSession() : FRoot(MakeTemporaryFolder())
{
    namespace fs = std::filesystem;
    FFolder = (fs::path(FRoot) / "w").string();
    FHome = (fs::path(FRoot) / "home").string();
    fs::create_directories(FFolder);
    fs::create_directories(fs::path(FHome) / "Desktop");

    FIde = host::ComPtr<TSimIDE>(new TSimIDE);
    FPlatform = std::make_unique<TSimPlatform>(FRoot, FHome);

    host::TOSServices services;
    services.Registry = &FPlatform->Registry();
    services.Launcher = &FLauncher;
    services.Shell = &FLauncher;
    services.Files = &FPlatform->Files();
    services.Namespace = &FPlatform->Namespace();
    services.DragDrop = &FDragDrop;
    services.Watcher = FPlatform->Watcher();
    services.Memory = FPlatform->Memory();
    FPreviousOS = host::SetOS(services);
    FPreviousDialogs = vcl::Application().SetDialogs(&FDialogs);
    // A clipboard of the session's own where the system's is not used, so that one scenario
    // never reads what an earlier one copied.
    vcl::IClipboard* clipboard = FPlatform->Clipboard();
    FPreviousClipboard = vcl::Application().SetClipboard(clipboard ? clipboard : &FMemoryClipboard);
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
    vcl::Application().SetClipboard(FPreviousClipboard);
    host::SetOS(FPreviousOS);
    FIde.Reset();
    FPlatform.reset();
    std::error_code ignored;
    std::filesystem::remove_all(FRoot, ignored);
}

std::string TSimSession::HiveFile(bool aLocalMachine) const
{
    return FPlatform->HiveFile(aLocalMachine);
}

std::string TSimSession::DesktopFolder() const
{
    const std::string shells = FPlatform->DesktopFolder();
    return shells.empty() ? JoinPath(FHome, "Desktop") : shells;
}

std::vector<std::string> TSimSession::ListedOrder(std::vector<std::string> aWritten) const
{
    if (FPlatform->RegistrySortsValues())
        std::stable_sort(aWritten.begin(), aWritten.end(),
                         [](const std::string& a, const std::string& b) { return rtl::AnsiCompareText(a, b) < 0; });
    return aWritten;
}

void TSimSession::Tick(std::uint64_t aMilliseconds)
{
    vcl::HeadlessHost().AdvanceTimers(aMilliseconds);
}

void TSimSession::Idle()
{
    // What the file system reported meanwhile reaches the watching trees here, on the IDE's loop.
    if (host::IFileWatcher* watcher = FPlatform->Watcher())
        watcher->Deliver();
    // So do the version-control statuses read since.
    FPlatform->Namespace().DeliverItemStatus();
    vcl::Application().Idle();
}

} // namespace sim

#pragma once
// One run of the in-memory IDE: a fresh temporary folder (the scenario's $W), a fresh registry
// (hive files on Linux, stand-in root keys on Windows), the system's real file system and shell
// namespace (TSimPlatform), recorded program starts, dialogs answered from a queue, simulated
// drags, timers moved by hand, and the IDE itself as BorlandIDEServices. Everything it installs
// is put back when it ends.
#include "TSimDialogs.h"
#include "TSimDragDrop.h"
#include "TSimIDE.h"
#include "TSimLauncher.h"
#include "TSimPlatform.h"
#include "host/TOSServices.h"
#include "vcl/THeadlessHost.h"

#include <cstdint>
#include <memory>
#include <string>

namespace host {
class IRegistry;
}

namespace vcl {
class IClipboard;
class IDialogService;
class IApplicationHost;
} // namespace vcl

namespace sim {

class TSimSession {
public:
    TSimSession();
    ~TSimSession();
    TSimSession(const TSimSession&) = delete;
    TSimSession& operator=(const TSimSession&) = delete;

    // The folder the run works in; removed with the session.
    const std::string& Folder() const { return FFolder; }
    // The home folder the shell namespace shows on the desktop (holding Desktop/) on Linux.
    const std::string& Home() const { return FHome; }
    // The hive file of a root on Linux; empty on Windows, whose registry is no file of ours.
    std::string HiveFile(bool aLocalMachine) const;

    TSimIDE& Ide() { return *FIde; }
    host::IRegistry& Registry() { return FPlatform->Registry(); }
    TSimDialogs& Dialogs() { return FDialogs; }
    TSimLauncher& Launcher() { return FLauncher; }
    TSimDragDrop& DragDrop() { return FDragDrop; }

    // Moves the timers on, and runs the idle step as the IDE does when it has nothing to do.
    void Tick(std::uint64_t aMilliseconds);
    void Idle();

private:
    std::string FRoot;
    std::string FFolder;
    std::string FHome;
    host::ComPtr<TSimIDE> FIde;
    std::unique_ptr<TSimPlatform> FPlatform;
    TSimLauncher FLauncher;
    TSimDialogs FDialogs;
    TSimDragDrop FDragDrop;
    host::TOSServices FPreviousOS;
    vcl::IDialogService* FPreviousDialogs = nullptr;
    vcl::IClipboard* FPreviousClipboard = nullptr;
    vcl::THeadlessHost::TModalHook FPreviousModalHook;
};

} // namespace sim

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
#include "vcl/Clipboard.h"
#include "vcl/THeadlessHost.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace host {
class IRegistry;
}

namespace vcl {
class IClipboard;
class IDialogService;
class IApplicationHost;
} // namespace vcl

namespace sim {

// aFolder and aRelative joined by the system's path delimiter, each '/' of aRelative written as
// that delimiter: ("C:\w", "src/a.pas") gives "C:\w\src\a.pas"; an empty aRelative gives the
// folder with a final delimiter.
std::string JoinPath(const std::string& aFolder, std::string_view aRelative);

class TSimSession {
public:
    TSimSession();
    ~TSimSession();
    TSimSession(const TSimSession&) = delete;
    TSimSession& operator=(const TSimSession&) = delete;

    // The folder the run works in; removed with the session.
    const std::string& Folder() const { return FFolder; }
    // A path in that folder (JoinPath): Path("src/a.pas").
    std::string Path(std::string_view aRelative) const { return JoinPath(FFolder, aRelative); }
    // The folder whose entries the shell namespace's desktop shows: Home()'s Desktop on Linux; on
    // Windows the shell's own desktop folder, from which a test removes again what it puts there.
    std::string DesktopFolder() const;
    // The names of values written to one key in aWritten's order, in the order the registry lists
    // them: as written (Linux, Windows), or by name without regard to case where the registry
    // keeps them sorted (Wine).
    std::vector<std::string> ListedOrder(std::vector<std::string> aWritten) const;
    // The home folder the shell namespace shows on the desktop (holding Desktop/) on Linux.
    const std::string& Home() const { return FHome; }
    // The hive file of a root on Linux; empty on Windows, whose registry is no file of ours.
    std::string HiveFile(bool aLocalMachine) const;

    TSimIDE& Ide() { return *FIde; }
    host::IRegistry& Registry() { return FPlatform->Registry(); }
    TSimDialogs& Dialogs() { return FDialogs; }
    TSimLauncher& Launcher() { return FLauncher; }
    TSimDragDrop& DragDrop() { return FDragDrop; }

    // Moves the timers on.
    void Tick(std::uint64_t aMilliseconds);
    // What the IDE does when it has nothing to do: hands the watching trees the changes of their
    // folders reported since the last time (a tree applies them once its delay has passed, at a
    // Tick) and the namespace's listeners the version-control statuses read meanwhile, then runs
    // the idle step.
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
    vcl::TMemoryClipboard FMemoryClipboard;
    vcl::THeadlessHost::TModalHook FPreviousModalHook;
};

} // namespace sim

#pragma once
// What the in-memory IDE takes from the system it runs on: a fresh temporary folder, the
// registry, the file system and the shell namespace as that system's platform layer provides
// them, set up for one session and taken down with it. Linux (posix/TSimPlatform.cpp): hive
// files in the session's folder, the XDG places of the session's home and an inotify watcher.
// Windows (win32/TSimPlatform.cpp): OLE on this thread, the system's registry with each root key
// standing in as a key of the session's own, the system's clipboard, the Windows shell and a
// watcher over ReadDirectoryChangesW.
#include "host/TItemIDList.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace host {
class IDragDrop;
class IFileSystem;
class IFileWatcher;
class IMemory;
class IRegistry;
class IShellNamespace;
} // namespace host

namespace vcl {
class IClipboard;
}

namespace sim {

// A new empty folder under the system's temporary folder, named "kavrin-sim-..."; raises
// rtl::Exception when none can be made.
std::string MakeTemporaryFolder();

// The file-system path of a shell item, as the shell resolves its ID list; none for a place
// outside the file system.
std::optional<std::string> ShellItemPath(const host::TItemIDList& aItem);

// The arguments a program started from aCommandLine as named receives, the program first.
std::vector<std::string> StartedProgramArguments(const std::string& aCommandLine);

class TSimPlatform {
public:
    // aRoot: the session's own folder; aHome: the home folder the namespace shows.
    TSimPlatform(const std::string& aRoot, const std::string& aHome);
    ~TSimPlatform();
    TSimPlatform(const TSimPlatform&) = delete;
    TSimPlatform& operator=(const TSimPlatform&) = delete;

    host::IRegistry& Registry();
    host::IFileSystem& Files();
    host::IShellNamespace& Namespace();
    // The watcher of folders the trees with AutoRefresh use; none where the system has none.
    host::IFileWatcher* Watcher();
    // How large blocks of memory are mapped; none where the system offers nothing of its own.
    host::IMemory* Memory();
    // The clipboard the session installs, or null for the application's own (in memory).
    vcl::IClipboard* Clipboard();
    // The file that holds a root's keys, empty where the registry is no file of ours.
    std::string HiveFile(bool aLocalMachine) const;
    // The folder the namespace's desktop shows when it is the system's own; empty when it is the
    // session's home's.
    std::string DesktopFolder() const;
    // Whether the registry lists a key's values by name rather than in the order written.
    bool RegistrySortsValues() const;

private:
    struct TParts;
    std::unique_ptr<TParts> FParts;
};

} // namespace sim

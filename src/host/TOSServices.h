#pragma once
// The operating-system services the host supplies, reached through the one accessor OS().
// A service the host did not supply is null; callers check before use.
namespace host {

class IRegistry;
class ILauncher;
class IShellExecute;
class IFileSystem;
class IShellNamespace;
class IDragDrop;
class IFileWatcher;
class IMemory;

struct TOSServices {
    IRegistry* Registry = nullptr;
    ILauncher* Launcher = nullptr;
    IShellExecute* Shell = nullptr;
    IFileSystem* Files = nullptr;
    IShellNamespace* Namespace = nullptr;
    IDragDrop* DragDrop = nullptr;
    IFileWatcher* Watcher = nullptr;
    IMemory* Memory = nullptr;
};

const TOSServices& OS();
// Installs the host's services; answers the previous set (tests restore it).
TOSServices SetOS(const TOSServices& aServices);

} // namespace host

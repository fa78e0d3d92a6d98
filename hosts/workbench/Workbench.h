#pragma once
// The workbench put together: it installs the host's services (the OS services, the
// application host, dialogs, clipboard, the renderer as observer, BorlandIDEServices), builds the
// main window, loads the package, restores the desktop and opens the paths it was given (a
// folder becomes the root of the explorer window's tree); shutdown saves the desktop, closes
// the files, unloads the package and takes the services down again, in that order.
#include "WorkbenchOptions.h"
#include "host/ComPtr.h"
#include "host/TOSServices.h"

#include <QObject>
#include <QSocketNotifier>

#include <memory>

namespace vcl {
class TCustomForm;
}

namespace posix {
class TFileSystem;
class TLauncher;
class TRegistryHives;
class TShellExecute;
class TFileWatcher;
class TShellNamespace;
} // namespace posix

namespace workbench {

class DockManager;
class EditorTabs;
class IdleScheduler;
class MainWindow;
class NativeServices;
class PackageLoader;
class QtApplicationHost;
class QtClipboard;
class QtDialogService;
class QtDragDrop;
class Renderer;
class WorkbenchIDE;
class WorkbenchShell;

class Workbench : public QObject {
    Q_OBJECT

public:
    explicit Workbench(WorkbenchOptions options);
    ~Workbench() override;

    // Everything up to the shown window; false when the package could not be loaded (the
    // workbench runs on without it, the reason on the status bar).
    bool start();
    // Saves the desktop, closes the files and unloads the package; the window and the services
    // stay until the workbench is destroyed.
    void shutdown();
    bool started() const { return m_started; }
    // Opens paths as the start opens its own (files and projects open, a folder roots the
    // explorer window's tree, a path that names nothing is reported), for the paths a later
    // start hands over; the window comes to the front.
    void openPaths(const QStringList& paths);
    // What the workbench holds, one item a line: the package loaded ("package: PATH", or why
    // none is), each docked form ("dock: NAME CAPTION"), each open file ("file: PATH") and the
    // tree's root folder ("root: FOLDER"). For scripts and tests (--print-state).
    QString stateReport() const;

    MainWindow& window() const { return *m_window; }
    EditorTabs& tabs() const;
    WorkbenchIDE& ide() const { return *m_ide; }
    Renderer& renderer() const { return *m_renderer; }
    DockManager& docks() const { return *m_docks; }
    PackageLoader& package() const { return *m_package; }
    NativeServices& native() const { return *m_native; }
    QtApplicationHost& applicationHost() const { return *m_host; }
    const WorkbenchOptions& options() const { return m_options; }
    // The folder among the paths, which roots the explorer window's tree; empty when none.
    const QString& rootFolder() const { return m_rootFolder; }

    // The explorer window and its tree, as the package names them.
    static constexpr const char* ExplorerFormName = "frmExplorer";
    static constexpr const char* ExplorerTreeName = "ShellTreeView1";

private:
    void installServices();
    void removeServices();
    bool loadPackage();
    // Sets the tree of the explorer window to the root folder, when the form is that window.
    void rootTree(vcl::TCustomForm* form);
    void open(const QStringList& paths);

    WorkbenchOptions m_options;
    bool m_started = false;
    QString m_rootFolder;
    std::unique_ptr<posix::TRegistryHives> m_registry;
    std::unique_ptr<posix::TLauncher> m_launcher;
    // The desktop's open, and the workbench's in front of it for its own file types.
    std::unique_ptr<posix::TShellExecute> m_desktopShell;
    std::unique_ptr<WorkbenchShell> m_shell;
    std::unique_ptr<posix::TFileSystem> m_files;
    std::unique_ptr<posix::TShellNamespace> m_namespace;
    // The folders the package's trees watch: read on the event loop whenever the kernel has
    // queued changes, never on a timer.
    std::unique_ptr<posix::TFileWatcher> m_watcher;
    std::unique_ptr<QSocketNotifier> m_watchNotifier;
    // Readable when version-control statuses read on the namespace's worker wait to be handed on.
    std::unique_ptr<QSocketNotifier> m_statusNotifier;
    std::unique_ptr<QtDragDrop> m_dragDrop;
    host::TOSServices m_previousOS;

    std::unique_ptr<NativeServices> m_native;
    std::unique_ptr<Renderer> m_renderer;
    std::unique_ptr<QtApplicationHost> m_host;
    std::unique_ptr<QtDialogService> m_dialogs;
    std::unique_ptr<QtClipboard> m_clipboard;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<DockManager> m_docks;
    host::ComPtr<WorkbenchIDE> m_ide;
    std::unique_ptr<PackageLoader> m_package;
    std::unique_ptr<IdleScheduler> m_idle;
};

} // namespace workbench

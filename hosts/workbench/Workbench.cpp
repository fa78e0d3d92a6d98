#include "Workbench.h"

#include "DockManager.h"
#include "EditorTabs.h"
#include "IdleScheduler.h"
#include "MainWindow.h"
#include "NativeServices.h"
#include "PackageLoader.h"
#include "QtApplicationHost.h"
#include "QtClipboard.h"
#include "QtDialogService.h"
#include "QtDragDrop.h"
#include "Renderer.h"
#include "WorkbenchIDE.h"
#include "WorkbenchShell.h"
#include "host/BorlandIDEServices.h"
#include "host/TDockableForm.h"
#include "vcl/TAction.h"
#include "platform/posix/TFileSystem.h"
#include "platform/posix/TFileWatcher.h"
#include "platform/posix/TLargePages.h"
#include "platform/posix/TLauncher.h"
#include "platform/posix/TRegistryHives.h"
#include "platform/posix/TShellExecute.h"
#include "platform/posix/TShellNamespace.h"
#include "shellctrls/ShellClasses.h"
#include "shellctrls/TShellTreeView.h"
#include "vcl/TCustomForm.h"
#include "vcl/TApplication.h"
#include "vcl/TClassRegistry.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace workbench {

namespace {
// A folder's absolute path with the delimiter at its end, as the package names the folder it
// roots the tree at when it follows a file.
QString folderPath(const QFileInfo& folder)
{
    QString path = QDir::cleanPath(folder.absoluteFilePath());
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}
} // namespace

Workbench::Workbench(WorkbenchOptions options) : m_options(std::move(options)) {}

Workbench::~Workbench()
{
    shutdown();
    if (m_renderer)
        removeServices();
}

EditorTabs& Workbench::tabs() const
{
    return m_window->tabs();
}

void Workbench::installServices()
{
    m_registry = std::make_unique<posix::TRegistryHives>();
    m_launcher = std::make_unique<posix::TLauncher>();
    m_desktopShell = std::make_unique<posix::TShellExecute>();
    m_shell = std::make_unique<WorkbenchShell>(*m_desktopShell);
    m_files = std::make_unique<posix::TFileSystem>();
    m_namespace = std::make_unique<posix::TShellNamespace>();
    m_dragDrop = std::make_unique<QtDragDrop>();
    m_watcher = std::make_unique<posix::TFileWatcher>();
    if (m_watcher->Handle() >= 0) {
        m_watchNotifier = std::make_unique<QSocketNotifier>(m_watcher->Handle(), QSocketNotifier::Read);
        connect(m_watchNotifier.get(), &QSocketNotifier::activated, this,
                [this] { vcl::Application().DeliverEvent([this] { m_watcher->Deliver(); }); });
    }
    // The statuses of working copies are read off the event loop and handed on here.
    if (const int handle = m_namespace->ItemStatusService().Handle(); handle >= 0) {
        m_statusNotifier = std::make_unique<QSocketNotifier>(handle, QSocketNotifier::Read);
        connect(m_statusNotifier.get(), &QSocketNotifier::activated, this,
                [this] { vcl::Application().DeliverEvent([this] { m_namespace->DeliverItemStatus(); }); });
    }
    host::TOSServices os;
    os.Registry = m_registry.get();
    os.Launcher = m_launcher.get();
    os.Shell = m_shell.get();
    os.Files = m_files.get();
    os.Namespace = m_namespace.get();
    os.DragDrop = m_dragDrop.get();
    os.Watcher = m_watcher.get();
    os.Memory = &posix::LargePages();
    m_previousOS = host::SetOS(os);

    m_renderer = std::make_unique<Renderer>();
    m_host = std::make_unique<QtApplicationHost>(*m_renderer);
    m_dialogs = std::make_unique<QtDialogService>();
    m_clipboard = std::make_unique<QtClipboard>();
    vcl::Application().SetHost(m_host.get());
    vcl::Application().SetDialogs(m_dialogs.get());
    vcl::Application().SetClipboard(m_clipboard.get());
    vcl::Application().SetObserver(m_renderer.get());
    // Forms of packages may name the shell controls.
    shellctrls::RegisterShellClasses(vcl::ClassRegistry());
}

bool Workbench::start()
{
    if (m_started)
        return true;
    m_started = true;
    installServices();

    m_native = std::make_unique<NativeServices>();
    m_window = std::make_unique<MainWindow>(*m_native, *m_renderer);
    m_docks = std::make_unique<DockManager>(*m_window, *m_renderer);
    m_host->setDockManager(m_docks.get());
    m_ide = host::ComPtr<WorkbenchIDE>(new WorkbenchIDE(*m_native, *m_docks));
    m_window->attach(*m_ide);
    // The workbench is the program of its own file types: the shell opens them here.
    m_shell->openHandler = [this](const QString& path) { return m_window->openPath(path); };
    // A file too large for the editor goes to the desktop's program for its type.
    m_window->tabs().openExternally = [this](const QString& path) {
        return m_desktopShell->ShellExecute("open", path.toStdString(), {}, {}, host::SW_SHOWNORMAL) > 32;
    };
    // Each dock of the package can be shown again from the View menu once closed.
    m_docks->onDockAdded = [this](const QString& section, const QString& caption, const QIcon& icon) {
        vcl::TAction* toggle = m_native->addCommand(NativeServices::ViewMenu, QStringLiteral("Dock") + section, caption,
                                                    [this, section] { m_docks->toggle(section); }, icon);
        toggle->OnUpdate = [this, toggle, section](vcl::TObject*) {
            toggle->SetEnabled(m_docks->hasForm(section));
            toggle->SetChecked(m_docks->isShown(section));
        };
    };
    m_window->onClose = [this] {
        if (!m_window->tabs().closeAll(true))
            return false;
        shutdown();
        return true;
    };
    host::SetBorlandIDEServices(host::ComPtr<host::IInterface>(static_cast<host::IOTAServices*>(m_ide.Get())));
    vcl::Application().AddIdleActionList(&m_native->actionList());
    m_idle = std::make_unique<IdleScheduler>();

    const bool loaded = loadPackage();
    m_docks->restore();
    open(m_options.paths);
    // A window the package makes anew later takes the folder as it is docked.
    connect(m_docks.get(), &DockManager::formDocked, this, [this](host::TDockableForm* form) { rootTree(form); });
    m_idle->runIdle();
    return loaded;
}

void Workbench::open(const QStringList& paths)
{
    // A folder among the paths is the explorer tree's root; files and projects open; a path
    // that names nothing is reported, never dropped in silence.
    QStringList files;
    QStringList problems;
    QString folder;
    for (const QString& path : paths) {
        const QFileInfo info(path);
        const QString shown = QDir::toNativeSeparators(path);
        if (!info.exists())
            problems << tr("%1 does not exist.").arg(shown);
        else if (!info.isDir())
            files << path;
        else if (folder.isEmpty())
            folder = folderPath(info);
        else
            problems << tr("Only one folder can be the root of the tree: %1 is not used.").arg(shown);
    }
    for (const QString& path : std::as_const(files))
        m_window->openPath(path);
    // A project opens its main source, as the IDE does.
    if (m_ide->activeProject() && m_window->tabs().count() == 0)
        m_window->tabs().openFile(m_ide->activeProject()->mainSource());
    // Once the files are open: the window follows the active editor's file, and the folder asked
    // for is where it starts.
    if (!folder.isEmpty()) {
        m_rootFolder = folder;
        for (int i = 0; i < vcl::Application().FormCount(); ++i)
            rootTree(vcl::Application().Forms(i));
    }
    if (!problems.isEmpty()) {
        for (const QString& problem : std::as_const(problems))
            std::fprintf(stderr, "kavrin-workbench: %s\n", qPrintable(problem));
        m_window->showStatus(problems.join(QLatin1Char(' ')), 0);
    }
}

void Workbench::openPaths(const QStringList& paths)
{
    if (!m_started)
        return;
    open(paths);
    m_idle->runIdle();
    if (m_window->isMinimized())
        m_window->showNormal();
    m_window->raise();
    m_window->activateWindow();
}

QString Workbench::stateReport() const
{
    QStringList lines;
    if (m_options.noPackage)
        lines << QStringLiteral("package: none");
    else if (m_package && m_package->loaded())
        lines << QStringLiteral("package: %1").arg(m_package->fileName());
    else
        lines << QStringLiteral("package: not loaded: %1").arg(m_package ? m_package->error() : QString());
    for (int i = 0; i < vcl::Application().FormCount(); ++i) {
        auto* form = dynamic_cast<host::TDockableForm*>(vcl::Application().Forms(i));
        if (form && m_docks->isDocked(*form))
            lines << QStringLiteral("dock: %1 %2").arg(QString::fromStdString(form->Name()),
                                                      QString::fromStdString(form->Caption()));
    }
    for (int i = 0; i < m_window->tabs().count(); ++i)
        lines << QStringLiteral("file: %1").arg(m_window->tabs().fileName(i));
    if (!m_rootFolder.isEmpty())
        lines << QStringLiteral("root: %1").arg(m_rootFolder);
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void Workbench::rootTree(vcl::TCustomForm* form)
{
    if (m_rootFolder.isEmpty() || !form || form->Name() != ExplorerFormName)
        return;
    auto* tree = dynamic_cast<shellctrls::TShellTreeView*>(form->FindComponent(ExplorerTreeName));
    if (!tree)
        return;
    const std::string root = m_rootFolder.toStdString();
    vcl::Application().DeliverEvent([tree, &root] { tree->SetRoot(root); });
}

bool Workbench::loadPackage()
{
    m_package = std::make_unique<PackageLoader>();
    m_package->releaseWizards = [this] { m_ide->releaseWizards(); };
    if (m_options.noPackage) {
        m_window->setPackageStatus(tr("No package"));
        return true;
    }
    const QString path = m_options.packagePath.isEmpty() ? PackageLoader::defaultPackagePath()
                                                         : QFileInfo(m_options.packagePath).absoluteFilePath();
    if (!m_package->load(path)) {
        m_window->setPackageStatus(tr("Package not loaded"));
        m_window->showStatus(m_package->error());
        return false;
    }
    m_window->setPackageStatus(m_package->description().isEmpty() ? QFileInfo(path).fileName()
                                                                   : m_package->description());
    return true;
}

void Workbench::shutdown()
{
    if (!m_started)
        return;
    m_started = false;
    m_docks->save();
    m_idle.reset();
    m_window->onClose = nullptr;
    m_shell->openHandler = nullptr;
    m_window->tabs().closeAll(false);
    m_package->unload();
    m_ide->setActiveProject(nullptr);
    host::SetBorlandIDEServices(nullptr);
}

void Workbench::removeServices()
{
    vcl::Application().RemoveIdleActionList(&m_native->actionList());
    m_docks.reset();
    m_window.reset();
    m_native.reset();
    m_ide.Reset();
    vcl::Application().SetObserver(nullptr);
    vcl::Application().SetHost(nullptr);
    vcl::Application().SetDialogs(nullptr);
    vcl::Application().SetClipboard(nullptr);
    m_clipboard.reset();
    m_dialogs.reset();
    m_host.reset();
    m_renderer.reset();
    host::SetOS(m_previousOS);
    m_watchNotifier.reset();
    m_watcher.reset();
    m_statusNotifier.reset();
    m_dragDrop.reset();
    m_namespace.reset();
    m_files.reset();
    m_shell.reset();
    m_desktopShell.reset();
    m_launcher.reset();
    m_registry.reset();
}

} // namespace workbench

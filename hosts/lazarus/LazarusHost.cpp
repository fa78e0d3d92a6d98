#include "LazarusHost.h"

#include "IdleScheduler.h"
#include "LazarusDesktop.h"
#include "LazarusIDE.h"
#include "LazarusMenus.h"
#include "NativeServices.h"
#include "PackageLoader.h"
#include "QtApplicationHost.h"
#include "QtClipboard.h"
#include "QtDialogService.h"
#include "QtDragDrop.h"
#include "Renderer.h"
#include "WorkbenchShell.h"
#include "host/BorlandIDEServices.h"
#include "package/PackageEntryPoints.h"
#include "platform/posix/TFileSystem.h"
#include "platform/posix/TLargePages.h"
#include "platform/posix/TLauncher.h"
#include "platform/posix/TRegistryHives.h"
#include "platform/posix/TShellExecute.h"
#include "platform/posix/TShellNamespace.h"
#include "shellctrls/ShellClasses.h"
#include "vcl/TApplication.h"
#include "vcl/TClassRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

namespace lazarus {

LazarusHost::LazarusHost(const TKavrinLazarusIDE& ide) : m_services(ide) {}

LazarusHost::~LazarusHost()
{
    stop();
}

QString LazarusHost::packagePath()
{
    const QByteArray chosen = qgetenv("KAVRIN_LAZARUS_PACKAGE");
    if (!chosen.isEmpty())
        return QFile::decodeName(chosen);
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&LazarusHost::packagePath), &info) == 0 || !info.dli_fname)
        return QStringLiteral(KAVRIN_PACKAGE_FILE_NAME);
    return QFileInfo(QFile::decodeName(info.dli_fname)).absoluteDir().filePath(QStringLiteral(KAVRIN_PACKAGE_FILE_NAME));
}

void LazarusHost::installServices()
{
    m_registry = std::make_unique<posix::TRegistryHives>();
    m_launcher = std::make_unique<posix::TLauncher>();
    m_desktopShell = std::make_unique<posix::TShellExecute>();
    m_shell = std::make_unique<workbench::WorkbenchShell>(*m_desktopShell);
    // Pascal sources, forms and projects open in the IDE's editor.
    m_shell->extensions = QStringList{QStringLiteral("pas"), QStringLiteral("pp"),  QStringLiteral("inc"),
                                      QStringLiteral("lpr"), QStringLiteral("dpr"), QStringLiteral("dpk"),
                                      QStringLiteral("lfm"), QStringLiteral("dfm"), QStringLiteral("lpi"),
                                      QStringLiteral("lpk")};
    m_files = std::make_unique<posix::TFileSystem>();
    m_namespace = std::make_unique<posix::TShellNamespace>();
    m_dragDrop = std::make_unique<workbench::QtDragDrop>();
    host::TOSServices os;
    os.Registry = m_registry.get();
    os.Launcher = m_launcher.get();
    os.Shell = m_shell.get();
    os.Files = m_files.get();
    os.Namespace = m_namespace.get();
    os.DragDrop = m_dragDrop.get();
    os.Memory = &posix::LargePages();
    m_previousOS = host::SetOS(os);

    m_renderer = std::make_unique<workbench::Renderer>();
    // A dialog made a Qt child of an IDE window would have the LCL take its focus moves for the
    // IDE's own and put the focus back into the IDE's window at the first key.
    m_renderer->setWindowsTransientOnly(true);
    m_host = std::make_unique<workbench::QtApplicationHost>(*m_renderer);
    m_dialogs = std::make_unique<workbench::QtDialogService>();
    m_clipboard = std::make_unique<workbench::QtClipboard>();
    vcl::Application().SetHost(m_host.get());
    vcl::Application().SetDialogs(m_dialogs.get());
    vcl::Application().SetClipboard(m_clipboard.get());
    vcl::Application().SetObserver(this);
    // Forms of packages may name the shell controls.
    shellctrls::RegisterShellClasses(vcl::ClassRegistry());
}

bool LazarusHost::start()
{
    if (m_started)
        return true;
    m_started = true;
    m_error.clear();
    installServices();
    m_native = std::make_unique<workbench::NativeServices>();
    m_menus = std::make_unique<LazarusMenus>(m_services, m_native->mainMenu());
    m_desktop = std::make_unique<LazarusDesktop>(m_services, *m_renderer);
    m_host->setDockManager(m_desktop.get());
    m_ide = host::ComPtr<LazarusIDE>(new LazarusIDE(m_services, *m_native, *m_desktop));
    m_shell->openHandler = [this](const QString& path) { return m_ide->OpenFile(path.toStdString()); };
    host::SetBorlandIDEServices(host::ComPtr<host::IInterface>(static_cast<host::IOTAServices*>(m_ide.Get())));
    vcl::Application().AddIdleActionList(&m_native->actionList());
    m_idle = std::make_unique<workbench::IdleScheduler>();
    // A project the IDE has open already.
    if (m_services.ProjectFile && m_services.ProjectFile() && *m_services.ProjectFile())
        m_ide->projectOpened();

    m_package = std::make_unique<workbench::PackageLoader>();
    m_package->releaseWizards = [this] { m_ide->releaseWizards(); };
    const QString path = packagePath();
    if (!m_package->load(path)) {
        m_error = m_package->error();
        stop();
        return false;
    }
    m_desktop->restore();
    m_idle->runIdle();
    return true;
}

void LazarusHost::stop()
{
    if (!m_started)
        return;
    m_started = false;
    m_idle.reset();
    if (m_shell)
        m_shell->openHandler = nullptr;
    // The views leave the IDE's panels first: the package's forms go with the package, and
    // their views with them.
    m_desktop->closing();
    m_desktop->releaseAll();
    m_ide->closeAll();
    const bool wasLoaded = m_package && m_package->loaded();
    if (m_package)
        m_package->unload();
    m_package.reset();
    host::SetBorlandIDEServices(nullptr);
    report(wasLoaded);
    removeServices();
}

void LazarusHost::report(bool unloaded) const
{
    // What the package left behind once it was unloaded, for the tests ($KAVRIN_LAZARUS_REPORT).
    const QByteArray file = qgetenv("KAVRIN_LAZARUS_REPORT");
    if (file.isEmpty())
        return;
    QFile out(QFile::decodeName(file));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    out.write(QStringLiteral("package: %1\nviews: %2\nmodules: %3\nIDE notifiers: %4\nmenu items: %5\nforms: %6\n")
                  .arg(unloaded ? QStringLiteral("unloaded") : QStringLiteral("not loaded"))
                  .arg(m_renderer->viewCount())
                  .arg(m_ide->moduleCount())
                  .arg(m_ide->ideNotifierCount())
                  .arg(m_menus->mirroredCount())
                  .arg(vcl::Application().FormCount())
                  .toUtf8());
}

void LazarusHost::removeServices()
{
    vcl::Application().RemoveIdleActionList(&m_native->actionList());
    m_menus->clear();
    m_host->setDockManager(nullptr);
    m_ide.Reset();
    m_desktop.reset();
    m_native.reset();
    m_menus.reset();
    vcl::Application().SetObserver(nullptr);
    vcl::Application().SetHost(nullptr);
    vcl::Application().SetDialogs(nullptr);
    vcl::Application().SetClipboard(nullptr);
    m_clipboard.reset();
    m_dialogs.reset();
    m_host.reset();
    m_renderer.reset();
    host::SetOS(m_previousOS);
    m_dragDrop.reset();
    m_namespace.reset();
    m_files.reset();
    m_shell.reset();
    m_desktopShell.reset();
    m_launcher.reset();
    m_registry.reset();
}

void LazarusHost::Changed(vcl::TComponent* aComponent, std::string_view aProperty)
{
    if (!(m_menus && m_menus->changed(aComponent)) && m_renderer)
        m_renderer->Changed(aComponent, aProperty);
}

void LazarusHost::ChildInserted(vcl::TComponent* aParent, vcl::TComponent* aChild)
{
    if (!(m_menus && m_menus->childInserted(aParent, aChild)) && m_renderer)
        m_renderer->ChildInserted(aParent, aChild);
}

void LazarusHost::ChildRemoved(vcl::TComponent* aParent, vcl::TComponent* aChild)
{
    if (!(m_menus && m_menus->childRemoved(aParent, aChild)) && m_renderer)
        m_renderer->ChildRemoved(aParent, aChild);
}

void LazarusHost::Destroying(vcl::TComponent* aComponent)
{
    if (!(m_menus && m_menus->destroying(aComponent)) && m_renderer)
        m_renderer->Destroying(aComponent);
}

} // namespace lazarus

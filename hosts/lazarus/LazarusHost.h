#pragma once
// Kavrin in the Lazarus IDE put together, behind the adapter's entry points: start installs the
// host's services (the OS services, the application host with the IDE's windows as its docks,
// Qt's dialogs and clipboard, the observer that feeds the IDE's menu and the renderer,
// BorlandIDEServices), loads the package module beside the adapter and puts its windows in the
// IDE; stop unloads the package and takes the services down again, so that no view is left.
#include "KavrinLazarus.h"
#include "host/ComPtr.h"
#include "host/TOSServices.h"
#include "vcl/IComponentObserver.h"

#include <QString>

#include <memory>
#include <string>

namespace posix {
class TFileSystem;
class TLauncher;
class TRegistryHives;
class TShellExecute;
class TShellNamespace;
} // namespace posix

namespace workbench {
class IdleScheduler;
class NativeServices;
class PackageLoader;
class QtApplicationHost;
class QtClipboard;
class QtDialogService;
class QtDragDrop;
class Renderer;
class WorkbenchShell;
} // namespace workbench

namespace lazarus {

class LazarusDesktop;
class LazarusIDE;
class LazarusMenus;

class LazarusHost : public vcl::IComponentObserver {
public:
    explicit LazarusHost(const TKavrinLazarusIDE& ide);
    ~LazarusHost() override;
    LazarusHost(const LazarusHost&) = delete;
    LazarusHost& operator=(const LazarusHost&) = delete;

    // The package beside the adapter library ($KAVRIN_LAZARUS_PACKAGE names another).
    static QString packagePath();
    // False with the reason in error() when the package could not be loaded.
    bool start();
    void stop();
    const QString& error() const { return m_error; }

    // IComponentObserver: the main menu's items to the IDE's menu, the rest to the renderer.
    void Changed(vcl::TComponent* aComponent, std::string_view aProperty) override;
    void ChildInserted(vcl::TComponent* aParent, vcl::TComponent* aChild) override;
    void ChildRemoved(vcl::TComponent* aParent, vcl::TComponent* aChild) override;
    void Destroying(vcl::TComponent* aComponent) override;

    const TKavrinLazarusIDE& services() const { return m_services; }
    LazarusIDE& ide() const { return *m_ide; }
    LazarusDesktop& desktop() const { return *m_desktop; }
    LazarusMenus& menus() const { return *m_menus; }
    workbench::Renderer& renderer() const { return *m_renderer; }
    workbench::PackageLoader& package() const { return *m_package; }

private:
    void installServices();
    void removeServices();
    void report(bool unloaded) const;

    TKavrinLazarusIDE m_services;
    QString m_error;
    bool m_started = false;
    std::unique_ptr<posix::TRegistryHives> m_registry;
    std::unique_ptr<posix::TLauncher> m_launcher;
    std::unique_ptr<posix::TShellExecute> m_desktopShell;
    std::unique_ptr<workbench::WorkbenchShell> m_shell;
    std::unique_ptr<posix::TFileSystem> m_files;
    std::unique_ptr<posix::TShellNamespace> m_namespace;
    std::unique_ptr<workbench::QtDragDrop> m_dragDrop;
    host::TOSServices m_previousOS;

    std::unique_ptr<workbench::Renderer> m_renderer;
    std::unique_ptr<workbench::QtApplicationHost> m_host;
    std::unique_ptr<workbench::QtDialogService> m_dialogs;
    std::unique_ptr<workbench::QtClipboard> m_clipboard;
    std::unique_ptr<workbench::NativeServices> m_native;
    std::unique_ptr<LazarusMenus> m_menus;
    std::unique_ptr<LazarusDesktop> m_desktop;
    host::ComPtr<LazarusIDE> m_ide;
    std::unique_ptr<workbench::PackageLoader> m_package;
    std::unique_ptr<workbench::IdleScheduler> m_idle;
};

} // namespace lazarus

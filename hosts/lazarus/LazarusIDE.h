#pragma once
// The Lazarus IDE as the package sees it, the object behind BorlandIDEServices: IDE notifiers and
// the product name ("Lazarus IDE"), the files open in the source editor as modules, the active
// project, opening files (in the IDE's editor), the wizards of the package, the native services
// (main menu, action list, image list) and the desktop, whose work is LazarusDesktop's. The IDE's
// editor events come in through the adapter's entry points and are turned into file
// notifications, module and editor notifications here.
#include "KavrinLazarus.h"
#include "LazarusProject.h"
#include "WorkbenchModule.h"
#include "host/BorlandIDEServices.h"
#include "host/INTADesktopServices.h"
#include "host/INTAServices.h"
#include "host/IOTAServices.h"
#include "host/TInterfacedImpl.h"
#include "host/TNotifierList.h"

#include <string>
#include <vector>

namespace workbench {
class NativeServices;
}

namespace lazarus {

class LazarusDesktop;

class LazarusIDE : public host::TInterfacedImpl<host::IOTAServices, host::IOTAModuleServices,
                                                host::IOTAActionServices, host::IOTAWizardServices,
                                                host::INTAServices, host::INTADesktopServices,
                                                host::INTADesktopFieldAddresses> {
public:
    static constexpr const char* ProductName = "Lazarus IDE";

    LazarusIDE(const TKavrinLazarusIDE& ide, workbench::NativeServices& native, LazarusDesktop& desktop);
    ~LazarusIDE() override;

    // IOTAServices
    int AddNotifier(host::IOTAIDENotifier* aNotifier) override { return m_ideNotifiers.Add(aNotifier); }
    void RemoveNotifier(int aIndex) override { m_ideNotifiers.Remove(aIndex); }
    std::string GetProductIdentifier() override { return ProductName; }
    // IOTAModuleServices
    host::ComPtr<host::IOTAModule> FindModule(const std::string& aFileName) override;
    host::ComPtr<host::IOTAProject> GetActiveProject() override;
    // IOTAActionServices: opens the file in the IDE's source editor.
    bool OpenFile(const std::string& aFileName) override;
    // IOTAWizardServices
    int AddWizard(host::IOTAWizard* aWizard) override { return m_wizards.Add(aWizard); }
    void RemoveWizard(int aIndex) override { m_wizards.Remove(aIndex); }
    // INTAServices
    int AddMasked(vcl::TBitmap* aBitmap, std::int32_t aMaskColor) override;
    vcl::TActionList* GetActionList() override;
    vcl::TImageList* GetImageList() override;
    vcl::TMainMenu* GetMainMenu() override;
    // INTADesktopServices, INTADesktopFieldAddresses
    void RegisterDesktopFormClass(const host::TDockableFormClass& aClass, const std::string& aName,
                                  const std::string& aSectionName) override;
    void FocusWindow(vcl::TWinControl& aWindow) override;
    void ForceShow(host::TDockableForm& aForm) override;
    bool IsFloating(host::TDockableForm& aForm) override;
    void RegisterFieldAddress(const std::string&, void*) override {}
    void UnregisterFieldAddress(void*) override {}

    // The IDE's events. An editor of a file opened (file notification 1 when it is the file's
    // first), activated (ViewActivated on its editor notifiers), renamed, closed (file
    // notification 2 and the module goes with the file's last editor).
    void editorOpened(const std::string& fileName);
    void editorActivated(const std::string& fileName);
    void editorRenamed(const std::string& oldName, const std::string& newName);
    void editorClosed(const std::string& fileName);
    void projectOpened();
    void projectClosed();
    // The IDE closes: every open file's module goes as its editors close, the project too.
    void closeAll();

    workbench::WorkbenchModule* module(const std::string& fileName) const;
    int moduleCount() const { return static_cast<int>(m_modules.size()); }
    int ideNotifierCount() const { return m_ideNotifiers.Count(); }
    // Releases every wizard, as the IDE does before it unloads a package.
    void releaseWizards() { m_wizards.Clear(); }

private:
    struct Module {
        host::ComPtr<workbench::WorkbenchModule> module;
        int editors = 0;
    };

    void notify(host::TOTAFileNotification code, const std::string& fileName);
    std::size_t find(const std::string& fileName) const;

    const TKavrinLazarusIDE& m_ide;
    workbench::NativeServices& m_native;
    LazarusDesktop& m_desktop;
    host::TNotifierList<host::IOTAIDENotifier> m_ideNotifiers;
    host::TNotifierList<host::IOTAWizard> m_wizards;
    std::vector<Module> m_modules;
    host::ComPtr<LazarusProject> m_project;
};

} // namespace lazarus

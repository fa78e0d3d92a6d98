#pragma once
// The workbench's services object, the one behind BorlandIDEServices: IDE notifiers and the
// product name, the open modules and the active project, opening files, the wizards of loaded
// packages, the native services (main menu, action list, image list) and the desktop. Opening
// and closing files happens in the editor tabs, which tell this object; the desktop's work is
// the dock manager's.
#include "DprojProject.h"
#include "host/TNotifierList.h"
#include "WorkbenchModule.h"
#include "host/BorlandIDEServices.h"
#include "host/INTADesktopServices.h"
#include "host/INTAServices.h"
#include "host/IOTAServices.h"
#include "host/TInterfacedImpl.h"

#include <functional>
#include <string>
#include <vector>

namespace workbench {

class DockManager;
class NativeServices;

class WorkbenchIDE : public host::TInterfacedImpl<host::IOTAServices, host::IOTAModuleServices,
                                                  host::IOTAActionServices, host::IOTAWizardServices,
                                                  host::INTAServices, host::INTADesktopServices,
                                                  host::INTADesktopFieldAddresses> {
public:
    static constexpr const char* ProductName = "Kavrin Workbench";

    WorkbenchIDE(NativeServices& native, DockManager& desktop);
    ~WorkbenchIDE() override;

    // IOTAServices
    int AddNotifier(host::IOTAIDENotifier* aNotifier) override { return m_ideNotifiers.Add(aNotifier); }
    void RemoveNotifier(int aIndex) override { m_ideNotifiers.Remove(aIndex); }
    std::string GetProductIdentifier() override { return ProductName; }
    // IOTAModuleServices
    host::ComPtr<host::IOTAModule> FindModule(const std::string& aFileName) override;
    host::ComPtr<host::IOTAProject> GetActiveProject() override;
    // IOTAActionServices: opens the file in a tab; false when there is none to open.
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
    void RegisterFieldAddress(const std::string& aName, void* aAddress) override;
    void UnregisterFieldAddress(void* aAddress) override;

    // The workbench's side.
    // Who opens a file for OpenFile (the editor tabs).
    std::function<bool(const std::string&)> openFileHandler;
    // A module for a file the tabs opened, then file notification 1 to every IDE notifier.
    host::ComPtr<WorkbenchModule> openModule(const std::string& fileName);
    // File notification 2, then the module and its editor go.
    void closeModule(const std::string& fileName);
    // The file is now under a new name (saved under it, or renamed on disk): the module, its
    // editor and the module notifiers hear of it, and the active project's reference to the
    // file follows, as the IDE's rename of a unit of the project does. Answers why the project
    // could not follow (it could not be saved); empty when it did or does not hold the file.
    std::string renameModule(const std::string& oldName, const std::string& newName);
    WorkbenchModule* module(const std::string& fileName) const;
    std::vector<std::string> openFiles() const;

    void setActiveProject(host::ComPtr<DprojProject> project);
    DprojProject* activeProject() const { return m_project.Get(); }

    int ideNotifierCount() const { return m_ideNotifiers.Count(); }
    int wizardCount() const { return m_wizards.Count(); }
    // Releases every wizard, as the IDE does before it unloads a package.
    void releaseWizards() { m_wizards.Clear(); }

private:
    void notify(host::TOTAFileNotification code, const std::string& fileName);
    std::size_t find(const std::string& fileName) const;

    NativeServices& m_native;
    DockManager& m_desktop;
    host::TNotifierList<host::IOTAIDENotifier> m_ideNotifiers;
    host::TNotifierList<host::IOTAWizard> m_wizards;
    std::vector<host::ComPtr<WorkbenchModule>> m_modules;
    host::ComPtr<DprojProject> m_project;
};

} // namespace workbench

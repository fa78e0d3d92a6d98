#pragma once
// The in-memory IDE: the services object behind BorlandIDEServices. Tests open, close, rename
// and activate files, make a project active, and decide when the native services (menu, action
// list, image list) are ready; the package sees only the host interfaces.
#include "host/TNotifierList.h"
#include "TSimDesktop.h"
#include "TSimModule.h"
#include "host/BorlandIDEServices.h"
#include "host/INTADesktopServices.h"
#include "host/INTAServices.h"
#include "host/IOTAServices.h"
#include "host/TInterfacedImpl.h"

#include <memory>
#include <string>
#include <vector>

namespace sim {

class TSimNativeServices;

class TSimIDE : public host::TInterfacedImpl<host::IOTAServices, host::IOTAModuleServices, host::IOTAActionServices,
                                             host::IOTAWizardServices, host::INTAServices, host::INTADesktopServices,
                                             host::INTADesktopFieldAddresses> {
public:
    TSimIDE();
    ~TSimIDE() override;

    void* QueryOwnInterface(const host::GUID& aIID) override;

    // IOTAServices
    int AddNotifier(host::IOTAIDENotifier* aNotifier) override { return FIdeNotifiers.Add(aNotifier); }
    void RemoveNotifier(int aIndex) override { FIdeNotifiers.Remove(aIndex); }
    std::string GetProductIdentifier() override { return FProductName; }
    // IOTAModuleServices
    host::ComPtr<host::IOTAModule> FindModule(const std::string& aFileName) override;
    host::ComPtr<host::IOTAProject> GetActiveProject() override;
    // IOTAActionServices: opens the file as the user would; false when it is not on disk.
    bool OpenFile(const std::string& aFileName) override;
    // IOTAWizardServices
    int AddWizard(host::IOTAWizard* aWizard) override { return FWizards.Add(aWizard); }
    void RemoveWizard(int aIndex) override { FWizards.Remove(aIndex); }
    // INTAServices (answered only once ready)
    int AddMasked(vcl::TBitmap* aBitmap, std::int32_t aMaskColor) override;
    vcl::TActionList* GetActionList() override;
    vcl::TImageList* GetImageList() override;
    vcl::TMainMenu* GetMainMenu() override;
    // INTADesktopServices, INTADesktopFieldAddresses (the latter only while the desktop offers it)
    void RegisterDesktopFormClass(const host::TDockableFormClass& aClass, const std::string& aName,
                                  const std::string& aSectionName) override
    {
        FDesktop.RegisterDesktopFormClass(aClass, aName, aSectionName);
    }
    void FocusWindow(vcl::TWinControl& aWindow) override { FDesktop.FocusWindow(aWindow); }
    void ForceShow(host::TDockableForm& aForm) override { FDesktop.ForceShow(aForm); }
    bool IsFloating(host::TDockableForm& aForm) override { return FDesktop.IsFloating(aForm); }
    void RegisterFieldAddress(const std::string& aName, void* aAddress) override
    {
        FDesktop.RegisterFieldAddress(aName, aAddress);
    }
    void UnregisterFieldAddress(void* aAddress) override { FDesktop.UnregisterFieldAddress(aAddress); }

    // The tests' side.
    void SetProductName(std::string aName) { FProductName = std::move(aName); }
    // From now on the lookup of INTAServices succeeds.
    void SetNativeServicesReady(bool aReady) { FNativeReady = aReady; }
    bool NativeServicesReady() const { return FNativeReady; }
    TSimNativeServices& Native() { return *FNative; }
    TSimDesktop& Desktop() { return FDesktop; }

    // Opens a file: a module with a source editor (or, with aSourceEditor false, only a form
    // editor), then file notification 1 to every IDE notifier. Opening an open file only
    // notifies again.
    host::ComPtr<TSimModule> Open(const std::string& aFileName, bool aSourceEditor = true);
    // File notification 2, then the module and its editors go.
    bool Close(const std::string& aFileName);
    // The module and its editors go without the closing being announced (their notifiers are
    // told Destroyed), as when an IDE drops a module on its own.
    bool Destroy(const std::string& aFileName);
    bool Rename(const std::string& aOldName, const std::string& aNewName);
    // A view of the file's source editor becomes active.
    bool Activate(const std::string& aFileName);
    // Makes a project module active (created when new); an empty name: no active project.
    TSimModule* SetActiveProject(const std::string& aFileName, const std::string& aPersonality = "Delphi.Personality");
    TSimModule* ActiveProject() const { return FActiveProject.Get(); }
    TSimModule* Module(const std::string& aFileName) const;
    std::vector<std::string> OpenFiles() const;

    int IdeNotifierCount() const { return FIdeNotifiers.Count(); }
    int WizardCount() const { return FWizards.Count(); }
    // Every registered wizard, in order of registration.
    std::vector<host::IOTAWizard*> Wizards() const;
    // Releases every wizard the IDE holds, as the IDE does when it unloads a package.
    void ReleaseWizards() { FWizards.Clear(); }

private:
    void Notify(host::TOTAFileNotification aCode, const std::string& aFileName);
    std::size_t Find(const std::string& aFileName) const;

    std::string FProductName = "Kavrin Sim IDE";
    bool FNativeReady = false;
    std::unique_ptr<TSimNativeServices> FNative;
    TSimDesktop FDesktop;
    host::TNotifierList<host::IOTAIDENotifier> FIdeNotifiers;
    host::TNotifierList<host::IOTAWizard> FWizards;
    std::vector<host::ComPtr<TSimModule>> FModules;
    host::ComPtr<TSimModule> FActiveProject;
};

} // namespace sim

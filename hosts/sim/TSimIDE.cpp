#include "TSimIDE.h"

#include "rtl/Exception.h"

#include "TSimNativeServices.h"
#include "rtl/Paths.h"
#include "rtl/Text.h"
#include "vcl/TBitmap.h"

#include <filesystem>

namespace sim {

TSimIDE::TSimIDE() : FNative(std::make_unique<TSimNativeServices>()) {}

TSimIDE::~TSimIDE()
{
    for (const auto& module : FModules)
        module->Close();
}

void* TSimIDE::QueryOwnInterface(const host::GUID& aIID)
{
    if (aIID == host::INTAServices::IID && !FNativeReady)
        return nullptr;
    if (aIID == host::INTADesktopFieldAddresses::IID && !FDesktop.OffersFieldAddresses)
        return nullptr;
    return TInterfacedImpl::QueryOwnInterface(aIID);
}

std::size_t TSimIDE::Find(const std::string& aFileName) const
{
    for (std::size_t i = 0; i < FModules.size(); ++i)
        if (rtl::SameFileName(FModules[i]->GetFileName(), aFileName))
            return i;
    return FModules.size();
}

host::ComPtr<host::IOTAModule> TSimIDE::FindModule(const std::string& aFileName)
{
    const std::size_t i = Find(aFileName);
    if (i == FModules.size())
        return nullptr;
    return host::ComPtr<host::IOTAModule>(FModules[i].Get());
}

host::ComPtr<host::IOTAProject> TSimIDE::GetActiveProject()
{
    return host::ComPtr<host::IOTAProject>(FActiveProject.Get());
}

bool TSimIDE::OpenFile(const std::string& aFileName)
{
    std::error_code error;
    // File names are UTF-8, whatever the system's encoding of narrow names.
    const std::filesystem::path file(std::u8string(aFileName.begin(), aFileName.end()));
    if (!std::filesystem::is_regular_file(file, error))
        return false;
    Open(aFileName);
    return true;
}

int TSimIDE::AddMasked(vcl::TBitmap* aBitmap, std::int32_t aMaskColor)
{
    if (!aBitmap)
        return -1;
    if (FNative->ImagesRefused)
        throw rtl::Exception("The IDE's image list takes no more images.");
    return FNative->ImageList().AddMasked(*aBitmap, aMaskColor);
}

vcl::TActionList* TSimIDE::GetActionList()
{
    return &FNative->ActionList();
}

vcl::TImageList* TSimIDE::GetImageList()
{
    return &FNative->ImageList();
}

vcl::TMainMenu* TSimIDE::GetMainMenu()
{
    return &FNative->MainMenu();
}

void TSimIDE::Notify(host::TOTAFileNotification aCode, const std::string& aFileName)
{
    FIdeNotifiers.ForEach([&](host::IOTAIDENotifier& aNotifier) {
        bool cancel = false;
        aNotifier.FileNotification(aCode, aFileName, cancel);
    });
}

host::ComPtr<TSimModule> TSimIDE::Open(const std::string& aFileName, bool aSourceEditor)
{
    std::size_t i = Find(aFileName);
    if (i == FModules.size()) {
        host::ComPtr<TSimModule> created(new TSimModule(aFileName, false));
        created->AddEditor(aSourceEditor);
        FModules.push_back(created);
    }
    // Held across the notification, which may close the file again.
    host::ComPtr<TSimModule> module = FModules[i];
    Notify(host::TOTAFileNotification::ofnFileOpened, aFileName);
    return module;
}

bool TSimIDE::Close(const std::string& aFileName)
{
    const std::size_t i = Find(aFileName);
    if (i == FModules.size())
        return false;
    host::ComPtr<TSimModule> module = FModules[i];
    Notify(host::TOTAFileNotification::ofnFileClosing, module->GetFileName());
    FModules.erase(FModules.begin() + static_cast<std::ptrdiff_t>(i));
    module->Close();
    return true;
}

bool TSimIDE::Destroy(const std::string& aFileName)
{
    const std::size_t i = Find(aFileName);
    if (i == FModules.size())
        return false;
    host::ComPtr<TSimModule> module = FModules[i];
    FModules.erase(FModules.begin() + static_cast<std::ptrdiff_t>(i));
    module->Close();
    return true;
}

bool TSimIDE::Rename(const std::string& aOldName, const std::string& aNewName)
{
    const std::size_t i = Find(aOldName);
    if (i == FModules.size())
        return false;
    FModules[i]->Rename(aNewName);
    return true;
}

bool TSimIDE::Activate(const std::string& aFileName)
{
    const std::size_t i = Find(aFileName);
    if (i == FModules.size())
        return false;
    TSimEditor* editor = FModules[i]->SourceEditor();
    if (!editor)
        return false;
    editor->ActivateView();
    return true;
}

TSimModule* TSimIDE::SetActiveProject(const std::string& aFileName, const std::string& aPersonality)
{
    if (aFileName.empty()) {
        FActiveProject.Reset();
        return nullptr;
    }
    FActiveProject = host::ComPtr<TSimModule>(new TSimModule(aFileName, true, aPersonality));
    return FActiveProject.Get();
}

TSimModule* TSimIDE::Module(const std::string& aFileName) const
{
    const std::size_t i = Find(aFileName);
    return i == FModules.size() ? nullptr : FModules[i].Get();
}

std::vector<std::string> TSimIDE::OpenFiles() const
{
    std::vector<std::string> names;
    for (const auto& module : FModules)
        names.push_back(module->GetFileName());
    return names;
}

std::vector<host::IOTAWizard*> TSimIDE::Wizards() const
{
    std::vector<host::IOTAWizard*> wizards;
    FWizards.ForEach([&](host::IOTAWizard& aWizard) { wizards.push_back(&aWizard); });
    return wizards;
}

} // namespace sim

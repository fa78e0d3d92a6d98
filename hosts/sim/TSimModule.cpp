#include "TSimModule.h"

#include "host/IOTAModuleNotifier.h"

namespace sim {

TSimModule::TSimModule(std::string aFileName, bool aIsProject, std::string aPersonality)
    : FFileName(std::move(aFileName)), FIsProject(aIsProject), FPersonality(std::move(aPersonality))
{
}

void* TSimModule::QueryOwnInterface(const host::GUID& aIID)
{
    if (!FIsProject && aIID == host::IOTAProject::IID)
        return nullptr;
    return TInterfacedImpl::QueryOwnInterface(aIID);
}

host::ComPtr<host::IOTAEditor> TSimModule::GetModuleFileEditor(int aIndex)
{
    if (aIndex < 0 || aIndex >= GetModuleFileCount())
        return nullptr;
    return host::ComPtr<host::IOTAEditor>(FEditors[static_cast<std::size_t>(aIndex)].Get());
}

void TSimModule::AddFile(const std::string& aFileName, bool aIsUnitOrForm)
{
    FAddedFiles.push_back({aFileName, aIsUnitOrForm});
}

void TSimModule::AddEditor(bool aIsSource)
{
    FEditors.emplace_back(new TSimEditor(FFileName, aIsSource));
}

TSimEditor* TSimModule::SourceEditor() const
{
    for (const auto& editor : FEditors)
        if (editor->IsSource())
            return editor.Get();
    return nullptr;
}

void TSimModule::Rename(const std::string& aNewName)
{
    FFileName = aNewName;
    for (const auto& editor : FEditors)
        editor->SetFileName(aNewName);
    FNotifiers.ForEach([&](host::IOTANotifier& aNotifier) {
        host::ComPtr<host::IOTAModuleNotifier> moduleNotifier;
        if (host::Supports(&aNotifier, moduleNotifier))
            moduleNotifier->ModuleRenamed(aNewName);
    });
}

void TSimModule::Close()
{
    for (const auto& editor : FEditors)
        editor->Close();
    FNotifiers.ForEach([](host::IOTANotifier& aNotifier) { aNotifier.Destroyed(); });
    FNotifiers.Clear();
    FEditors.clear();
}

} // namespace sim

#pragma once
// A file open in the in-memory IDE, with its editors; or a project (a module that holds files,
// with a personality).
#include "host/TNotifierList.h"
#include "TSimEditor.h"
#include "host/IOTAModule.h"
#include "host/TInterfacedImpl.h"

#include <string>
#include <vector>

namespace sim {

class TSimModule : public host::TInterfacedImpl<host::IOTAProject> {
public:
    // A plain module answers IOTAModule only; a project also IOTAProject.
    TSimModule(std::string aFileName, bool aIsProject, std::string aPersonality = {});

    void* QueryOwnInterface(const host::GUID& aIID) override;

    int GetModuleFileCount() override { return static_cast<int>(FEditors.size()); }
    host::ComPtr<host::IOTAEditor> GetModuleFileEditor(int aIndex) override;
    int AddNotifier(host::IOTANotifier* aNotifier) override { return FNotifiers.Add(aNotifier); }
    void RemoveNotifier(int aIndex) override { FNotifiers.Remove(aIndex); }
    std::string GetFileName() override { return FFileName; }
    std::string GetPersonality() override { return FPersonality; }
    void AddFile(const std::string& aFileName, bool aIsUnitOrForm) override;

    // The IDE's side.
    void AddEditor(bool aIsSource);
    TSimEditor* Editor(int aIndex) const { return FEditors.at(aIndex).Get(); }
    // The source editor, or none.
    TSimEditor* SourceEditor() const;
    int NotifierCount() const { return FNotifiers.Count(); }
    // Renames the module and its editors, telling every module notifier.
    void Rename(const std::string& aNewName);
    // The module goes away: editors and module notifiers are told and dropped.
    void Close();
    // The files added to this project, in order, with their unit-or-form flag.
    struct TAddedFile {
        std::string FileName;
        bool IsUnitOrForm;
    };
    const std::vector<TAddedFile>& AddedFiles() const { return FAddedFiles; }

private:
    std::string FFileName;
    bool FIsProject;
    std::string FPersonality;
    std::vector<host::ComPtr<TSimEditor>> FEditors;
    host::TNotifierList<host::IOTANotifier> FNotifiers;
    std::vector<TAddedFile> FAddedFiles;
};

} // namespace sim

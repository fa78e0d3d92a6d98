#pragma once
// The IDE's active project as the package sees it: its .lpi file, its personality and adding a
// file, each asked of the IDE. A Pascal project (its main source a .lpr, .dpr, .pas or .pp) is of
// the Delphi personality, so "Add to project" offers itself as it does for a Delphi project.
#include "KavrinLazarus.h"
#include "host/IOTAModule.h"
#include "host/TInterfacedImpl.h"
#include "host/TNotifierList.h"

#include <string>

namespace lazarus {

class LazarusProject : public host::TInterfacedImpl<host::IOTAProject> {
public:
    static constexpr const char* DelphiPersonality = "Delphi.Personality";

    explicit LazarusProject(const TKavrinLazarusIDE& ide) : m_ide(ide) {}

    int GetModuleFileCount() override { return 0; }
    host::ComPtr<host::IOTAEditor> GetModuleFileEditor(int) override { return nullptr; }
    int AddNotifier(host::IOTANotifier* aNotifier) override { return m_notifiers.Add(aNotifier); }
    void RemoveNotifier(int aIndex) override { m_notifiers.Remove(aIndex); }
    std::string GetFileName() override;
    std::string GetPersonality() override;
    // Adds the file to the project and saves the .lpi; throws rtl::Exception naming both when the
    // IDE could not.
    void AddFile(const std::string& aFileName, bool aIsUnitOrForm) override;

    // The project closes: its notifiers hear Destroyed and are dropped.
    void close();

private:
    const TKavrinLazarusIDE& m_ide;
    host::TNotifierList<host::IOTANotifier> m_notifiers;
};

} // namespace lazarus

#pragma once
// A file open in the workbench as the package sees it: a module with one source editor and
// its own notifiers. The editor tabs make one per tab and close it with the tab.
#include "host/TNotifierList.h"
#include "WorkbenchEditor.h"
#include "host/IOTAModule.h"
#include "host/TInterfacedImpl.h"

#include <string>

namespace workbench {

class WorkbenchModule : public host::TInterfacedImpl<host::IOTAModule> {
public:
    explicit WorkbenchModule(std::string fileName);

    int GetModuleFileCount() override { return m_editor ? 1 : 0; }
    host::ComPtr<host::IOTAEditor> GetModuleFileEditor(int aIndex) override;
    int AddNotifier(host::IOTANotifier* aNotifier) override { return m_notifiers.Add(aNotifier); }
    void RemoveNotifier(int aIndex) override { m_notifiers.Remove(aIndex); }
    std::string GetFileName() override { return m_fileName; }

    WorkbenchEditor* editor() const { return m_editor.Get(); }
    int notifierCount() const { return m_notifiers.Count(); }
    // Saved under another name: the module, its editor and the module notifiers hear of it.
    void rename(const std::string& newName);
    // The module goes away: the editor and the module notifiers are told and dropped.
    void close();

private:
    std::string m_fileName;
    host::ComPtr<WorkbenchEditor> m_editor;
    host::TNotifierList<host::IOTANotifier> m_notifiers;
};

} // namespace workbench

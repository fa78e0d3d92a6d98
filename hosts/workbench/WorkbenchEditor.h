#pragma once
// The source editor of an open file as the package sees it: its file name and its notifiers.
// The tab that shows the file tells it when one of its views becomes the current one.
#include "host/TNotifierList.h"
#include "host/IOTAEditor.h"
#include "host/TInterfacedImpl.h"

#include <string>

namespace workbench {

class WorkbenchEditor : public host::TInterfacedImpl<host::IOTASourceEditor> {
public:
    explicit WorkbenchEditor(std::string fileName) : m_fileName(std::move(fileName)) {}

    int AddNotifier(host::IOTANotifier* aNotifier) override { return m_notifiers.Add(aNotifier); }
    void RemoveNotifier(int aIndex) override { m_notifiers.Remove(aIndex); }
    std::string GetFileName() override { return m_fileName; }

    void setFileName(std::string fileName) { m_fileName = std::move(fileName); }
    int notifierCount() const { return m_notifiers.Count(); }
    // The tab of this editor became current: ViewActivated on every editor notifier.
    void activateView();
    // The editor goes away: its notifiers hear Destroyed and are dropped.
    void close();

private:
    std::string m_fileName;
    host::TNotifierList<host::IOTANotifier> m_notifiers;
};

} // namespace workbench

#include "WorkbenchModule.h"

#include "host/IOTAModuleNotifier.h"
#include "vcl/TApplication.h"

namespace workbench {

WorkbenchModule::WorkbenchModule(std::string fileName)
    : m_fileName(std::move(fileName)), m_editor(new WorkbenchEditor(m_fileName))
{
}

host::ComPtr<host::IOTAEditor> WorkbenchModule::GetModuleFileEditor(int aIndex)
{
    if (aIndex != 0 || !m_editor)
        return nullptr;
    return host::ComPtr<host::IOTAEditor>(m_editor.Get());
}

void WorkbenchModule::rename(const std::string& newName)
{
    m_fileName = newName;
    if (m_editor)
        m_editor->setFileName(newName);
    m_notifiers.ForEach([&](host::IOTANotifier& notifier) {
        host::ComPtr<host::IOTAModuleNotifier> moduleNotifier;
        if (host::Supports(&notifier, moduleNotifier))
            vcl::Application().DeliverEvent([&] { moduleNotifier->ModuleRenamed(newName); });
    });
}

void WorkbenchModule::close()
{
    if (m_editor)
        m_editor->close();
    m_notifiers.ForEach([](host::IOTANotifier& notifier) {
        vcl::Application().DeliverEvent([&notifier] { notifier.Destroyed(); });
    });
    m_notifiers.Clear();
    m_editor.Reset();
}

} // namespace workbench

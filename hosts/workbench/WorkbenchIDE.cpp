#include "WorkbenchIDE.h"

#include "DockManager.h"
#include "NativeServices.h"
#include "vcl/TApplication.h"
#include "vcl/TBitmap.h"

namespace workbench {

WorkbenchIDE::WorkbenchIDE(NativeServices& native, DockManager& desktop) : m_native(native), m_desktop(desktop) {}

WorkbenchIDE::~WorkbenchIDE()
{
    for (const auto& module : m_modules)
        module->close();
}

std::size_t WorkbenchIDE::find(const std::string& fileName) const
{
    for (std::size_t i = 0; i < m_modules.size(); ++i)
        if (m_modules[i]->GetFileName() == fileName)
            return i;
    return m_modules.size();
}

host::ComPtr<host::IOTAModule> WorkbenchIDE::FindModule(const std::string& aFileName)
{
    const std::size_t i = find(aFileName);
    if (i == m_modules.size())
        return nullptr;
    return host::ComPtr<host::IOTAModule>(m_modules[i].Get());
}

host::ComPtr<host::IOTAProject> WorkbenchIDE::GetActiveProject()
{
    return host::ComPtr<host::IOTAProject>(m_project.Get());
}

bool WorkbenchIDE::OpenFile(const std::string& aFileName)
{
    return openFileHandler && openFileHandler(aFileName);
}

int WorkbenchIDE::AddMasked(vcl::TBitmap* aBitmap, std::int32_t aMaskColor)
{
    if (!aBitmap)
        return -1;
    return m_native.imageList().AddMasked(*aBitmap, aMaskColor);
}

vcl::TActionList* WorkbenchIDE::GetActionList()
{
    return &m_native.actionList();
}

vcl::TImageList* WorkbenchIDE::GetImageList()
{
    return &m_native.imageList();
}

vcl::TMainMenu* WorkbenchIDE::GetMainMenu()
{
    return &m_native.mainMenu();
}

void WorkbenchIDE::RegisterDesktopFormClass(const host::TDockableFormClass& aClass, const std::string& aName,
                                            const std::string& aSectionName)
{
    m_desktop.registerFormClass(QString::fromUtf8(aClass.ClassName().data(), static_cast<qsizetype>(aClass.ClassName().size())),
                                QString::fromStdString(aName), QString::fromStdString(aSectionName));
}

void WorkbenchIDE::FocusWindow(vcl::TWinControl& aWindow)
{
    m_desktop.focusWindow(aWindow);
}

void WorkbenchIDE::ForceShow(host::TDockableForm& aForm)
{
    m_desktop.forceShow(aForm);
}

bool WorkbenchIDE::IsFloating(host::TDockableForm& aForm)
{
    return m_desktop.isFloating(aForm);
}

void WorkbenchIDE::RegisterFieldAddress(const std::string& aName, void* aAddress)
{
    m_desktop.registerFieldAddress(QString::fromStdString(aName), aAddress);
}

void WorkbenchIDE::UnregisterFieldAddress(void* aAddress)
{
    m_desktop.unregisterFieldAddress(aAddress);
}

void WorkbenchIDE::notify(host::TOTAFileNotification code, const std::string& fileName)
{
    // Each notifier hears it as an event of its own: one that fails is reported and the others
    // are still told.
    m_ideNotifiers.ForEach([&](host::IOTAIDENotifier& notifier) {
        vcl::Application().DeliverEvent([&] {
            bool cancel = false;
            notifier.FileNotification(code, fileName, cancel);
        });
    });
}

host::ComPtr<WorkbenchModule> WorkbenchIDE::openModule(const std::string& fileName)
{
    std::size_t i = find(fileName);
    if (i == m_modules.size())
        m_modules.emplace_back(new WorkbenchModule(fileName));
    // Held across the notification, in which a notifier may do anything.
    host::ComPtr<WorkbenchModule> result = m_modules[i];
    notify(host::TOTAFileNotification::ofnFileOpened, fileName);
    return result;
}

void WorkbenchIDE::closeModule(const std::string& fileName)
{
    const std::size_t i = find(fileName);
    if (i == m_modules.size())
        return;
    host::ComPtr<WorkbenchModule> module = m_modules[i];
    notify(host::TOTAFileNotification::ofnFileClosing, fileName);
    // A notifier may have closed it meanwhile.
    const std::size_t j = find(fileName);
    if (j != m_modules.size())
        m_modules.erase(m_modules.begin() + static_cast<std::ptrdiff_t>(j));
    module->close();
}

std::string WorkbenchIDE::renameModule(const std::string& oldName, const std::string& newName)
{
    if (WorkbenchModule* m = module(oldName))
        m->rename(newName);
    if (!m_project)
        return {};
    try {
        m_project->renameFile(QString::fromStdString(oldName), QString::fromStdString(newName));
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

WorkbenchModule* WorkbenchIDE::module(const std::string& fileName) const
{
    const std::size_t i = find(fileName);
    return i == m_modules.size() ? nullptr : m_modules[i].Get();
}

std::vector<std::string> WorkbenchIDE::openFiles() const
{
    std::vector<std::string> names;
    for (const auto& module : m_modules)
        names.push_back(module->GetFileName());
    return names;
}

void WorkbenchIDE::setActiveProject(host::ComPtr<DprojProject> project)
{
    m_project = std::move(project);
}

} // namespace workbench

#include "LazarusIDE.h"

#include "LazarusDesktop.h"
#include "NativeServices.h"
#include "rtl/Paths.h"
#include "vcl/TApplication.h"
#include "vcl/TBitmap.h"

namespace lazarus {

LazarusIDE::LazarusIDE(const TKavrinLazarusIDE& ide, workbench::NativeServices& native, LazarusDesktop& desktop)
    : m_ide(ide), m_native(native), m_desktop(desktop)
{
}

LazarusIDE::~LazarusIDE()
{
    closeAll();
}

std::size_t LazarusIDE::find(const std::string& fileName) const
{
    for (std::size_t i = 0; i < m_modules.size(); ++i)
        if (rtl::SameFileName(m_modules[i].module->GetFileName(), fileName))
            return i;
    return m_modules.size();
}

workbench::WorkbenchModule* LazarusIDE::module(const std::string& fileName) const
{
    const std::size_t i = find(fileName);
    return i == m_modules.size() ? nullptr : m_modules[i].module.Get();
}

host::ComPtr<host::IOTAModule> LazarusIDE::FindModule(const std::string& aFileName)
{
    return host::ComPtr<host::IOTAModule>(module(aFileName));
}

host::ComPtr<host::IOTAProject> LazarusIDE::GetActiveProject()
{
    return host::ComPtr<host::IOTAProject>(m_project.Get());
}

bool LazarusIDE::OpenFile(const std::string& aFileName)
{
    return m_ide.OpenFile && m_ide.OpenFile(aFileName.c_str()) != 0;
}

int LazarusIDE::AddMasked(vcl::TBitmap* aBitmap, std::int32_t aMaskColor)
{
    if (!aBitmap)
        return -1;
    return m_native.imageList().AddMasked(*aBitmap, aMaskColor);
}

vcl::TActionList* LazarusIDE::GetActionList()
{
    return &m_native.actionList();
}

vcl::TImageList* LazarusIDE::GetImageList()
{
    return &m_native.imageList();
}

vcl::TMainMenu* LazarusIDE::GetMainMenu()
{
    return &m_native.mainMenu();
}

void LazarusIDE::RegisterDesktopFormClass(const host::TDockableFormClass&, const std::string& aName, const std::string&)
{
    m_desktop.registerFormClass(aName);
}

void LazarusIDE::FocusWindow(vcl::TWinControl& aWindow)
{
    m_desktop.focusWindow(aWindow);
}

void LazarusIDE::ForceShow(host::TDockableForm& aForm)
{
    m_desktop.forceShow(aForm);
}

bool LazarusIDE::IsFloating(host::TDockableForm& aForm)
{
    return !m_desktop.isDocked(aForm);
}

void LazarusIDE::notify(host::TOTAFileNotification code, const std::string& fileName)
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

void LazarusIDE::editorOpened(const std::string& fileName)
{
    if (fileName.empty())
        return;
    std::size_t i = find(fileName);
    if (i != m_modules.size()) {
        ++m_modules[i].editors;
        return;
    }
    m_modules.push_back({host::ComPtr<workbench::WorkbenchModule>(new workbench::WorkbenchModule(fileName)), 1});
    notify(host::TOTAFileNotification::ofnFileOpened, fileName);
}

void LazarusIDE::editorActivated(const std::string& fileName)
{
    if (!module(fileName))
        editorOpened(fileName);
    // Held across the notification, in which a notifier may do anything.
    host::ComPtr<workbench::WorkbenchModule> held(module(fileName));
    if (held && held->editor())
        held->editor()->activateView();
}

void LazarusIDE::editorRenamed(const std::string& oldName, const std::string& newName)
{
    if (workbench::WorkbenchModule* m = module(oldName))
        m->rename(newName);
}

void LazarusIDE::editorClosed(const std::string& fileName)
{
    const std::size_t i = find(fileName);
    if (i == m_modules.size() || --m_modules[i].editors > 0)
        return;
    host::ComPtr<workbench::WorkbenchModule> held = m_modules[i].module;
    notify(host::TOTAFileNotification::ofnFileClosing, fileName);
    // A notifier may have closed it meanwhile.
    const std::size_t j = find(fileName);
    if (j != m_modules.size())
        m_modules.erase(m_modules.begin() + static_cast<std::ptrdiff_t>(j));
    held->close();
}

void LazarusIDE::projectOpened()
{
    projectClosed();
    m_project = host::ComPtr<LazarusProject>(new LazarusProject(m_ide));
}

void LazarusIDE::projectClosed()
{
    if (host::ComPtr<LazarusProject> project = std::exchange(m_project, nullptr))
        project->close();
}

void LazarusIDE::closeAll()
{
    while (!m_modules.empty()) {
        m_modules.back().editors = 1;
        editorClosed(m_modules.back().module->GetFileName());
    }
    projectClosed();
}

} // namespace lazarus

#include "LazarusProject.h"

#include "rtl/Exception.h"
#include "rtl/Paths.h"
#include "rtl/Text.h"
#include "vcl/TApplication.h"

namespace lazarus {

std::string LazarusProject::GetFileName()
{
    const char* name = m_ide.ProjectFile ? m_ide.ProjectFile() : nullptr;
    return name ? name : "";
}

std::string LazarusProject::GetPersonality()
{
    const char* main = m_ide.ProjectMainFile ? m_ide.ProjectMainFile() : nullptr;
    const std::string extension = rtl::ExtractFileExt(main ? main : "");
    for (const char* pascal : {".lpr", ".dpr", ".pas", ".pp"})
        if (rtl::AnsiSameText(extension, pascal))
            return DelphiPersonality;
    return {};
}

void LazarusProject::AddFile(const std::string& aFileName, bool)
{
    if (!m_ide.AddFileToProject || m_ide.AddFileToProject(aFileName.c_str()) == 0)
        throw rtl::Exception("Cannot add " + aFileName + " to the project " + GetFileName() + ".");
}

void LazarusProject::close()
{
    m_notifiers.ForEach([](host::IOTANotifier& notifier) {
        vcl::Application().DeliverEvent([&notifier] { notifier.Destroyed(); });
    });
    m_notifiers.Clear();
}

} // namespace lazarus

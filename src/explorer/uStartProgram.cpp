#include "explorer/uStartProgram.h"

#include "host/ILauncher.h"
#include "host/IShellExecute.h"
#include "host/TOSServices.h"
#include "resources/uStartProgramStrings.h"
#include "rtl/Exception.h"
#include "rtl/Format.h"

namespace uStartProgram {

void StartProgramOrRaise(const std::string& aCommandLine, int aShowMode, const std::string& aFailure)
{
    host::ILauncher* launcher = host::OS().Launcher;
    if (!launcher)
        return;
    const unsigned result = launcher->WinExec(aCommandLine, aShowMode);
    if (result > 31)
        return;
    std::string reason = launcher->LastError();
    if (reason.empty())
        reason = result == 2 || result == 3 ? std::string(_sMsgProgramNotFound)
                                            : rtl::Format(_sMsgCannotStartError, {result});
    throw rtl::Exception(aFailure + "\n" + reason);
}

void ShellOpenOrRaise(const std::string& aVerb, const std::string& aFile)
{
    host::IShellExecute* shell = host::OS().Shell;
    if (!shell)
        return;
    const long result = shell->ShellExecute(aVerb, aFile, {}, {}, host::SW_SHOWNORMAL);
    if (result > 32)
        return;
    const std::string reason = result == 2   ? std::string(_sMsgItemMissing)
                               : result == 31 ? std::string(_sMsgNoProgramForItem)
                                              : rtl::Format(_sMsgCannotStartError, {result});
    throw rtl::Exception(rtl::Format(_sMsgCannotOpen, {aFile}) + "\n" + reason);
}

} // namespace uStartProgram

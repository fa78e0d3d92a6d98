#pragma once
// Starts command lines with CreateProcessW, detached: the line reaches the program as given (in
// UTF-16, so no character is lost to a code page), the program inherits no handle, gets a
// console of its own when it is a console program, and its process and thread handles are
// closed at once; nobody waits for it. The program is found as CreateProcessW finds a name (the
// folder of this program, the current folder, the system folders, then PATH), so Explorer and
// cmd are the system's own. The command prompt the package opens, cmd /k cd /d "DIR" (a quote
// doubled inside standing for one), also starts with DIR as its working directory, so it is
// there before it has read its line.
#include "host/ILauncher.h"

#include <optional>
#include <string>
#include <string_view>

namespace win32 {

// DIR of a command prompt's line "cmd /k cd /d DIR" (cmd in any case, with or without ".exe" or
// a folder; DIR quoted or the rest of the line); none for any other line.
std::optional<std::string> CommandPromptFolder(std::string_view aCommandLine);

class TLauncher : public host::ILauncher {
public:
    // 33 when the program was started; else 2 (not found), 3 (path not found), 11 (bad format)
    // or another error number below 32, and 0 for any other failure.
    unsigned WinExec(const std::string& aCommandLine, int aShowMode) override;
};

} // namespace win32

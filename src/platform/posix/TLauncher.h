#pragma once
// Starts Windows command lines on the Linux desktop. The line is split with the Windows rules
// and the program started detached, never through a shell. The Windows programs the package
// names are mapped to their desktop equivalents:
//   Explorer /select, PATH   reveals PATH in the file manager: org.freedesktop.FileManager1
//                            ShowItems over D-Bus through gdbus, else dbus-send, else xdg-open
//                            on the item's folder; Explorer PATH opens PATH with xdg-open.
//   cmd /k cd /d "DIR"       opens a terminal whose working directory is DIR (any other cmd
//                            line opens one in the current directory). The terminal is
//                            x-terminal-emulator, else $TERMINAL, else the first found of
//                            gnome-terminal, konsole, xfce4-terminal, mate-terminal,
//                            lxterminal, kitty, alacritty, foot, xterm; it starts with no
//                            arguments, so DIR needs no quoting.
// Both match by the program's name in any case, with or without ".exe", given bare or with a
// Windows folder; a name holding '/' is always a Linux program. Any other program is started
// as named, found through $PATH when the name has no folder.
#include "host/ILauncher.h"
#include "platform/posix/Spawn.h"

namespace posix {

class TLauncher : public host::ILauncher {
public:
    // aLookup finds every program started (default: FindInPath); tests pass one that answers
    // a recorder program for the desktop programs.
    explicit TLauncher(TProgramLookup aLookup = {});

    // 33 when the program was started, 2 when it is not found, else a Windows error code.
    unsigned WinExec(const std::string& aCommandLine, int aShowMode) override;

private:
    TProgramLookup FLookup;

    unsigned Start(const std::string& aName, std::vector<std::string> aArguments, const std::string& aDirectory,
                   bool aDesktopProgram);
    unsigned Explorer(std::string_view aRest);
    unsigned CommandPrompt(std::string_view aRest);
};

} // namespace posix

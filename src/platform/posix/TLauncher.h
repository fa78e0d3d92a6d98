#pragma once
// Starts Windows command lines on the Linux desktop. The line is split with the Windows rules
// and the program started detached, never through a shell. The Windows programs the package
// names are mapped to their desktop equivalents:
//   Explorer /select, PATH    reveals PATH in the file manager. PATH is all that follows the
//   Explorer /select,"PATH"   comma and the blanks after it, or what the quotes hold, where ""
//                             stands for one '"'. With a session bus, org.freedesktop.FileManager1
//                             ShowItems is called through gdbus, else dbus-send, and watched
//                             away from the caller: when it fails (no file manager answers),
//                             the desktop's file manager selects the item where it has a way
//                             to (nautilus, dolphin and caja with --select, nemo given the
//                             item), else xdg-open opens the item's folder. Without a bus, or
//                             with neither program, that fallback runs at once.
//                             Explorer PATH opens PATH with xdg-open.
//   cmd /k cd /d "DIR"        opens a terminal whose working directory is DIR, where "" inside
//                             the quotes stands for one '"' (any other cmd line opens one in
//                             the current directory). The terminal is $TERMINAL when it is set
//                             and found, else x-terminal-emulator, else the first found of
//                             gnome-terminal, konsole, xfce4-terminal, mate-terminal,
//                             lxterminal, kitty, alacritty, foot, xterm; it starts with no
//                             arguments, so DIR needs no quoting.
// Both match by the program's name in any case, with or without ".exe", given bare or with a
// Windows folder; a name holding '/' is always a Linux program. Any other program is started
// as named, found through $PATH when the name has no folder, with the arguments
// ProgramArguments gives: the Subversion client kavrin-svn reads its switches by its own rules,
// every other program by the Windows rules (CommandLine.h).
#include "host/ILauncher.h"
#include "platform/posix/Spawn.h"

#include <functional>

namespace posix {

// Whether there is a session bus to call the file manager on.
using TBusProbe = std::function<bool()>;
// The program name of the desktop's file manager ("nautilus"), empty when none is known.
using TFileManagerProbe = std::function<std::string()>;

// The session bus is known by its address in $DBUS_SESSION_BUS_ADDRESS, or by the socket
// $XDG_RUNTIME_DIR/bus where a per-user bus listens without announcing its address.
bool SessionBusKnown();

class TLauncher : public host::ILauncher {
public:
    // aLookup finds every program started (default: FindInPath), aSessionBus tells whether
    // the file manager can be called on the bus (default: SessionBusKnown) and aFileManager
    // names the desktop's file manager (default: the default application for folders); tests
    // pass ones that answer a recorder program for the desktop programs, a bus and a file
    // manager as they need them.
    explicit TLauncher(TProgramLookup aLookup = {}, TBusProbe aSessionBus = {}, TFileManagerProbe aFileManager = {});

    // 33 when the program was started, 2 when it is not found, else a Windows error code.
    unsigned WinExec(const std::string& aCommandLine, int aShowMode) override;
    // Names the programs that were tried and not found, or the start that failed.
    std::string LastError() const override { return FLastError; }

private:
    TProgramLookup FLookup;
    TBusProbe FSessionBus;
    TFileManagerProbe FFileManager;
    mutable std::string FLastError;

    TSpawnRequest Request(const std::string& aName, std::vector<std::string> aArguments,
                          const std::string& aDirectory, bool aDesktopProgram) const;
    unsigned Start(std::vector<TSpawnRequest> aChain) const;
    unsigned Explorer(std::string_view aRest) const;
    TSpawnRequest SelectingFileManager(const std::string& aItem) const;
    unsigned CommandPrompt(std::string_view aRest) const;
};

} // namespace posix

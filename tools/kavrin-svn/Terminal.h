#pragma once
// Opening the user's terminal on a command. The terminal is chosen as the launcher chooses it
// for "cmd" (posix::TerminalCandidates: $TERMINAL, x-terminal-emulator, the known ones).
#include "Process.h"

#include <optional>
#include <string>
#include <vector>

namespace kavrinsvn {

struct TTerminal {
    std::string Program;    // the file to start
    TArguments Arguments;   // its argument vector, the command to run at its end
};

// How the terminal named aName takes aCommand: "--" before it for gnome-terminal, "-x" for
// xfce4-terminal and mate-terminal, nothing for kitty and foot, "-e" for every other one (the
// convention x-terminal-emulator follows). None for lxterminal, which takes its command as one
// string to split by the shell's rules, so not every name would arrive whole.
std::optional<TArguments> TerminalArguments(const std::string& aName, const TArguments& aCommand);

// The terminals FindTerminal knows, as the usage text names them: those it looks for after
// $TERMINAL, best first (the launcher's list), and those of the list it passes over, since they
// cannot run a command whole.
struct TKnownTerminals {
    std::vector<std::string> Tried;
    std::vector<std::string> PassedOver;
};
TKnownTerminals KnownTerminals();

// The first terminal found on $PATH that can run aCommand, ready to start; none when there is
// none.
std::optional<TTerminal> FindTerminal(const TArguments& aCommand);

} // namespace kavrinsvn

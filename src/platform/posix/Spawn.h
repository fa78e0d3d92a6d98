#pragma once
// Starting programs for the user: detached, never through a shell, never waited for by the caller.
#include <functional>
#include <string>
#include <vector>

namespace posix {

// Finds a program by name: the full path of the file to start, or empty when there is none.
using TProgramLookup = std::function<std::string(const std::string& aName)>;

// The lookup a shell makes: a name holding '/' names the file itself; any other name is
// searched in the folders of $PATH for an executable file.
std::string FindInPath(const std::string& aName);

// The terminal programs to try, best first: $TERMINAL when it is set, then
// x-terminal-emulator (the one the system's alternatives name), then gnome-terminal, konsole,
// xfce4-terminal, mate-terminal, lxterminal, kitty, alacritty, foot and xterm.
std::vector<std::string> TerminalCandidates();

struct TSpawnRequest {
    std::string Program;                // the file to start
    std::vector<std::string> Arguments; // the argument vector, its name first
    std::string Directory;              // working directory; empty: this process's
    bool DiscardOutput = false;         // send standard output to /dev/null
};

// Starts the program in a session of its own, away from us: a short-lived child forks a watcher
// and exits at once, the watcher starts the program (posix_spawn) and reports back, so the
// program belongs to init, never becomes our zombie and outlives us. Its standard input is
// /dev/null, its signal mask and handlers are the defaults, and it inherits no descriptor beyond
// the standard three. Answers 0 when it was started, else the errno that stopped it (ENOTDIR
// also when the working directory cannot be entered).
int SpawnDetached(const TSpawnRequest& aRequest);

// The same for a program and its fallbacks: the watcher starts the first request and, unless
// it is the last, waits for it; when it cannot be started or ends with anything but exit status
// 0, the next one is started in its place. The caller waits only for the first start to be
// known: answers 0 as soon as one request was started, else the errno that stopped the last.
int SpawnDetachedChain(const std::vector<TSpawnRequest>& aChain);

// The Windows error code that matches a failure to start: 2 file not found, 3 path not found,
// 5 access denied, 11 bad format, 0 out of resources for anything else.
unsigned WindowsErrorOf(int aErrno);

} // namespace posix

#pragma once
// Starting a program from a command line, without waiting for it.
#include <string>

namespace host {

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOW = 5;

class ILauncher {
public:
    virtual ~ILauncher() = default;
    // Starts the command line detached. Answers a value above 31 when the program was started,
    // else an error code (2: file not found, 11: bad format, 0: out of resources).
    virtual unsigned WinExec(const std::string& aCommandLine, int aShowMode) = 0;
    // Why the last WinExec that answered an error started nothing, in a sentence for the user
    // ("No terminal was found: ..."); empty when the launcher has nothing to add to the code.
    virtual std::string LastError() const { return {}; }
};

} // namespace host

#pragma once
// Program starts and shell execute calls in the in-memory IDE: recorded, never carried out, so
// that tests read exactly what the package asked for. A scenario can make programs missing:
// their starts are still recorded but fail as a start of a program that is not installed does,
// and the shell's open fails as the desktop's does for an item that is not there.
#include "host/ILauncher.h"
#include "host/IShellExecute.h"
#include "TSimPlatform.h"

#include <set>
#include <string>
#include <vector>

namespace sim {

struct TLaunch {
    std::string CommandLine;
    int ShowMode = 0;
};

struct TShellCall {
    std::string Verb;
    std::string File;
    std::string Parameters;
    std::string Directory;
    int ShowCmd = 0;
};

class TSimLauncher : public host::ILauncher, public host::IShellExecute {
public:
    // The name of the shell's own opener among the missing programs: with it missing, the
    // shell's open finds no program for anything.
    static constexpr const char* ShellOpener = "shell";

    unsigned WinExec(const std::string& aCommandLine, int aShowMode) override;
    std::string LastError() const override { return FLastError; }
    // 2 for a file that does not exist (an address always does), 31 with the opener missing.
    long ShellExecute(const std::string& aVerb, const std::string& aFile, const std::string& aParameters,
                      const std::string& aDirectory, int aShowCmd) override;
    // Recorded with the item's path, as the shell would resolve its ID list; false for an item
    // that is no longer there or has no path, or with the opener missing.
    bool ShellExecuteEx(const host::TShellExecuteInfo& aInfo) override;

    // Programs by name ("cmd", "Explorer", "kavrin-svn"), compared without case and ".exe".
    void SetMissing(const std::string& aProgram);

    std::vector<TLaunch> Launches;
    std::vector<TShellCall> ShellCalls;

private:
    std::set<std::string> FMissing;
    std::string FLastError;
};

} // namespace sim

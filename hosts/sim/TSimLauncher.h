#pragma once
// Program starts and shell execute calls in the in-memory IDE: recorded, never carried out, so
// that tests read exactly what the package asked for.
#include "host/ILauncher.h"
#include "host/IShellExecute.h"
#include "TSimPlatform.h"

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
    unsigned WinExec(const std::string& aCommandLine, int aShowMode) override
    {
        Launches.push_back({aCommandLine, aShowMode});
        return 33;
    }
    long ShellExecute(const std::string& aVerb, const std::string& aFile, const std::string& aParameters,
                      const std::string& aDirectory, int aShowCmd) override
    {
        ShellCalls.push_back({aVerb, aFile, aParameters, aDirectory, aShowCmd});
        return 42;
    }

    // Recorded with the item's path, as the shell would resolve its ID list.
    bool ShellExecuteEx(const host::TShellExecuteInfo& aInfo) override
    {
        std::string file = aInfo.File;
        if ((aInfo.Mask & host::SEE_MASK_INVOKEIDLIST) != 0)
            file = ShellItemPath(aInfo.IDList).value_or(std::string());
        ShellCalls.push_back({aInfo.Verb, file, {}, {}, aInfo.Show});
        return !file.empty();
    }

    std::vector<TLaunch> Launches;
    std::vector<TShellCall> ShellCalls;
};

} // namespace sim

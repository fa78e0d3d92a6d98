#pragma once
// The shell's "open" on the Linux desktop: a file or an address (mailto:, http:, https:, any
// scheme) is handed to xdg-open, started detached like every program we start. Parameters are
// not passed on: xdg-open takes one item.
#include "host/IShellExecute.h"
#include "platform/posix/Spawn.h"

namespace posix {

class TShellExecute : public host::IShellExecute {
public:
    // aLookup finds xdg-open (default: FindInPath); tests pass one that answers a recorder.
    explicit TShellExecute(TProgramLookup aLookup = {});

    // Verb "open" or empty, in any case. Answers 42 when xdg-open was started; 2 for a file
    // that does not exist or an empty name, 31 (no association) for another verb or when
    // xdg-open is missing, else a Windows error code. A relative file is taken in aDirectory,
    // which is also xdg-open's working directory.
    long ShellExecute(const std::string& aVerb, const std::string& aFile, const std::string& aParameters,
                      const std::string& aDirectory, int aShowCmd) override;
    // An item named by its ID list opens as its path does; a place outside the file system
    // has no action.
    bool ShellExecuteEx(const host::TShellExecuteInfo& aInfo) override;

private:
    TProgramLookup FLookup;
};

} // namespace posix

#pragma once
// The shell's "perform a verb on a file or address" call (open a link, a mail address, a file
// with its default program).
#include <string>

namespace host {

class IShellExecute {
public:
    virtual ~IShellExecute() = default;
    // Answers a value above 32 on success, as the shell does.
    virtual long ShellExecute(const std::string& aVerb, const std::string& aFile, const std::string& aParameters,
                              const std::string& aDirectory, int aShowCmd) = 0;
};

} // namespace host

#pragma once
// The shell's "perform a verb on a file or address" call (open a link, a mail address, a file
// with its default program).
#include "host/TItemIDList.h"

#include <cstdint>
#include <string>

namespace host {

// With this mask the item is named by its absolute ID list rather than by a file name.
constexpr std::uint32_t SEE_MASK_INVOKEIDLIST = 12;

struct TShellExecuteInfo {
    std::uint32_t Mask = 0;
    std::string Verb;   // empty: the item's default action
    std::string File;   // without SEE_MASK_INVOKEIDLIST
    TItemIDList IDList; // with SEE_MASK_INVOKEIDLIST
    int Show = 1;
};

class IShellExecute {
public:
    virtual ~IShellExecute() = default;
    // Answers a value above 32 on success, as the shell does.
    virtual long ShellExecute(const std::string& aVerb, const std::string& aFile, const std::string& aParameters,
                              const std::string& aDirectory, int aShowCmd) = 0;
    // The same for an item the shell names (an ID list with SEE_MASK_INVOKEIDLIST); true when
    // the command was started.
    virtual bool ShellExecuteEx(const TShellExecuteInfo& aInfo) = 0;
};

} // namespace host

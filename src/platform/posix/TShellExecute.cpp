#include "platform/posix/TShellExecute.h"

#include "platform/posix/ShellItemIDs.h"

#include "rtl/Text.h"

#include <sys/stat.h>

namespace posix {

namespace {

constexpr long Done = 42;
constexpr long FileNotFound = 2;
constexpr long NoAssociation = 31;

// "scheme:" of at least two characters (a letter, then letters, digits, '+', '-', '.'), so
// that an address is told from a path.
bool IsAddress(const std::string& aText)
{
    const std::size_t colon = aText.find(':');
    if (colon == std::string::npos || colon < 2)
        return false;
    auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!isLetter(aText[0]))
        return false;
    for (std::size_t i = 1; i < colon; ++i) {
        const char c = aText[i];
        if (!isLetter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.')
            return false;
    }
    return true;
}

bool Exists(const std::string& aPath)
{
    struct stat info {};
    return ::stat(aPath.c_str(), &info) == 0;
}

} // namespace

TShellExecute::TShellExecute(TProgramLookup aLookup)
    : FLookup(aLookup ? std::move(aLookup) : TProgramLookup(FindInPath))
{
}

long TShellExecute::ShellExecute(const std::string& aVerb, const std::string& aFile, const std::string& /*aParameters*/,
                                 const std::string& aDirectory, int /*aShowCmd*/)
{
    if (!aVerb.empty() && !rtl::AnsiSameText(aVerb, "open"))
        return NoAssociation;
    if (aFile.empty())
        return FileNotFound;
    std::string item = aFile;
    if (!IsAddress(item)) {
        if (item.front() != '/' && !aDirectory.empty())
            item = aDirectory + (aDirectory.back() == '/' ? "" : "/") + item;
        if (!Exists(item))
            return FileNotFound;
    }
    const std::string opener = FLookup("xdg-open");
    if (opener.empty())
        return NoAssociation;
    const int error = SpawnDetached({opener, {"xdg-open", item}, aDirectory, true});
    return error == 0 ? Done : static_cast<long>(WindowsErrorOf(error));
}

bool TShellExecute::ShellExecuteEx(const host::TShellExecuteInfo& aInfo)
{
    std::string file = aInfo.File;
    if ((aInfo.Mask & host::SEE_MASK_INVOKEIDLIST) != 0) {
        const std::optional<std::string> path = ShellPathOf(aInfo.IDList);
        if (!path)
            return false;
        file = *path;
    }
    return ShellExecute(aInfo.Verb, file, {}, {}, aInfo.Show) > 32;
}

} // namespace posix

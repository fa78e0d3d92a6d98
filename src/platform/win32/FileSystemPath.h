#pragma once
// Whether a path names a place of the file system: a drive's path ("C:\...") or a share's
// ("\\server\share\..."), either delimiter. A place outside the file system has a name instead
// ("::{CLSID}", "rfDesktop").
#include <string_view>

namespace win32 {

constexpr bool IsFileSystemPath(std::string_view aPath)
{
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    const auto delimiter = [](char c) { return c == '\\' || c == '/'; };
    if (aPath.size() >= 3 && letter(aPath[0]) && aPath[1] == ':' && delimiter(aPath[2]))
        return true;
    return aPath.size() > 2 && delimiter(aPath[0]) && delimiter(aPath[1]);
}

} // namespace win32

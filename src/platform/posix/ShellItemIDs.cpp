#include "platform/posix/ShellItemIDs.h"

#include <vector>

namespace posix {

std::optional<std::string> ShellPathOf(const host::TItemIDList& aID)
{
    if (aID.Empty() || aID.Segment(0).empty() || aID.Segment(0).front() != '/')
        return std::nullopt;
    std::string path = aID.Segment(0);
    for (std::size_t i = 1; i < aID.Count(); ++i) {
        if (path.back() != '/')
            path += '/';
        path += aID.Segment(i);
    }
    return path;
}

std::optional<host::TItemIDList> ShellIDOfPath(std::string_view aPath)
{
    if (aPath.empty() || aPath.front() != '/')
        return std::nullopt;
    std::vector<std::string> segments{"/"};
    std::size_t start = 1;
    while (start <= aPath.size()) {
        std::size_t end = aPath.find('/', start);
        if (end == std::string_view::npos)
            end = aPath.size();
        const std::string_view name = aPath.substr(start, end - start);
        if (!name.empty() && name != ".")
            segments.emplace_back(name);
        start = end + 1;
    }
    return host::TItemIDList(std::move(segments));
}

host::TItemIDList ShellVirtualID(std::string_view aName)
{
    return host::TItemIDList({":" + std::string(aName)});
}

std::string ShellVirtualName(const host::TItemIDList& aID)
{
    if (aID.Count() != 1 || aID.Segment(0).empty() || aID.Segment(0).front() != ':')
        return {};
    return aID.Segment(0).substr(1);
}

std::string ShellDisplayName(const std::string& aPath)
{
    if (aPath == "/")
        return "File System";
    const std::size_t slash = aPath.find_last_of('/');
    return slash == std::string::npos ? aPath : aPath.substr(slash + 1);
}

} // namespace posix

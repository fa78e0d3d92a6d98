#include "platform/posix/TVcsStatusTable.h"

namespace posix {

using host::TItemStatus;

namespace {

// The folder above a relative path: "a/b" for "a/b/c", "" for "c".
std::string_view ParentOf(std::string_view aRelative)
{
    const std::size_t slash = aRelative.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : aRelative.substr(0, slash);
}

// Whether a relative path lies in the version-control system's own folder, whose items are none
// of the working copy's.
bool InAdminFolder(std::string_view aRelative)
{
    for (std::size_t start = 0; start <= aRelative.size();) {
        const std::size_t end = std::min(aRelative.find('/', start), aRelative.size());
        const std::string_view name = aRelative.substr(start, end - start);
        if (name == ".svn" || name == ".git")
            return true;
        start = end + 1;
    }
    return false;
}

} // namespace

void TVcsStatusTable::Add(std::string_view aRelative, TItemStatus aStatus)
{
    while (!aRelative.empty() && aRelative.back() == '/')
        aRelative.remove_suffix(1);
    FItems.insert_or_assign(std::string(aRelative), aStatus);
    if (!IsChange(aStatus) || aRelative.empty())
        return;
    // Every folder above, up to the top, holds the change; a folder marked already has its
    // folders above marked too.
    for (std::string_view folder = ParentOf(aRelative);; folder = ParentOf(folder)) {
        if (!FChangedFolders.emplace(folder).second || folder.empty())
            break;
    }
}

TItemStatus TVcsStatusTable::Of(std::string_view aRelative, bool aIsFolder) const
{
    if (FFailed || InAdminFolder(aRelative))
        return TItemStatus::None;
    TItemStatus own = TItemStatus::Normal;
    if (const auto found = FItems.find(std::string(aRelative)); found != FItems.end()) {
        own = found->second;
    } else {
        // Not reported: inside an unversioned or ignored folder the item is as that folder, else
        // versioned and unchanged.
        for (std::string_view folder = aRelative; !folder.empty();) {
            folder = ParentOf(folder);
            const auto above = FItems.find(std::string(folder));
            if (above != FItems.end() &&
                (above->second == TItemStatus::Unversioned || above->second == TItemStatus::Ignored))
                return above->second;
        }
        if (aIsFolder && FFoldersByFiles && !aRelative.empty() && !FVersionedFolders.contains(std::string(aRelative)))
            return TItemStatus::Unversioned;
    }
    if (aIsFolder && own == TItemStatus::Normal && FChangedFolders.contains(std::string(aRelative)))
        return TItemStatus::Modified;
    return own;
}

TItemStatus TVcsStatusTable::OfPath(std::string_view aPath, bool aIsFolder) const
{
    if (aPath.size() < FRoot.size() || aPath.substr(0, FRoot.size()) != FRoot)
        return TItemStatus::None;
    std::string_view rest = aPath.substr(FRoot.size());
    if (!rest.empty() && rest.front() != '/' && FRoot != "/")
        return TItemStatus::None;
    while (!rest.empty() && rest.front() == '/')
        rest.remove_prefix(1);
    while (!rest.empty() && rest.back() == '/')
        rest.remove_suffix(1);
    return Of(rest, aIsFolder);
}

bool TVcsStatusTable::IsOpaqueFolder(std::string_view aRelative) const
{
    const auto found = FItems.find(std::string(aRelative));
    return found != FItems.end() && (found->second == TItemStatus::Unversioned || found->second == TItemStatus::Ignored);
}

} // namespace posix

#pragma once
// An item's version-control status, as the shell namespace answers it for the tree: the state a
// Subversion or Git client's overlay shows on the item's icon. A folder whose own state is
// normal shows Modified when anything below it is modified, added, deleted, conflicted or
// missing. None: the item lies in no working copy, or its working copy cannot be read.
#include <cstdint>
#include <string>
#include <string_view>

namespace host {

enum class TItemStatus : std::uint8_t { None, Normal, Modified, Added, Deleted, Conflicted, Unversioned, Ignored, Missing };

// The status's word: "none", "normal", "modified", ... as the in-memory IDE's queries and the
// workbench's tool tips name it.
constexpr std::string_view ItemStatusWord(TItemStatus aStatus)
{
    switch (aStatus) {
    case TItemStatus::Normal:
        return "normal";
    case TItemStatus::Modified:
        return "modified";
    case TItemStatus::Added:
        return "added";
    case TItemStatus::Deleted:
        return "deleted";
    case TItemStatus::Conflicted:
        return "conflicted";
    case TItemStatus::Unversioned:
        return "unversioned";
    case TItemStatus::Ignored:
        return "ignored";
    case TItemStatus::Missing:
        return "missing";
    case TItemStatus::None:
        break;
    }
    return "none";
}

// What the namespace knows of an item's status when asked: the status last read, and whether a
// reading of its working copy is still under way (its answer comes later, on the host's loop).
struct TItemStatusInfo {
    TItemStatus Status = TItemStatus::None;
    bool Pending = false;

    bool operator==(const TItemStatusInfo&) const = default;
};

// Told on the host's loop when statuses under a folder (a working copy's top) have been read
// again. Whoever shows items registers with the namespace and unregisters before it goes.
class IItemStatusListener {
public:
    virtual ~IItemStatusListener() = default;
    virtual void ItemStatusChanged(const std::string& aFolder) = 0;
};

} // namespace host

#pragma once
// The statuses of one working copy, as one reading of it found them: the items the version-control
// system reported (everything it did not report is normal, or takes the state of an unversioned or
// ignored folder above it) and the folders that hold a change below them. Made on the status
// worker, then only read, on the host's loop; it never touches the disk.
#include "host/TItemStatus.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace posix {

class TVcsStatusTable {
public:
    TVcsStatusTable() = default;
    explicit TVcsStatusTable(std::string aRoot) : FRoot(std::move(aRoot)) {}

    // The working copy's top folder, without a final '/'.
    const std::string& Root() const { return FRoot; }
    // The reading failed (a broken or unreadable working copy): every item answers None.
    bool Failed() const { return FFailed; }
    const std::string& Error() const { return FError; }
    void Fail(std::string aError)
    {
        FFailed = true;
        FError = std::move(aError);
        FItems.clear();
        FChangedFolders.clear();
    }

    // Records an item's own status by its path relative to the top ("" for the top, no final
    // '/'); a change also marks every folder above it.
    void Add(std::string_view aRelative, host::TItemStatus aStatus);
    // For systems that version files only (Git): the folders that hold a versioned file. A folder
    // neither reported nor holding one is unversioned.
    void AddVersionedFolder(std::string_view aRelative) { FVersionedFolders.emplace(aRelative); }
    void TrackFoldersByFiles() { FFoldersByFiles = true; }

    // The status of the item at a path relative to the top.
    host::TItemStatus Of(std::string_view aRelative, bool aIsFolder) const;
    // The same for a full path; None for one outside the working copy.
    host::TItemStatus OfPath(std::string_view aPath, bool aIsFolder) const;

    std::size_t ReportedCount() const { return FItems.size(); }
    // Whether a folder's entries are all of one state the reading reported for the folder as a
    // whole (unversioned or ignored): nothing under it is worth watching.
    bool IsOpaqueFolder(std::string_view aRelative) const;

private:
    std::string FRoot;
    bool FFailed = false;
    std::string FError;
    bool FFoldersByFiles = false;
    std::unordered_map<std::string, host::TItemStatus> FItems;
    std::unordered_set<std::string> FChangedFolders;
    std::unordered_set<std::string> FVersionedFolders;
};

// Whether a status counts as a change that a folder above the item shows.
constexpr bool IsChange(host::TItemStatus aStatus)
{
    using host::TItemStatus;
    return aStatus == TItemStatus::Modified || aStatus == TItemStatus::Added || aStatus == TItemStatus::Deleted ||
           aStatus == TItemStatus::Conflicted || aStatus == TItemStatus::Missing;
}

} // namespace posix

#pragma once
// The package's file calls on the real file system.
//
// Entry attributes: Hidden when the name begins with '.', ReadOnly when the owner may not
// write it, System for entries that are neither files nor folders (sockets, pipes, device
// nodes): the things a user never made and no program keeps data in. A link counts as what it
// points to; a dangling link is a plain file entry.
#include "host/IFileSystem.h"

namespace posix {

class TFileSystem : public host::IFileSystem {
public:
    bool FileExists(const std::string& aPath) override;
    bool DirectoryExists(const std::string& aPath) override;
    host::TFileResult CreateDir(const std::string& aPath) override;
    // Copies content, permissions and modification time. With aFailIfExists the target is
    // created exclusively, so a file that exists or appears meanwhile is never touched, and a
    // failed copy removes only the file it created; otherwise the copy is written beside the
    // target (under a name that fits however long the target's is) and renamed over it, so the
    // target is never seen half-written. A source that ends before the size it had when the copy
    // began (cut short meanwhile) fails the copy, which says so and leaves nothing behind.
    host::TFileResult CopyFile(const std::string& aSource, const std::string& aTarget, bool aFailIfExists) override;
    std::optional<host::TEntryAttributes> FindEntry(const std::string& aFolder, const std::string& aName) override;
};

} // namespace posix

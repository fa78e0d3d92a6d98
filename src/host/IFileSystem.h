#pragma once
// The few file-system calls the package makes for the user.
#include <optional>
#include <string>

namespace host {

struct TEntryAttributes {
    bool IsDirectory = false;
    bool Hidden = false;
    bool ReadOnly = false;
    bool System = false;
};

class IFileSystem {
public:
    virtual ~IFileSystem() = default;
    virtual bool FileExists(const std::string& aPath) = 0;      // an existing entry that is not a folder
    virtual bool DirectoryExists(const std::string& aPath) = 0;
    // Creates one directory; its parent must exist. False when it exists already or fails.
    virtual bool CreateDir(const std::string& aPath) = 0;
    // Copies a file. With aFailIfExists an existing target is never replaced, even when another
    // process creates it meanwhile.
    virtual bool CopyFile(const std::string& aSource, const std::string& aTarget, bool aFailIfExists) = 0;
    // The entry named aName directly inside aFolder, with its attributes, or none.
    virtual std::optional<TEntryAttributes> FindEntry(const std::string& aFolder, const std::string& aName) = 0;
};

} // namespace host

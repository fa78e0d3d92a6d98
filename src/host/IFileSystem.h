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

// How a file operation ended: Code 0 for success, ERROR_FILE_EXISTS when the target was there
// already, else the system's error number; Text says why in the system's words.
struct TFileResult {
    int Code = 0;
    std::string Text;
    bool Ok() const { return Code == 0; }
    explicit operator bool() const { return Ok(); }
};

constexpr int ERROR_FILE_EXISTS = 80;

class IFileSystem {
public:
    virtual ~IFileSystem() = default;
    virtual bool FileExists(const std::string& aPath) = 0;      // an existing entry that is not a folder
    virtual bool DirectoryExists(const std::string& aPath) = 0;
    // Creates one directory; its parent must exist. Fails when it exists already (Code
    // ERROR_FILE_EXISTS) or cannot be made; Text is then the system's reason alone
    // ("Permission denied"), for the caller to put after what it was doing.
    virtual TFileResult CreateDir(const std::string& aPath) = 0;
    // Copies a regular file; anything else (a folder, a pipe, a device) fails at once. With
    // aFailIfExists an existing target is never replaced, even when another process creates it
    // meanwhile. A failed copy leaves nothing half-written behind.
    virtual TFileResult CopyFile(const std::string& aSource, const std::string& aTarget, bool aFailIfExists) = 0;
    // The entry named aName directly inside aFolder, with its attributes, or none.
    virtual std::optional<TEntryAttributes> FindEntry(const std::string& aFolder, const std::string& aName) = 0;
};

} // namespace host

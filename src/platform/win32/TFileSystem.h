#pragma once
// The package's file calls through the wide Windows API. Entry attributes are the entry's own
// (FindFirstFileW): hidden, read-only and system as the file system keeps them, so a
// version-control marker that carries the system attribute is told apart.
#include "host/IFileSystem.h"

namespace win32 {

class TFileSystem : public host::IFileSystem {
public:
    bool FileExists(const std::string& aPath) override;
    bool DirectoryExists(const std::string& aPath) override;
    host::TFileResult CreateDir(const std::string& aPath) override;
    // Copies with CopyFileW into a file of its own beside the target, then moves it into place
    // with MoveFileExW: without aFailIfExists over the target, else only when there is none, so a
    // target that exists or appears meanwhile is never touched and nobody sees a half-written one.
    // Only a file on disk is copied: a folder, a device or a pipe fails at once. The file beside
    // the target has a name that fits however long the target's is. A copy shorter than the
    // source was when the copy began (cut short meanwhile) fails and is removed. Codes are the
    // system's error numbers (ERROR_FILE_EXISTS for an existing target).
    host::TFileResult CopyFile(const std::string& aSource, const std::string& aTarget, bool aFailIfExists) override;
    // aName is one entry name: none for an empty name, ".", "..", or a name holding a delimiter or
    // a wildcard.
    std::optional<host::TEntryAttributes> FindEntry(const std::string& aFolder, const std::string& aName) override;
};

} // namespace win32

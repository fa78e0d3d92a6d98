#pragma once
// Reading one folder of the file system for the shell namespace: each entry's name and whether
// it is a folder, taken from the directory entry itself wherever it tells the type, so that a
// folder of many entries costs one pass and no stat per entry.
#include <string>
#include <vector>

namespace posix {

struct TShellDirEntry {
    std::string Name;
    bool IsFolder = false;
};

// The entries of aPath ("." and ".." left out; names starting with '.', hidden by convention,
// only with aHidden). A symbolic link counts as what it points to; a dangling one as a file.
// An unreadable folder gives none.
std::vector<TShellDirEntry> ReadShellDirectory(const std::string& aPath, bool aHidden);

// Whether aPath is a folder (following links).
bool IsShellFolderPath(const std::string& aPath);

} // namespace posix

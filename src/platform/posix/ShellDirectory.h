#pragma once
// Reading one folder of the file system for the shell namespace: each entry's name and whether
// it is a folder, taken from the directory entry itself wherever it tells the type, so that a
// folder of many entries costs one pass and no stat per entry. The names are gathered back to
// back in one string, not one allocation each.
#include "host/IShellNamespace.h"

#include <string>

namespace posix {

// What ReadShellDirectory keeps of a folder.
struct TShellDirFilter {
    bool Folders = true;
    bool NonFolders = true;
    bool Hidden = false; // names starting with '.', hidden by convention
};

// Appends the entries of aPath that aFilter keeps to aNames ("." and ".." left out), in the order
// the folder gives them; Prefix is left alone. A symbolic link counts as what it points to; a
// dangling one as a file. An unreadable folder adds none.
void ReadShellDirectory(const std::string& aPath, TShellDirFilter aFilter, host::TShellNames& aNames);

// Whether aPath is a folder (following links).
bool IsShellFolderPath(const std::string& aPath);

} // namespace posix

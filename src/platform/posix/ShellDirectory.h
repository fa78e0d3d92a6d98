#pragma once
// Reading one folder of the file system for the shell namespace: each entry's name and whether
// it is a folder, taken from the directory entry itself wherever it tells the type, so that a
// folder of many entries costs one pass and no stat per entry. The names are gathered back to
// back in one string, not one allocation each.
#include "host/IShellNamespace.h"

#include <string>
#include <vector>

namespace posix {

// What ReadShellDirectory keeps of a folder.
struct TShellDirFilter {
    bool Folders = true;
    bool NonFolders = true;
    bool Hidden = false; // names starting with '.', hidden by convention
};

// Appends the entries of aPath that aFilter keeps to aNames ("." and ".." left out), in the order
// the folder gives them; Prefix is left alone. A symbolic link counts as what it points to; a
// dangling one as a file. An unreadable folder adds none and says why in aNames.Unreadable.
void ReadShellDirectory(const std::string& aPath, TShellDirFilter aFilter, host::TShellNames& aNames);

// Appends the entries among aNames (each given once) that aPath holds now and aFilter keeps to
// aFound, as ReadShellDirectory would list them, in the order given; one look at each name, no
// reading of the folder. Names that cannot be entries ("", ".", "..", names holding '/') are none.
void ProbeShellEntries(const std::string& aPath, TShellDirFilter aFilter, const std::vector<std::string>& aNames,
                       host::TShellNames& aFound);

// Whether aPath is a folder (following links).
bool IsShellFolderPath(const std::string& aPath);

} // namespace posix

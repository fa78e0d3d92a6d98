#pragma once
// How the shell namespace over the file system spells its item ID lists. The empty list is the
// desktop, a virtual folder. A list's first segment is an anchor: an absolute path ("/",
// "/home/ann/Desktop") or, after a ':', the name of a virtual place with no file-system folder
// (":rfNetwork"). Every further segment is one entry name inside the folder before it. A path
// resolved directly is anchored at "/" ("/a/b" is "/", "a", "b"); the desktop's items are
// anchored at their own paths, so that each is one segment below the desktop.
#include "host/TItemIDList.h"

#include <optional>
#include <string>
#include <string_view>

namespace posix {

// The file-system path a list names; none for the desktop and the virtual places.
std::optional<std::string> ShellPathOf(const host::TItemIDList& aID);
// The list of an absolute path, anchored at "/"; empty segments and "." are dropped. None for a
// path that is not absolute.
std::optional<host::TItemIDList> ShellIDOfPath(std::string_view aPath);
// The list of a virtual place, and the place a list names (empty for others).
host::TItemIDList ShellVirtualID(std::string_view aName);
std::string ShellVirtualName(const host::TItemIDList& aID);
// The last name of a path, or "File System" for "/".
std::string ShellDisplayName(const std::string& aPath);

} // namespace posix

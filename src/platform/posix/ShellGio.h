#pragma once
// What the shell namespace asks of the desktop through GIO (GLib): the MIME database's types and
// their icons, the applications that open a type and the trash. GLib stays inside ShellGio.cpp;
// callers see plain C++.
//
// GLib reads the user's folders (HOME, XDG_DATA_HOME, XDG_CONFIG_HOME) once per process, the
// first time it is asked: a test points them elsewhere before its first call.
#include "host/IShellNamespace.h"

#include <string>
#include <string_view>
#include <vector>

namespace posix {

constexpr const char* FolderContentType = "inode/directory";

// The content type of an entry by its name alone, as the MIME database's patterns tell it
// ("text/x-pascal" for "unit1.pas", "application/octet-stream" for a name they do not know).
// Never reads the file.
std::string ContentTypeOfName(std::string_view aName);
// The content type of an existing item: a folder's, or a file's from its name and, where the name
// does not tell it for sure, from its first bytes. The name's type when the item cannot be read.
std::string ContentTypeOfItem(const std::string& aPath, bool aIsFolder);
// The icon of a content type: the type's own icon and the generic one of its kind
// ("text-x-pascal", "text-x-generic").
host::TShellIconName IconOfContentType(const std::string& aType);

struct TDesktopApp {
    std::string ID;   // the desktop file's ID, "org.gnome.gedit.desktop"
    std::string Name; // as the desktop shows it, "Text Editor"
};

// The applications that open items of a type, the default one first, then the others the
// desktop's application lists and the applications' own MIME types offer (those of the types it
// is a kind of included).
std::vector<TDesktopApp> AppsForContentType(const std::string& aType);
// Starts the application of that ID on the files (GIO expands its command line into an argument
// vector and starts it without a shell); false with the reason when it cannot.
bool LaunchDesktopApp(const std::string& aID, const std::vector<std::string>& aPaths, std::string& aError);
// The program of the desktop's default application for folders, as its desktop file names it
// ("nautilus", "dolphin"), without its folder; empty when the desktop names none.
std::string DefaultFolderProgram();
// Moves an item to the trash of its file system (the home trash for the home's file system), from
// where the file manager restores it; false with the reason.
bool MoveToTrash(const std::string& aPath, std::string& aError);

} // namespace posix

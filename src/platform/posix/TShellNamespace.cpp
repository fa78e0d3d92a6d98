#include "platform/posix/TShellNamespace.h"

#include "host/IDataObject.h"
#include "host/ILauncher.h"
#include "host/IShellExecute.h"
#include "host/TOSServices.h"
#include "platform/posix/ShellDataObject.h"
#include "platform/posix/ShellDirectory.h"
#include "platform/posix/ShellFolderObject.h"
#include "platform/posix/ShellGio.h"
#include "platform/posix/ShellItemIDs.h"
#include "rtl/Text.h"
#include "vcl/Clipboard.h"
#include "vcl/Dialogs.h"

#include <fcntl.h> // AT_FDCWD
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio> // renameat2
#include <cstring>
#include <filesystem>
#include <string_view>

namespace posix {

namespace {

constexpr const char* DesktopName = "rfDesktop";

// The special folders with no file-system place here: empty virtual folders, shown by name with
// the icon of what they stand for.
struct TVirtualPlace {
    std::string_view Name;
    std::string_view DisplayName;
    std::string_view Icon;
};
constexpr std::array<TVirtualPlace, 9> VirtualPlaces = {{
    {"rfNetwork", "Network", "network-workgroup"},
    {"rfCommonDesktopDirectory", "Common Desktop", "user-desktop"},
    {"rfControlPanel", "Control Panel", "preferences-system"},
    {"rfPrinters", "Printers", "printer"},
    {"rfPrintHood", "Printer Shortcuts", "printer"},
    {"rfInternet", "Internet", "web-browser"},
    {"rfFavorites", "Favorites", "starred"},
    {"rfRecent", "Recent Items", "document-open-recent"},
    {"rfSendTo", "Send To", "folder"},
}};

constexpr const char* FolderIcon = "folder";
constexpr const char* CopiedFilesFormat = "x-special/gnome-copied-files";

const TVirtualPlace* FindVirtualPlace(std::string_view aName)
{
    for (const TVirtualPlace& place : VirtualPlaces)
        if (rtl::AnsiSameText(place.Name, aName))
            return &place;
    return nullptr;
}

host::TShellItem FolderItem(host::TItemIDList aID, std::string aDisplayName, std::string aPathName,
                            host::THasChildren aHasChildren)
{
    return {std::move(aID), std::move(aDisplayName), std::move(aPathName), true, aHasChildren};
}

TShellDirFilter FilterOf(std::uint32_t aFlags)
{
    return {(aFlags & host::SHCONTF_FOLDERS) != 0, (aFlags & host::SHCONTF_NONFOLDERS) != 0,
            (aFlags & host::SHCONTF_INCLUDEHIDDEN) != 0};
}

std::vector<std::string> PathsOf(const std::vector<host::TItemIDList>& aItems)
{
    std::vector<std::string> paths;
    for (const host::TItemIDList& item : aItems) {
        auto path = ShellPathOf(item);
        if (!path)
            return {};
        paths.push_back(std::move(*path));
    }
    return paths;
}

// Whether every item is an entry of a folder, which can be renamed or moved to the trash: the
// desktop's places (the desktop folder, home, the file system) are anchors, not entries.
bool AllEntries(const std::vector<host::TItemIDList>& aItems)
{
    return std::all_of(aItems.begin(), aItems.end(), [](const host::TItemIDList& aItem) { return aItem.Count() > 1; });
}

std::string NameOf(const std::string& aPath)
{
    return aPath.substr(aPath.rfind('/') + 1);
}

bool IsFolderPath(const std::string& aPath)
{
    struct stat info {};
    return ::stat(aPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The applications that open every one of the items: those of the first item's type, in its
// order (its default first), that take the other items' types too.
std::vector<TDesktopApp> AppsForItems(const std::vector<std::string>& aPaths)
{
    std::vector<std::string> types;
    for (const std::string& path : aPaths)
        if (std::string type = ContentTypeOfItem(path, IsFolderPath(path));
            std::find(types.begin(), types.end(), type) == types.end())
            types.push_back(std::move(type));
    std::vector<TDesktopApp> apps = AppsForContentType(types.front());
    for (std::size_t i = 1; i < types.size() && !apps.empty(); ++i) {
        const std::vector<TDesktopApp> others = AppsForContentType(types[i]);
        std::erase_if(apps, [&](const TDesktopApp& aApp) {
            return std::none_of(others.begin(), others.end(), [&](const TDesktopApp& aOther) { return aOther.ID == aApp.ID; });
        });
    }
    return apps;
}

// Why a new name for an entry of aFolder (its path with the final '/') cannot be taken; empty
// when it can.
std::string RenameRefusal(const std::string& aFolder, const std::string& aName)
{
    if (aName.empty())
        return "A name cannot be empty.";
    if (aName.find_first_of(std::string_view("/\0", 2)) != std::string::npos)
        return "A name cannot contain \"/\".";
    if (aName == "." || aName == "..")
        return "\"" + aName + "\" is not a name a file or folder can have.";
    struct stat info {};
    if (::lstat((aFolder + aName).c_str(), &info) == 0)
        return "A file or folder named \"" + aName + "\" already exists here.";
    return {};
}

// Renames without ever replacing what holds the new name (the check above comes first, but
// another program may make one in between); a file system that cannot rename so is checked by
// name just before.
int RenameNoReplace(const std::string& aFrom, const std::string& aTo)
{
    if (::renameat2(AT_FDCWD, aFrom.c_str(), AT_FDCWD, aTo.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL)
        return errno;
    struct stat info {};
    if (::lstat(aTo.c_str(), &info) == 0)
        return EEXIST;
    return ::rename(aFrom.c_str(), aTo.c_str()) == 0 ? 0 : errno;
}

// The question before Move to Trash: the one item by name, a folder said to go with what it
// holds, or the count of the items and of the folders among them. A link to a folder goes alone,
// as the link it is.
std::string TrashQuestion(const std::vector<std::string>& aPaths)
{
    const auto folders = std::count_if(aPaths.begin(), aPaths.end(), [](const std::string& aPath) {
        struct stat info {};
        return ::lstat(aPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    });
    if (aPaths.size() == 1)
        return folders == 1 ? "Move the folder \"" + NameOf(aPaths.front()) + "\" and everything in it to the trash?"
                            : "Move \"" + NameOf(aPaths.front()) + "\" to the trash?";
    std::string question = "Move " + std::to_string(aPaths.size()) + " items to the trash?";
    if (folders == 1)
        question += " One of them is a folder, which goes with everything in it.";
    else if (folders > 1)
        question += " " + std::to_string(folders) + " of them are folders, which go with everything in them.";
    return question;
}

void ShowError(const std::string& aText)
{
    vcl::MessageDlg(aText, vcl::mtError, {vcl::mbOK}, 0);
}

} // namespace

TShellNamespace::TShellNamespace() : TShellNamespace(ShellPlacesFromEnvironment()) {}

TShellNamespace::TShellNamespace(TShellPlaces aPlaces) : FPlaces(std::move(aPlaces)) {}

std::string TShellNamespace::SpecialFolderPath(std::string_view aName) const
{
    const auto under = [](const std::string& aBase, const char* aSub) {
        return aBase.empty() ? std::string() : aBase + aSub;
    };
    struct TMapping {
        std::string_view Name;
        std::string Path;
    };
    const TMapping mappings[] = {
        {"rfMyComputer", "/"},
        {"rfRecycleBin", under(FPlaces.DataHome, "/Trash/files")},
        {"rfAppData", FPlaces.ConfigHome},
        {"rfCommonPrograms", "/usr/share/applications"},
        {"rfCommonStartMenu", "/usr/share/applications"},
        {"rfCommonStartup", "/etc/xdg/autostart"},
        {"rfDesktopDirectory", FPlaces.Desktop},
        {"rfFonts", "/usr/share/fonts"},
        {"rfPersonal", FPlaces.Documents},
        {"rfPrograms", under(FPlaces.DataHome, "/applications")},
        {"rfStartMenu", under(FPlaces.DataHome, "/applications")},
        {"rfStartup", under(FPlaces.ConfigHome, "/autostart")},
        {"rfTemplates", FPlaces.Templates},
    };
    for (const TMapping& mapping : mappings)
        if (rtl::AnsiSameText(mapping.Name, aName))
            return mapping.Path;
    return {};
}

std::optional<host::TShellItem> TShellNamespace::SpecialFolder(std::string_view aName)
{
    if (rtl::AnsiSameText(aName, DesktopName))
        return FolderItem({}, "Desktop", DesktopName, host::THasChildren::Yes);
    if (const TVirtualPlace* place = FindVirtualPlace(aName))
        return FolderItem(ShellVirtualID(place->Name), std::string(place->DisplayName), std::string(place->Name),
                          host::THasChildren::No);
    const std::string path = SpecialFolderPath(aName);
    if (path.empty() || !IsShellFolderPath(path))
        return std::nullopt;
    return ParsePath(path);
}

std::optional<host::TShellItem> TShellNamespace::ParsePath(const std::string& aPath)
{
    auto id = ShellIDOfPath(aPath);
    if (!id)
        return std::nullopt;
    std::string path = *ShellPathOf(*id);
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error || !std::filesystem::exists(status))
        return std::nullopt;
    const bool folder = std::filesystem::is_directory(status);
    std::string name = ShellDisplayName(path);
    return host::TShellItem{std::move(*id), std::move(name), std::move(path), folder,
                            folder ? host::THasChildren::Maybe : host::THasChildren::No};
}

std::vector<host::TShellItem> TShellNamespace::DesktopItems() const
{
    // The user's desktop, home and the file-system root, each anchored at its own path, in this
    // fixed order; a place that is missing or the same as one before it is left out.
    std::vector<host::TShellItem> items;
    for (const std::string& path : {FPlaces.Desktop, FPlaces.Home, std::string("/")}) {
        if (path.empty() || !IsShellFolderPath(path))
            continue;
        if (std::any_of(items.begin(), items.end(), [&](const host::TShellItem& i) { return i.PathName == path; }))
            continue;
        items.push_back(FolderItem(host::TItemIDList({path}), ShellDisplayName(path), path, host::THasChildren::Maybe));
    }
    return items;
}

bool TShellNamespace::EnumNames(const host::TItemIDList& aFolder, std::uint32_t aFlags, host::TShellNames& aNames)
{
    // Emptied, the room of the names and entries kept: a caller that reads folder after folder
    // into the same names reads into memory it has.
    std::string names = std::move(aNames.Names);
    std::vector<host::TShellNames::TEntry> entries = std::move(aNames.Entries);
    names.clear();
    entries.clear();
    aNames = {};
    aNames.Names = std::move(names);
    aNames.Entries = std::move(entries);
    const auto path = ShellPathOf(aFolder);
    if (!path)
        return false;
    aNames.Prefix = *path == "/" ? *path : *path + "/";
    const TShellDirFilter filter = FilterOf(aFlags);
    if (filter.Folders || filter.NonFolders)
        ReadShellDirectory(*path, filter, aNames);
    FShowingOrder.Sort(aNames);
    return true;
}

bool TShellNamespace::EnumNamesOf(const host::TItemIDList& aFolder, std::uint32_t aFlags,
                                  const std::vector<std::string>& aNames, host::TShellNames& aFound)
{
    aFound = {};
    const auto path = ShellPathOf(aFolder);
    if (!path)
        return false;
    aFound.Prefix = *path == "/" ? *path : *path + "/";
    ProbeShellEntries(*path, FilterOf(aFlags), aNames, aFound);
    return true;
}

void TShellNamespace::ShowingKey(std::string_view aName, bool aIsFolder, std::string& aKey)
{
    // The folded key holds no zero byte, so one ends it: a key that is the beginning of another
    // sorts first, as SortForShowing sorts it.
    aKey.assign(1, aIsFolder ? '\x01' : '\x02');
    rtl::AppendFoldedKey(aName, aKey);
    aKey += '\0';
    aKey += aName;
}

std::vector<host::TShellItem> TShellNamespace::EnumItems(const host::TItemIDList& aFolder, std::uint32_t aFlags)
{
    if (aFolder.Empty())
        return (aFlags & host::SHCONTF_FOLDERS) != 0 ? DesktopItems() : std::vector<host::TShellItem>();
    host::TShellNames names;
    if (!EnumNames(aFolder, aFlags, names))
        return {};
    std::vector<host::TShellItem> items;
    items.reserve(names.Entries.size());
    for (const host::TShellNames::TEntry& entry : names.Entries) {
        const std::string_view name = names.Name(entry);
        items.push_back({host::TItemIDList({std::string(name)}), std::string(name), names.Prefix + std::string(name),
                         entry.IsFolder, entry.HasChildren});
    }
    return items;
}

host::ComPtr<host::IShellFolder> TShellNamespace::BindToFolder(const host::TItemIDList& aFolder)
{
    const auto path = ShellPathOf(aFolder);
    const bool folder = path ? IsShellFolderPath(*path) : (aFolder.Empty() || !ShellVirtualName(aFolder).empty());
    if (!folder)
        return nullptr;
    return host::ComPtr<host::IShellFolder>(new TShellFolderObject(aFolder));
}

std::vector<host::TShellCommand> TShellNamespace::ContextMenu(const std::vector<host::TItemIDList>& aItems)
{
    // Commands exist for file-system items only: the desktop and the virtual places have none.
    const std::vector<std::string> paths = PathsOf(aItems);
    if (aItems.empty() || paths.empty())
        return {};
    const host::TShellCommand separator{{}, {}, true};
    std::vector<host::TShellCommand> commands = {{VerbOpen, "Open", false, true}};
    for (const TDesktopApp& app : AppsForItems(paths))
        commands.push_back({VerbOpenWith + app.ID, "Open With " + app.Name});
    commands.push_back(separator);
    commands.push_back({VerbShowInFileManager, "Show in File Manager"});
    commands.push_back(separator);
    commands.push_back({VerbCopy, "Copy"});
    if (AllEntries(aItems)) {
        if (paths.size() == 1)
            commands.push_back({VerbRename, "Rename...", false, false, true});
        commands.push_back({VerbMoveToTrash, "Move to Trash", false, false, true});
    }
    return commands;
}

bool TShellNamespace::InvokeCommand(const std::vector<host::TItemIDList>& aItems, const std::string& aVerb)
{
    const std::vector<std::string> paths = PathsOf(aItems);
    if (paths.empty())
        return false;
    if (aVerb == VerbOpen) {
        host::IShellExecute* shell = host::OS().Shell;
        if (!shell)
            return false;
        // Every item is tried; the ones nothing opened are reported together.
        std::string failures;
        for (const std::string& path : paths) {
            const long result = shell->ShellExecute("open", path, "", "", host::SW_SHOWNORMAL);
            if (result > 32)
                continue;
            const char* reason = result == 2 ? "it does not exist (any more)"
                                 : result == 31 ? "no program is set up to open it"
                                                : "the desktop could not start its program";
            failures += (failures.empty() ? "" : "\n") + ("Could not open \"" + NameOf(path) + "\": " + reason + ".");
        }
        if (!failures.empty())
            ShowError(failures);
        return true;
    }
    if (aVerb.starts_with(VerbOpenWith))
        return OpenWith(paths, aVerb.substr(std::string_view(VerbOpenWith).size()));
    if (aVerb == VerbShowInFileManager) {
        // The items of one menu share a folder: one file-manager window, on the first of them.
        host::ILauncher* launcher = host::OS().Launcher;
        if (!launcher)
            return false;
        if (launcher->WinExec("Explorer /select, " + paths.front(), host::SW_SHOWNORMAL) <= 31) {
            const std::string reason = launcher->LastError();
            ShowError("Could not show \"" + NameOf(paths.front()) + "\" in the file manager" +
                      (reason.empty() ? std::string(".") : ": " + reason));
        }
        return true;
    }
    if (aVerb == VerbCopy) {
        CopyToClipboard(paths);
        return true;
    }
    if (aVerb == VerbRename) {
        if (paths.size() != 1 || !AllEntries(aItems))
            return false;
        Rename(paths.front());
        return true;
    }
    if (aVerb == VerbMoveToTrash) {
        if (!AllEntries(aItems))
            return false;
        Trash(paths);
        return true;
    }
    return false;
}

bool TShellNamespace::OpenWith(const std::vector<std::string>& aPaths, const std::string& aAppID)
{
    if (aAppID.empty())
        return false;
    std::string error;
    if (!LaunchDesktopApp(aAppID, aPaths, error))
        ShowError(error);
    return true;
}

void TShellNamespace::CopyToClipboard(const std::vector<std::string>& aPaths)
{
    // A URI list for programs that paste files (each line CRLF ended, as in a drag), the same
    // with the file managers' "copy" mark for GNOME's and its relatives', and the paths, one a
    // line, for programs that paste text.
    std::string uris;
    std::string copied = "copy";
    std::string text;
    for (const std::string& path : aPaths) {
        const std::string uri = ShellFileUri(path);
        uris += uri + "\r\n";
        copied += "\n" + uri;
        text += (text.empty() ? "" : "\n") + path;
    }
    vcl::Clipboard().SetAsFormats({{host::CF_URILIST, uris}, {CopiedFilesFormat, copied}, {vcl::CF_PLAINTEXT, text}});
}

void TShellNamespace::Rename(const std::string& aPath)
{
    const std::string name = NameOf(aPath);
    const std::string folder = aPath.substr(0, aPath.size() - name.size());
    std::string newName = name;
    if (!vcl::InputQuery("Rename", "New name for \"" + name + "\":", newName) || newName == name)
        return;
    if (const std::string refusal = RenameRefusal(folder, newName); !refusal.empty()) {
        ShowError(refusal);
        return;
    }
    if (const int error = RenameNoReplace(aPath, folder + newName); error == EEXIST)
        ShowError(RenameRefusal(folder, newName));
    else if (error != 0)
        ShowError("Could not rename \"" + name + "\": " + std::strerror(error) + ".");
}

void TShellNamespace::Trash(const std::vector<std::string>& aPaths)
{
    // Asked once for the whole command: a Delete key pressed again after the selection moved on
    // must not throw away the next item unasked.
    if (vcl::MessageDlg(TrashQuestion(aPaths), vcl::mtInformation, vcl::mbYesNo, 0) != vcl::mrYes)
        return;
    // Every item is tried; the ones that stay are reported together.
    std::string failures;
    for (const std::string& path : aPaths) {
        std::string reason;
        if (!MoveToTrash(path, reason))
            failures += (failures.empty() ? "" : "\n") + ("Could not move \"" + NameOf(path) + "\" to the trash: " + reason);
    }
    if (!failures.empty())
        ShowError(failures);
}

host::TShellIconName TShellNamespace::IconName(const std::string& aPathName, bool aIsFolder)
{
    if (aIsFolder) {
        if (rtl::AnsiSameText(aPathName, DesktopName))
            return {"user-desktop", FolderIcon};
        if (const TVirtualPlace* place = FindVirtualPlace(aPathName))
            return {std::string(place->Icon), FolderIcon};
        const std::pair<const std::string&, const char*> places[] = {
            {FPlaces.Home, "user-home"},           {FPlaces.Desktop, "user-desktop"},
            {FPlaces.Documents, "folder-documents"}, {FPlaces.Templates, "folder-templates"},
        };
        for (const auto& [path, icon] : places)
            if (!path.empty() && path == aPathName)
                return {icon, FolderIcon};
        if (aPathName == "/")
            return {"drive-harddisk", FolderIcon};
        if (!FPlaces.DataHome.empty() && aPathName == FPlaces.DataHome + "/Trash/files")
            return {"user-trash", FolderIcon};
        return {FolderIcon, "inode-directory"};
    }
    // By the type of the name: a folder of many files has a handful of types, each looked up once.
    std::string type = ContentTypeOfName(NameOf(aPathName));
    const auto known = FTypeIcons.find(type);
    if (known != FTypeIcons.end())
        return known->second;
    host::TShellIconName icon = IconOfContentType(type);
    FTypeIcons.emplace(std::move(type), icon);
    return icon;
}

host::TItemStatusInfo TShellNamespace::ItemStatus(const std::string& aPathName, bool aIsFolder)
{
    return FItemStatus.Status(aPathName, aIsFolder);
}

void TShellNamespace::RefreshItemStatus(const std::string& aPathName)
{
    FItemStatus.Refresh(aPathName);
}

void TShellNamespace::AdviseItemStatus(host::IItemStatusListener* aListener)
{
    FItemStatus.AddListener(aListener);
}

void TShellNamespace::UnadviseItemStatus(host::IItemStatusListener* aListener)
{
    FItemStatus.RemoveListener(aListener);
}

void TShellNamespace::DeliverItemStatus()
{
    FItemStatus.Deliver();
}

bool TShellNamespace::InvokeDefault(const host::TItemIDList& aItem, int aShowCmd)
{
    const auto path = ShellPathOf(aItem);
    host::IShellExecute* shell = host::OS().Shell;
    if (!path || !shell)
        return false;
    return shell->ShellExecute("open", *path, "", "", aShowCmd) > 32;
}

} // namespace posix

#include "platform/posix/TShellNamespace.h"

#include "host/ILauncher.h"
#include "host/IShellExecute.h"
#include "host/TOSServices.h"
#include "platform/posix/ShellDirectory.h"
#include "platform/posix/ShellFolderObject.h"
#include "platform/posix/ShellItemIDs.h"
#include "rtl/Text.h"

#include <algorithm>
#include <array>
#include <filesystem>

namespace posix {

namespace {

constexpr const char* DesktopName = "rfDesktop";

// The special folders with no file-system place here: empty virtual folders, shown by name.
struct TVirtualPlace {
    std::string_view Name;
    std::string_view DisplayName;
};
constexpr std::array<TVirtualPlace, 9> VirtualPlaces = {{
    {"rfNetwork", "Network"},
    {"rfCommonDesktopDirectory", "Common Desktop"},
    {"rfControlPanel", "Control Panel"},
    {"rfPrinters", "Printers"},
    {"rfPrintHood", "Printer Shortcuts"},
    {"rfInternet", "Internet"},
    {"rfFavorites", "Favorites"},
    {"rfRecent", "Recent Items"},
    {"rfSendTo", "Send To"},
}};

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

// Folders first, then by name without regard to case; names equal so compare exactly, so that
// the order never depends on how the folder was read. Each name is folded once, not at every
// comparison.
std::vector<host::TShellItem> SortedForShowing(std::vector<host::TShellItem> aItems)
{
    struct TKey {
        bool IsFolder;
        std::string Folded;
        std::size_t Index;
    };
    std::vector<TKey> keys;
    keys.reserve(aItems.size());
    for (std::size_t i = 0; i < aItems.size(); ++i)
        keys.push_back({aItems[i].IsFolder, rtl::FoldedKey(aItems[i].DisplayName), i});
    std::sort(keys.begin(), keys.end(), [&](const TKey& a, const TKey& b) {
        if (a.IsFolder != b.IsFolder)
            return a.IsFolder;
        if (const int text = a.Folded.compare(b.Folded); text != 0)
            return text < 0;
        return aItems[a.Index].DisplayName < aItems[b.Index].DisplayName;
    });
    std::vector<host::TShellItem> sorted;
    sorted.reserve(aItems.size());
    for (const TKey& key : keys)
        sorted.push_back(std::move(aItems[key.Index]));
    return sorted;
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

std::vector<host::TShellItem> TShellNamespace::EnumItems(const host::TItemIDList& aFolder, std::uint32_t aFlags)
{
    const bool folders = (aFlags & host::SHCONTF_FOLDERS) != 0;
    const bool nonFolders = (aFlags & host::SHCONTF_NONFOLDERS) != 0;
    if (aFolder.Empty())
        return folders ? DesktopItems() : std::vector<host::TShellItem>();
    const auto path = ShellPathOf(aFolder);
    if (!path)
        return {};
    const std::string prefix = *path == "/" ? *path : *path + "/";
    std::vector<host::TShellItem> items;
    for (TShellDirEntry& entry : ReadShellDirectory(*path, (aFlags & host::SHCONTF_INCLUDEHIDDEN) != 0)) {
        if (entry.IsFolder ? !folders : !nonFolders)
            continue;
        host::TShellItem item;
        item.ID = host::TItemIDList({entry.Name});
        item.PathName = prefix + entry.Name;
        item.DisplayName = std::move(entry.Name);
        item.IsFolder = entry.IsFolder;
        // Whether a folder holds anything would take reading it: the tree learns on expansion.
        item.HasChildren = entry.IsFolder ? host::THasChildren::Maybe : host::THasChildren::No;
        items.push_back(std::move(item));
    }
    return SortedForShowing(std::move(items));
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
    if (aItems.empty() || PathsOf(aItems).empty())
        return {};
    return {
        {VerbOpen, "Open", false, true},
        {VerbShowInFileManager, "Show in File Manager", false, false},
    };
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
        for (const std::string& path : paths)
            shell->ShellExecute("open", path, "", "", host::SW_SHOWNORMAL);
        return true;
    }
    if (aVerb == VerbShowInFileManager) {
        // The items of one menu share a folder: one file-manager window, on the first of them.
        host::ILauncher* launcher = host::OS().Launcher;
        if (!launcher)
            return false;
        launcher->WinExec("Explorer /select, " + paths.front(), host::SW_SHOWNORMAL);
        return true;
    }
    return false;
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

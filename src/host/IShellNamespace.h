#pragma once
// The shell namespace the tree shows, as the host supplies it (OS().Namespace): special places
// and paths resolved to items, a folder's items, the COM folder a drag asks for its data object,
// the shell's own context-menu commands, an item's default action and the icon of its type. Items
// are named by item ID lists (TItemIDList): absolute from the namespace's top unless said
// otherwise.
#include "host/ComPtr.h"
#include "host/IShellFolder.h"
#include "host/TItemIDList.h"
#include "host/TItemStatus.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// What a folder lists (bits of EnumItems' aFlags).
constexpr std::uint32_t SHCONTF_FOLDERS = 0x20;
constexpr std::uint32_t SHCONTF_NONFOLDERS = 0x40;
constexpr std::uint32_t SHCONTF_INCLUDEHIDDEN = 0x80;

// Whether a folder holds anything, as far as the namespace can tell without reading it.
enum class THasChildren : std::uint8_t { No, Yes, Maybe };

struct TShellItem {
    TItemIDList ID;          // absolute, or relative to the folder it was listed from (EnumItems)
    std::string DisplayName; // what the tree shows
    // The full file-system path; for a place outside the file system, the special-folder name
    // the namespace resolved it from ("rfDesktop").
    std::string PathName;
    bool IsFolder = false;
    THasChildren HasChildren = THasChildren::No;
};

// A folder's items in a compact form, for folders of the file system: each item is named by its
// entry name alone. Its ID relative to the folder is that name as one segment, its path is Prefix
// followed by the name and what the tree shows is the name. The names lie back to back in Names,
// so that a folder of many items costs a few allocations rather than several per item.
struct TShellNames {
    struct TEntry {
        std::uint32_t Offset = 0; // into Names
        std::uint32_t Length = 0;
        bool IsFolder = false;
        THasChildren HasChildren = THasChildren::No;
    };

    std::string Prefix; // the folder's path with its final delimiter
    std::string Names;
    std::vector<TEntry> Entries; // in the order the shell shows them
    // Why the folder could not be read, in the system's words ("Permission denied"); empty when
    // it was. Entries is then empty.
    std::string Unreadable;

    std::string_view Name(const TEntry& aEntry) const { return std::string_view(Names).substr(aEntry.Offset, aEntry.Length); }
};

// One entry of the shell's own context menu: a command (a verb and its caption) or a separator.
struct TShellCommand {
    std::string Verb;
    std::string Caption;
    bool Separator = false;
    bool Default = false; // the default action, shown in bold
    // The command adds, renames or removes entries of the folder that holds the items: whoever
    // shows that folder reads it again afterwards.
    bool ChangesFolder = false;
};

// The verbs of the commands that rename an item and move items to the trash (the recycle bin),
// which a tree's F2 and Delete keys carry out: the Windows shell's own verbs, which the Linux
// namespace takes as well.
constexpr const char* ShellVerbRename = "rename";
constexpr const char* ShellVerbDelete = "delete";

// An item's icon as the desktop's icon theme names it: the icon of its own type ("text-x-pascal",
// "user-home") and the generic icon of its kind, for a theme that lacks the first
// ("text-x-generic", "folder"). Both empty when the namespace names no icon.
struct TShellIconName {
    std::string Name;
    std::string Generic;

    bool operator==(const TShellIconName&) const = default;
};

class IShellNamespace {
public:
    virtual ~IShellNamespace() = default;

    // The item of a special place, named as the tree's root values ("rfDesktop", "rfPersonal",
    // compared without case); none when the namespace has no such place here.
    virtual std::optional<TShellItem> SpecialFolder(std::string_view aName) = 0;
    // The item at a full path (a final delimiter is allowed); none when nothing is there.
    virtual std::optional<TShellItem> ParsePath(const std::string& aPath) = 0;
    // The items of a folder (IDs relative to it) in the order the shell shows them. An unreadable
    // folder or a non-folder has none.
    virtual std::vector<TShellItem> EnumItems(const TItemIDList& aFolder, std::uint32_t aFlags) = 0;
    // The same items as EnumItems, as names (TShellNames), for a folder whose items all are
    // entries named under it; false when they are not (a virtual folder): EnumItems tells them.
    virtual bool EnumNames(const TItemIDList& aFolder, std::uint32_t aFlags, TShellNames& aNames)
    {
        static_cast<void>(aFolder);
        static_cast<void>(aFlags);
        static_cast<void>(aNames);
        return false;
    }
    // Of the entries named aNames, those the folder holds now that EnumNames with aFlags would
    // list, in no particular order (aNames holds each name once): how a tree that
    // watches the folder learns what a change left there without reading the folder again. False
    // where EnumNames is: the tree then reads the folder again.
    virtual bool EnumNamesOf(const TItemIDList& aFolder, std::uint32_t aFlags, const std::vector<std::string>& aNames,
                             TShellNames& aFound)
    {
        static_cast<void>(aFolder);
        static_cast<void>(aFlags);
        static_cast<void>(aNames);
        static_cast<void>(aFound);
        return false;
    }
    // Into aKey, the key that places an entry among the others of its folder as EnumNames orders
    // them: the keys of two entries compare (as bytes) as their places do. Asked only where
    // EnumNamesOf answers, often, so aKey's room is reused.
    virtual void ShowingKey(std::string_view aName, bool aIsFolder, std::string& aKey)
    {
        static_cast<void>(aIsFolder);
        aKey.assign(aName);
    }
    // The COM folder of a folder item, through which a set of its items gives a data object;
    // null for a non-folder.
    virtual ComPtr<IShellFolder> BindToFolder(const TItemIDList& aFolder) = 0;

    // The shell's own commands for a set of items, in menu order; none when it has none for them.
    virtual std::vector<TShellCommand> ContextMenu(const std::vector<TItemIDList>& aItems) = 0;
    // Carries out the command of that verb on the items; false when there is no such command.
    virtual bool InvokeCommand(const std::vector<TItemIDList>& aItems, const std::string& aVerb) = 0;
    // The item's default action, what a double click in a file manager does; false when it has
    // none (a place outside the file system).
    virtual bool InvokeDefault(const TItemIDList& aItem, int aShowCmd) = 0;

    // The icon of the item with that PathName (TShellItem::PathName) and kind. Asked for each row
    // a tree paints, so it tells the type from the name alone and never reads the item. None
    // unless the namespace names icons.
    virtual TShellIconName IconName(const std::string& aPathName, bool aIsFolder)
    {
        static_cast<void>(aPathName);
        static_cast<void>(aIsFolder);
        return {};
    }

    // The version-control status of the item with that PathName and kind, as the shell gives an
    // item the overlay of an installed client (host/TItemStatus.h). Asked for each row a tree
    // paints, so it answers at once from what it last read: an item whose working copy is still
    // being read answers Pending, and the listeners hear when its statuses arrive. None unless
    // the namespace tells statuses.
    virtual TItemStatusInfo ItemStatus(const std::string& aPathName, bool aIsFolder)
    {
        static_cast<void>(aPathName);
        static_cast<void>(aIsFolder);
        return {};
    }
    // Has the statuses of the working copy that holds the item read again, and looks afresh for
    // working copies at and below it (one may have been made or removed).
    virtual void RefreshItemStatus(const std::string& aPathName) { static_cast<void>(aPathName); }
    // Whoever shows statuses registers to hear when they change and unregisters before it goes.
    virtual void AdviseItemStatus(IItemStatusListener* aListener) { static_cast<void>(aListener); }
    virtual void UnadviseItemStatus(IItemStatusListener* aListener) { static_cast<void>(aListener); }
    // Hands the listeners the statuses read since the last call, on the caller's thread: the host
    // calls it from its loop. Costs one look at a handle when nothing happened.
    virtual void DeliverItemStatus() {}
};

} // namespace host

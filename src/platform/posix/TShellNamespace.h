#pragma once
// The shell namespace over the real file system. The desktop is a virtual folder holding the
// user's desktop folder, the home folder and the file-system root; the other special folders map
// to XDG places (docs/shell-namespace.md lists them). A folder's items come sorted as a shell
// shows them: folders first, then by name without regard to case. Hidden items are the entries
// whose names start with '.', the file-system convention here, listed only when asked for.
// The shell's own commands of file-system items are those of a Linux file manager: Open (the
// default program, through the host's ShellExecute), Open With each application the desktop's
// MIME database offers for their type, Show in File Manager (through the host's launcher), Copy
// (to the clipboard as a URI list and as paths), Rename and Move to Trash; docs/shell-namespace.md
// lists their verbs. Each item's icon is named by its type in the MIME database.
#include "host/IShellNamespace.h"
#include "platform/posix/ShellPlaces.h"
#include "platform/posix/TShowingOrder.h"
#include "platform/posix/TVcsStatusService.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace posix {

class TShellNamespace : public host::IShellNamespace {
public:
    // The places of this process's user.
    TShellNamespace();
    explicit TShellNamespace(TShellPlaces aPlaces);

    const TShellPlaces& Places() const { return FPlaces; }
    // The folder a special-folder name maps to; empty for the desktop, the virtual places and a
    // name that is none.
    std::string SpecialFolderPath(std::string_view aName) const;

    std::optional<host::TShellItem> SpecialFolder(std::string_view aName) override;
    std::optional<host::TShellItem> ParsePath(const std::string& aPath) override;
    std::vector<host::TShellItem> EnumItems(const host::TItemIDList& aFolder, std::uint32_t aFlags) override;
    // Every folder of the file system; the desktop and the virtual places answer false.
    bool EnumNames(const host::TItemIDList& aFolder, std::uint32_t aFlags, host::TShellNames& aNames) override;
    // One look at each name in the folder, as EnumNames would list it.
    bool EnumNamesOf(const host::TItemIDList& aFolder, std::uint32_t aFlags, const std::vector<std::string>& aNames,
                     host::TShellNames& aFound) override;
    // Folders first, then the name folded without regard to case, then the name itself: the order
    // EnumNames sorts in.
    void ShowingKey(std::string_view aName, bool aIsFolder, std::string& aKey) override;
    host::ComPtr<host::IShellFolder> BindToFolder(const host::TItemIDList& aFolder) override;
    std::vector<host::TShellCommand> ContextMenu(const std::vector<host::TItemIDList>& aItems) override;
    bool InvokeCommand(const std::vector<host::TItemIDList>& aItems, const std::string& aVerb) override;
    bool InvokeDefault(const host::TItemIDList& aItem, int aShowCmd) override;
    // Special folders by their places ("user-home", "user-desktop", "drive-harddisk" for "/"),
    // other folders as folders and files by the type their names have in the MIME database. Asked
    // from one thread.
    host::TShellIconName IconName(const std::string& aPathName, bool aIsFolder) override;
    // Subversion and Git statuses through the status service (TVcsStatusService), whose handle
    // the host's loop waits on (ItemStatusService().Handle()) before DeliverItemStatus.
    host::TItemStatusInfo ItemStatus(const std::string& aPathName, bool aIsFolder) override;
    void RefreshItemStatus(const std::string& aPathName) override;
    void AdviseItemStatus(host::IItemStatusListener* aListener) override;
    void UnadviseItemStatus(host::IItemStatusListener* aListener) override;
    void DeliverItemStatus() override;
    TVcsStatusService& ItemStatusService() { return FItemStatus; }

    static constexpr const char* VerbOpen = "open";
    // Followed by the desktop file's ID: "openwith:org.gnome.gedit.desktop".
    static constexpr const char* VerbOpenWith = "openwith:";
    static constexpr const char* VerbShowInFileManager = "reveal";
    static constexpr const char* VerbCopy = "copy";
    static constexpr const char* VerbRename = host::ShellVerbRename;
    static constexpr const char* VerbMoveToTrash = host::ShellVerbDelete;

private:
    std::vector<host::TShellItem> DesktopItems() const;
    // The command's work, once the items are known to be in the file system.
    bool OpenWith(const std::vector<std::string>& aPaths, const std::string& aAppID);
    void CopyToClipboard(const std::vector<std::string>& aPaths);
    void Rename(const std::string& aPath);
    void Trash(const std::vector<std::string>& aPaths);

    TShellPlaces FPlaces;
    // The icons of the content types met so far: a folder of many files has few types.
    std::unordered_map<std::string, host::TShellIconName> FTypeIcons;
    // Sorts what EnumNames reads, its buffers kept from one folder to the next.
    TShowingOrder FShowingOrder;
    TVcsStatusService FItemStatus;
};

} // namespace posix

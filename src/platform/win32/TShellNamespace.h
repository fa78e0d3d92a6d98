#pragma once
// The shell namespace of Windows itself, through the shell's folders (SHGetDesktopFolder,
// IShellFolder): an item's ID list is the shell's own, one SHITEMID a segment (ItemIDLists.h).
// Paths are resolved with ParseDisplayName, a folder's items come from its IEnumIDList in the
// order the folder sorts them (CompareIDs), with the names the shell shows (SHGDN_INFOLDER) and
// their parsing names (SHGDN_FORPARSING) as paths, which for a place outside the file system is
// "::{CLSID}"; the special root folders are the shell's CSIDL places. Hidden items are those the
// shell hides (the hidden attribute; under Wine also names that start with '.'), listed only when
// asked for. The shell's own context menu (IContextMenu) lists its commands with their verbs and
// captions (the '&' of a mnemonic taken out) and carries them out; the default action is the
// shell's for the ID list (ShellExecuteExW). A folder's data object is the shell's one
// (GetUIObjectOf), offering the items' files as text/uri-list. An item's version-control status is
// the overlay its client registers with the shell (TOverlayStatusService).
//
// Every call runs on a thread with OLE started (TOleSession).
#include "host/IShellNamespace.h"
#include "platform/win32/TOverlayStatusService.h"

namespace win32 {

class TShellNamespace : public host::IShellNamespace {
public:
    TShellNamespace();
    ~TShellNamespace() override;
    TShellNamespace(const TShellNamespace&) = delete;
    TShellNamespace& operator=(const TShellNamespace&) = delete;

    std::optional<host::TShellItem> SpecialFolder(std::string_view aName) override;
    std::optional<host::TShellItem> ParsePath(const std::string& aPath) override;
    std::vector<host::TShellItem> EnumItems(const host::TItemIDList& aFolder, std::uint32_t aFlags) override;
    host::ComPtr<host::IShellFolder> BindToFolder(const host::TItemIDList& aFolder) override;
    // The items given share one folder (the first one's); items of another folder are left out.
    std::vector<host::TShellCommand> ContextMenu(const std::vector<host::TItemIDList>& aItems) override;
    bool InvokeCommand(const std::vector<host::TItemIDList>& aItems, const std::string& aVerb) override;
    bool InvokeDefault(const host::TItemIDList& aItem, int aShowCmd) override;
    // The overlays' statuses through the status service, read on its worker; the host's loop
    // calls DeliverItemStatus (or waits on ItemStatusService().Handle() first).
    host::TItemStatusInfo ItemStatus(const std::string& aPathName, bool aIsFolder) override;
    void RefreshItemStatus(const std::string& aPathName) override;
    void AdviseItemStatus(host::IItemStatusListener* aListener) override;
    void UnadviseItemStatus(host::IItemStatusListener* aListener) override;
    void DeliverItemStatus() override;
    TOverlayStatusService& ItemStatusService() { return FItemStatus; }

    // The file-system path of an item, none for a place outside the file system.
    static std::optional<std::string> PathOf(const host::TItemIDList& aItem);

private:
    void* FDesktop = nullptr; // IShellFolder
    TOverlayStatusService FItemStatus;
};

} // namespace win32

#pragma once
// The shell namespace over the real file system. The desktop is a virtual folder holding the
// user's desktop folder, the home folder and the file-system root; the other special folders map
// to XDG places (docs/shell-namespace.md lists them). A folder's items come sorted as a shell
// shows them: folders first, then by name without regard to case. Hidden items are the entries
// whose names start with '.', the file-system convention here, listed only when asked for.
// The shell's own commands of an item are "Open" (its default program, through the host's
// ShellExecute) and "Show in File Manager" (through the host's launcher).
#include "host/IShellNamespace.h"
#include "platform/posix/ShellPlaces.h"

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
    host::ComPtr<host::IShellFolder> BindToFolder(const host::TItemIDList& aFolder) override;
    std::vector<host::TShellCommand> ContextMenu(const std::vector<host::TItemIDList>& aItems) override;
    bool InvokeCommand(const std::vector<host::TItemIDList>& aItems, const std::string& aVerb) override;
    bool InvokeDefault(const host::TItemIDList& aItem, int aShowCmd) override;

    static constexpr const char* VerbOpen = "open";
    static constexpr const char* VerbShowInFileManager = "reveal";

private:
    std::vector<host::TShellItem> DesktopItems() const;

    TShellPlaces FPlaces;
};

} // namespace posix

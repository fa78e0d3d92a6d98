#pragma once
// The context menu of a right click in the shell tree, before the host shows it: the shell's own
// commands (each with its verb, numbered from ShellCommandFirst) and whatever the tree's handler
// inserts by position, as the menu calls of the platform do (identifier, text, flags).
#include <cstdint>
#include <string>
#include <vector>

namespace shellctrls {

// Flags of InsertMenu. Disabled items cannot be chosen; grayed ones are disabled and look it.
constexpr std::uint32_t MF_STRING = 0x0000;
constexpr std::uint32_t MF_GRAYED = 0x0001;
constexpr std::uint32_t MF_DISABLED = 0x0002;
constexpr std::uint32_t MF_SEPARATOR = 0x0800;

// The shell's own commands are numbered from here, clear of the small identifiers a handler uses.
constexpr int ShellCommandFirst = 100;

struct TShellMenuItem {
    int ID = 0;
    std::uint32_t Flags = MF_STRING;
    std::string Caption;
    std::string Verb; // set for the shell's own commands only
    bool Default = false;
    // A shell command that changes the items' folder (host::TShellCommand::ChangesFolder): the
    // tree reads the folder again after carrying it out.
    bool ChangesFolder = false;

    bool IsSeparator() const { return (Flags & MF_SEPARATOR) != 0; }
    bool IsEnabled() const { return !IsSeparator() && (Flags & (MF_GRAYED | MF_DISABLED)) == 0; }
    bool IsGrayed() const { return (Flags & MF_GRAYED) != 0; }
};

class TShellContextMenu {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    const TShellMenuItem& Items(int aIndex) const { return FItems.at(static_cast<std::size_t>(aIndex)); }
    // Inserts before the entry at aPosition (0: at the top); a position outside the menu (-1, or
    // past the end) appends, as the platform's menus do.
    void InsertMenu(int aPosition, std::uint32_t aFlags, int aID, const std::string& aText);
    void Insert(int aPosition, TShellMenuItem aItem);
    // The entry with that identifier that can be chosen (not a separator), or none.
    const TShellMenuItem* FindCommand(int aID) const;

private:
    std::vector<TShellMenuItem> FItems;
};

} // namespace shellctrls

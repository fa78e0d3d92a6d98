#pragma once
// The icon overlays version-control clients register with the shell, and the status an item's
// overlay names. Clients register their overlay identifiers (COM objects answering
// IShellIconOverlayIdentifier) as the sub-keys of the shell's key of overlay identifiers
// (RegistryKey, under HKEY_LOCAL_MACHINE); the Subversion and Git clients of the Tortoise family
// share one set whose names name the state ("Tortoise1Normal", "Tortoise2Modified", ... often
// with spaces or digits before them, so that they sort first and the shell loads them).
//
// An item's status is the shell's own overlay for it where the shell has loaded those
// identifiers: the overlay index it gives the item (IShellIconOverlay of the item's folder, else
// SHGetFileInfoW with SHGFI_OVERLAYINDEX), matched to the identifier whose icon has that index
// (SHGetIconOverlayIndexW of the icon its GetOverlayInfo names). A shell that has loaded none of
// them (Wine's, which loads no overlay identifiers at all) shows none; then the identifiers are
// asked themselves, as the shell asks them: each IsMemberOf in the order of GetPriority (0 first)
// and, where priorities are equal, of the registry, the first that claims the item naming it.
//
// Made, used and dropped on one thread with COM started (the status worker's): the identifiers
// are objects of that thread's apartment.
#include "host/TItemStatus.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win32 {

// The status an overlay identifier's registered name names: "Tortoise<n><State>" with anything
// before it, compared without case; Locked (the user holds the item's lock) and ReadOnly (the
// item needs a lock) are versioned, unchanged items: normal. None for any other name.
std::optional<host::TItemStatus> StatusOfOverlayName(std::string_view aName);

class TOverlayIdentifiers {
public:
    // The key under HKEY_LOCAL_MACHINE that lists the identifiers.
    static constexpr const char* RegistryKey =
        "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\ShellIconOverlayIdentifiers";

    // Reads the identifiers whose names name a status and makes them; one that cannot be made
    // (its server not registered, not loadable) is left out.
    TOverlayIdentifiers();
    ~TOverlayIdentifiers();
    TOverlayIdentifiers(const TOverlayIdentifiers&) = delete;
    TOverlayIdentifiers& operator=(const TOverlayIdentifiers&) = delete;

    // The status of the item at a full path ("C:\w\a.pas"); None when no identifier claims it.
    host::TItemStatus StatusOf(const std::string& aPath, bool aIsFolder);

    // What was found: the identifiers made, and whether the shell has loaded any of them (its
    // overlays answer) or they are asked themselves.
    std::size_t Count() const { return FIdentifiers.size(); }
    bool ShellShowsThem() const { return FShellShowsThem; }

private:
    struct TIdentifier;

    host::TItemStatus ShellOverlayOf(const std::wstring& aPath) const;

    std::vector<std::unique_ptr<TIdentifier>> FIdentifiers; // in the order they are asked
    bool FShellShowsThem = false;
    void* FDesktop = nullptr; // IShellFolder, for the shell's overlays
};

} // namespace win32

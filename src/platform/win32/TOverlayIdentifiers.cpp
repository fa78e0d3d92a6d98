#include "platform/win32/TOverlayIdentifiers.h"

#include "platform/win32/TSystemRegistry.h"
#include "platform/win32/WideText.h"
#include "rtl/Text.h"

#include "platform/win32/ComRef.h"
#include "platform/win32/ItemIDLists.h"

#include <algorithm>
#include <array>

namespace win32 {

namespace {

struct TStateName {
    std::string_view Word; // lower case
    host::TItemStatus Status;
};
constexpr std::array<TStateName, 10> StateNames = {{
    {"normal", host::TItemStatus::Normal},
    {"modified", host::TItemStatus::Modified},
    {"conflict", host::TItemStatus::Conflicted},
    {"conflicted", host::TItemStatus::Conflicted},
    {"locked", host::TItemStatus::Normal},
    {"readonly", host::TItemStatus::Normal},
    {"deleted", host::TItemStatus::Deleted},
    {"added", host::TItemStatus::Added},
    {"ignored", host::TItemStatus::Ignored},
    {"unversioned", host::TItemStatus::Unversioned},
}};

// The attributes an identifier's IsMemberOf is given, as the shell gives them: the item's
// shell attributes of its kind.
DWORD AttributesOf(bool aIsFolder)
{
    return SFGAO_FILESYSTEM | (aIsFolder ? SFGAO_FOLDER : 0);
}

// The shell's overlays come with its image list (FileIconInit, exported by number only): until
// the list is made in this process no identifier's icon has an overlay index.
void InitShellImages()
{
    using TFileIconInit = BOOL(WINAPI*)(BOOL);
    const HMODULE shell = ::GetModuleHandleW(L"shell32.dll");
    const FARPROC found = shell ? ::GetProcAddress(shell, MAKEINTRESOURCEA(660)) : nullptr;
    if (found)
        reinterpret_cast<TFileIconInit>(reinterpret_cast<void (*)()>(found))(TRUE);
}

} // namespace

std::optional<host::TItemStatus> StatusOfOverlayName(std::string_view aName)
{
    const std::string name = rtl::AnsiLowerCase(aName);
    constexpr std::string_view Family = "tortoise";
    const std::size_t at = name.find(Family);
    if (at == std::string::npos)
        return std::nullopt;
    std::string_view state = std::string_view(name).substr(at + Family.size());
    while (!state.empty() && state.front() >= '0' && state.front() <= '9')
        state.remove_prefix(1);
    for (const TStateName& known : StateNames)
        if (state == known.Word)
            return known.Status;
    return std::nullopt;
}

struct TOverlayIdentifiers::TIdentifier {
    TComRef<::IShellIconOverlayIdentifier> Object;
    host::TItemStatus Status = host::TItemStatus::None;
    int Priority = 100;
    int OverlayIndex = -1; // the shell's index of its icon; -1 where the shell has not loaded it
};

TOverlayIdentifiers::TOverlayIdentifiers()
{
    InitShellImages();
    TSystemRegistry registry;
    std::vector<std::string> names;
    try {
        names = registry.GetKeyNames(host::TRegRootKey::HKEY_LOCAL_MACHINE, RegistryKey);
    } catch (const host::ERegistryException&) {
        return; // an unreadable list: no identifiers
    }
    for (const std::string& name : names) {
        const std::optional<host::TItemStatus> status = StatusOfOverlayName(name);
        if (!status)
            continue; // not a version-control state: its server is never loaded here
        std::optional<host::TRegValue> value;
        try {
            value = registry.ReadValue(host::TRegRootKey::HKEY_LOCAL_MACHINE,
                                       std::string(RegistryKey) + "\\" + name, "");
        } catch (const host::ERegistryException&) {
            continue;
        }
        CLSID clsid{};
        if (!value || value->Type != host::TRegDataType::rdString ||
            FAILED(::CLSIDFromString(ToWide(rtl::TrimBlanks(value->Text)).c_str(), &clsid)))
            continue;
        auto identifier = std::make_unique<TIdentifier>();
        identifier->Status = *status;
        if (FAILED(::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IShellIconOverlayIdentifier,
                                      identifier->Object.PutVoid())) ||
            !identifier->Object)
            continue;
        int priority = 100;
        if (SUCCEEDED(identifier->Object->GetPriority(&priority)))
            identifier->Priority = std::clamp(priority, 0, 100);
        wchar_t iconFile[MAX_PATH] = {};
        int iconIndex = 0;
        DWORD flags = 0;
        if (SUCCEEDED(identifier->Object->GetOverlayInfo(iconFile, MAX_PATH, &iconIndex, &flags)) &&
            (flags & ISIOI_ICONFILE) != 0) {
            identifier->OverlayIndex =
                ::SHGetIconOverlayIndexW(iconFile, (flags & ISIOI_ICONINDEX) != 0 ? iconIndex : 0);
            FShellShowsThem = FShellShowsThem || identifier->OverlayIndex > 0;
        }
        FIdentifiers.push_back(std::move(identifier));
    }
    // The registry's order (the order the shell loads them in) among equal priorities.
    std::stable_sort(FIdentifiers.begin(), FIdentifiers.end(),
                     [](const auto& a, const auto& b) { return a->Priority < b->Priority; });
    if (FShellShowsThem) {
        ::IShellFolder* desktop = nullptr;
        if (SUCCEEDED(::SHGetDesktopFolder(&desktop)))
            FDesktop = desktop;
    }
}

TOverlayIdentifiers::~TOverlayIdentifiers()
{
    if (FDesktop)
        static_cast<::IShellFolder*>(FDesktop)->Release();
}

host::TItemStatus TOverlayIdentifiers::StatusOf(const std::string& aPath, bool aIsFolder)
{
    if (FIdentifiers.empty())
        return host::TItemStatus::None;
    const std::wstring path = ToWide(aPath);
    if (FShellShowsThem)
        return ShellOverlayOf(path);
    for (const auto& identifier : FIdentifiers)
        if (identifier->Object->IsMemberOf(path.c_str(), AttributesOf(aIsFolder)) == 0)
            return identifier->Status;
    return host::TItemStatus::None;
}

host::TItemStatus TOverlayIdentifiers::ShellOverlayOf(const std::wstring& aPath) const
{
    int overlay = 0;
    auto* desktop = static_cast<::IShellFolder*>(FDesktop);
    std::wstring path = aPath;
    ITEMIDLIST* parsed = nullptr;
    ULONG eaten = 0;
    if (desktop && SUCCEEDED(desktop->ParseDisplayName(nullptr, nullptr, path.data(), &eaten, &parsed, nullptr)) &&
        parsed) {
        const TPidl list(parsed);
        TComRef<::IShellFolder> parent;
        LPCITEMIDLIST child = nullptr;
        TComRef<::IShellIconOverlay> overlays;
        if (SUCCEEDED(::SHBindToParent(list.get(), IID_IShellFolder, parent.PutVoid(), &child)) && parent &&
            SUCCEEDED(parent->QueryInterface(IID_IShellIconOverlay, overlays.PutVoid())) && overlays) {
            int index = OI_DEFAULT; // not OI_ASYNC: this is the worker, it may take its time
            if (overlays->GetOverlayIndex(child, &index) == 0)
                overlay = index;
        }
    }
    if (overlay <= 0) {
        // A folder that offers no overlays of its own: the overlay SHGetFileInfo adds to the icon.
        SHFILEINFOW info{};
        if (::SHGetFileInfoW(aPath.c_str(), 0, &info, sizeof info, SHGFI_ICON | SHGFI_OVERLAYINDEX) != 0) {
            overlay = (info.iIcon >> 24) & 0xFF;
            if (info.hIcon)
                ::DestroyIcon(info.hIcon);
        }
    }
    if (overlay <= 0)
        return host::TItemStatus::None;
    for (const auto& identifier : FIdentifiers)
        if (identifier->OverlayIndex == overlay)
            return identifier->Status;
    return host::TItemStatus::None; // another program's overlay (a cloud client's), or the shortcut arrow
}

} // namespace win32

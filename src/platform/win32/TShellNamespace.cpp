#include "platform/win32/TShellNamespace.h"

#include "host/ILauncher.h"
#include "host/IShellExecute.h"
#include "host/TOSServices.h"
#include "platform/win32/TShellFolderObject.h"
#include "platform/win32/WideText.h"
#include "rtl/Text.h"

#include "platform/win32/ComRef.h"
#include "platform/win32/ItemIDLists.h"

#include <algorithm>
#include <array>

namespace win32 {

namespace {

constexpr const char* DesktopName = "rfDesktop";
constexpr UINT FirstCommand = 1;
constexpr UINT LastCommand = 0x7FFF;

struct TPlace {
    std::string_view Name;
    int Csidl;
};
constexpr std::array<TPlace, 23> Places = {{
    {"rfDesktop", CSIDL_DESKTOP},
    {"rfMyComputer", CSIDL_DRIVES},
    {"rfNetwork", CSIDL_NETWORK},
    {"rfControlPanel", CSIDL_CONTROLS},
    {"rfPrinters", CSIDL_PRINTERS},
    {"rfRecycleBin", CSIDL_BITBUCKET},
    {"rfAppData", CSIDL_APPDATA},
    {"rfCommonDesktopDirectory", CSIDL_COMMON_DESKTOPDIRECTORY},
    {"rfCommonPrograms", CSIDL_COMMON_PROGRAMS},
    {"rfCommonStartMenu", CSIDL_COMMON_STARTMENU},
    {"rfCommonStartup", CSIDL_COMMON_STARTUP},
    {"rfDesktopDirectory", CSIDL_DESKTOPDIRECTORY},
    {"rfFavorites", CSIDL_FAVORITES},
    {"rfFonts", CSIDL_FONTS},
    {"rfInternet", CSIDL_INTERNET},
    {"rfPersonal", CSIDL_PERSONAL},
    {"rfPrintHood", CSIDL_PRINTHOOD},
    {"rfPrograms", CSIDL_PROGRAMS},
    {"rfRecent", CSIDL_RECENT},
    {"rfSendTo", CSIDL_SENDTO},
    {"rfStartMenu", CSIDL_STARTMENU},
    {"rfStartup", CSIDL_STARTUP},
    {"rfTemplates", CSIDL_TEMPLATES},
}};

::IShellFolder* Desktop(void* aDesktop)
{
    return static_cast<::IShellFolder*>(aDesktop);
}

std::string NameOf(::IShellFolder* aFolder, LPCITEMIDLIST aChild, SHGDNF aFlags)
{
    STRRET name{};
    if (FAILED(aFolder->GetDisplayNameOf(aChild, aFlags, &name)))
        return {};
    wchar_t* text = nullptr;
    if (FAILED(::StrRetToStrW(&name, aChild, &text)) || !text)
        return {};
    std::string result = ToUtf8(text);
    ::CoTaskMemFree(text);
    return result;
}

// A parsing name as a path: no final delimiter, except for a drive's root ("C:\").
std::string PathText(std::string aName)
{
    while (aName.size() > 1 && aName.back() == '\\' && !(aName.size() == 3 && aName[1] == ':'))
        aName.pop_back();
    return aName;
}

host::TShellItem ItemOf(::IShellFolder* aParent, LPCITEMIDLIST aChild, host::TItemIDList aID, SHGDNF aNameFlags)
{
    SFGAOF attributes = SFGAO_FOLDER | SFGAO_STREAM | SFGAO_HASSUBFOLDER;
    if (FAILED(aParent->GetAttributesOf(1, &aChild, &attributes)))
        attributes = 0;
    // A folder that is also a file (an archive the shell opens as a folder) counts as a file.
    const bool folder = (attributes & SFGAO_FOLDER) != 0 && (attributes & SFGAO_STREAM) == 0;
    host::TShellItem item;
    item.ID = std::move(aID);
    item.DisplayName = NameOf(aParent, aChild, aNameFlags);
    item.PathName = PathText(NameOf(aParent, aChild, SHGDN_FORPARSING));
    item.IsFolder = folder;
    item.HasChildren = !folder                                  ? host::THasChildren::No
                       : (attributes & SFGAO_HASSUBFOLDER) != 0 ? host::THasChildren::Yes
                                                                : host::THasChildren::Maybe;
    return item;
}

// The item of an absolute list, with the name the shell shows for it on its own.
std::optional<host::TShellItem> AbsoluteItem(const ITEMIDLIST* aList)
{
    TComRef<::IShellFolder> parent;
    LPCITEMIDLIST child = nullptr;
    if (FAILED(::SHBindToParent(aList, IID_IShellFolder, parent.PutVoid(), &child)) || !parent)
        return std::nullopt;
    return ItemOf(parent.Get(), child, FromPidl(aList), SHGDN_NORMAL);
}

// The shell folder of an absolute list: the desktop itself for the empty one.
TComRef<::IShellFolder> FolderOf(::IShellFolder* aDesktop, const host::TItemIDList& aFolder)
{
    TComRef<::IShellFolder> folder;
    if (aFolder.Empty()) {
        aDesktop->AddRef();
        return TComRef<::IShellFolder>(aDesktop);
    }
    const TPidl list = ToPidl(aFolder);
    if (!list)
        return folder;
    if (FAILED(aDesktop->BindToObject(list.get(), nullptr, IID_IShellFolder, folder.PutVoid())))
        return TComRef<::IShellFolder>();
    return folder;
}

bool IsFolderItem(const host::TItemIDList& aItem)
{
    if (aItem.Empty())
        return true;
    const TPidl list = ToPidl(aItem);
    TComRef<::IShellFolder> parent;
    LPCITEMIDLIST child = nullptr;
    if (!list || FAILED(::SHBindToParent(list.get(), IID_IShellFolder, parent.PutVoid(), &child)))
        return false;
    SFGAOF attributes = SFGAO_FOLDER | SFGAO_STREAM;
    return SUCCEEDED(parent->GetAttributesOf(1, &child, &attributes)) && (attributes & SFGAO_FOLDER) != 0 &&
           (attributes & SFGAO_STREAM) == 0;
}

// A menu caption as it reads: the '&' of a mnemonic taken out ("&&" is one '&'), and no
// accelerator text after a tab.
std::string PlainCaption(const std::wstring& aText)
{
    std::wstring plain;
    for (std::size_t i = 0; i < aText.size() && aText[i] != L'\t'; ++i) {
        if (aText[i] == L'&' && i + 1 < aText.size())
            ++i;
        else if (aText[i] == L'&')
            continue;
        plain += aText[i];
    }
    return ToUtf8(plain);
}

// The shell's context menu of items of one folder, filled, with what it lists.
struct TShellMenu {
    TComRef<::IContextMenu> Menu;
    std::vector<host::TShellCommand> Commands;
    std::vector<UINT> Offsets; // of each command, from FirstCommand
};

std::optional<TShellMenu> BuildMenu(::IShellFolder* aDesktop, const std::vector<host::TItemIDList>& aItems)
{
    if (aItems.empty() || aItems.front().Empty())
        return std::nullopt;
    const host::TItemIDList folderID = aItems.front().Parent();
    std::vector<TPidl> lists;
    std::vector<LPCITEMIDLIST> children;
    for (const host::TItemIDList& item : aItems) {
        if (item.Empty() || item.Parent() != folderID)
            continue;
        lists.push_back(ToPidl(item.Last()));
        if (!lists.back())
            return std::nullopt;
        children.push_back(lists.back().get());
    }
    const TComRef<::IShellFolder> folder = FolderOf(aDesktop, folderID);
    if (!folder)
        return std::nullopt;
    TShellMenu shellMenu;
    if (FAILED(folder->GetUIObjectOf(nullptr, static_cast<UINT>(children.size()), children.data(), IID_IContextMenu,
                                     nullptr, shellMenu.Menu.PutVoid())) ||
        !shellMenu.Menu)
        return std::nullopt;
    const HMENU menu = ::CreatePopupMenu();
    if (!menu)
        return std::nullopt;
    if (SUCCEEDED(shellMenu.Menu->QueryContextMenu(menu, 0, FirstCommand, LastCommand, CMF_EXPLORE))) {
        const int count = ::GetMenuItemCount(menu);
        for (int i = 0; i < count; ++i) {
            wchar_t text[512] = {};
            MENUITEMINFOW info{};
            info.cbSize = sizeof info;
            info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_STRING | MIIM_SUBMENU;
            info.dwTypeData = text;
            info.cch = static_cast<UINT>(std::size(text) - 1);
            if (!::GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info))
                continue;
            if ((info.fType & MFT_SEPARATOR) != 0) {
                if (!shellMenu.Commands.empty() && !shellMenu.Commands.back().Separator)
                    shellMenu.Commands.push_back({{}, {}, true, false});
                continue;
            }
            // Sub-menus and commands that cannot be chosen now are left out.
            if (info.hSubMenu || (info.fState & MFS_DISABLED) != 0 || info.wID < FirstCommand || info.wID > LastCommand)
                continue;
            const UINT offset = info.wID - FirstCommand;
            wchar_t verb[256] = {};
            std::string verbText;
            if (SUCCEEDED(shellMenu.Menu->GetCommandString(offset, GCS_VERBW, nullptr, reinterpret_cast<LPSTR>(verb),
                                                           static_cast<UINT>(std::size(verb) - 1))))
                verbText = ToUtf8(verb);
            if (verbText.empty())
                verbText = "#" + std::to_string(offset); // a command the shell names by its number only
            shellMenu.Commands.push_back({verbText, PlainCaption(text), false, (info.fState & MFS_DEFAULT) != 0});
            shellMenu.Offsets.push_back(offset);
        }
    }
    ::DestroyMenu(menu);
    while (!shellMenu.Commands.empty() && shellMenu.Commands.back().Separator)
        shellMenu.Commands.pop_back();
    return shellMenu;
}

} // namespace

TShellNamespace::TShellNamespace()
{
    ::IShellFolder* desktop = nullptr;
    if (SUCCEEDED(::SHGetDesktopFolder(&desktop)))
        FDesktop = desktop;
}

TShellNamespace::~TShellNamespace()
{
    if (FDesktop)
        Desktop(FDesktop)->Release();
}

std::optional<host::TShellItem> TShellNamespace::SpecialFolder(std::string_view aName)
{
    const auto place = std::find_if(Places.begin(), Places.end(),
                                    [&](const TPlace& aPlace) { return rtl::AnsiSameText(aPlace.Name, aName); });
    if (place == Places.end() || !FDesktop)
        return std::nullopt;
    ITEMIDLIST* found = nullptr;
    if (FAILED(::SHGetSpecialFolderLocation(nullptr, place->Csidl, &found)) || !found)
        return std::nullopt;
    const TPidl list(found);
    std::optional<host::TShellItem> item;
    if (list->mkid.cb == 0) {
        item = host::TShellItem{
            {}, NameOf(Desktop(FDesktop), list.get(), SHGDN_NORMAL), DesktopName, true, host::THasChildren::Yes};
    } else {
        item = AbsoluteItem(list.get());
        // A place outside the file system (its parsing name is "::{CLSID}") is named by the name
        // it was resolved from.
        if (item && item->PathName.rfind("::", 0) == 0)
            item->PathName = std::string(place->Name);
    }
    return item;
}

std::optional<host::TShellItem> TShellNamespace::ParsePath(const std::string& aPath)
{
    if (!FDesktop || aPath.empty())
        return std::nullopt;
    std::wstring path = ToWide(aPath);
    for (wchar_t& c : path)
        if (c == L'/')
            c = L'\\';
    if (path.size() > 1 && path.back() == L'\\' && !(path.size() == 3 && path[1] == L':'))
        path.pop_back();
    if (path.size() == 2 && path[1] == L':')
        path += L'\\'; // "C:" alone is the drive's current folder; the root is meant
    // The shell makes lists for paths that do not exist too; only an existing item is one.
    if (::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return std::nullopt;
    ITEMIDLIST* parsed = nullptr;
    ULONG eaten = 0;
    if (FAILED(Desktop(FDesktop)->ParseDisplayName(nullptr, nullptr, path.data(), &eaten, &parsed, nullptr)) || !parsed)
        return std::nullopt;
    const TPidl list(parsed);
    return AbsoluteItem(list.get());
}

std::vector<host::TShellItem> TShellNamespace::EnumItems(const host::TItemIDList& aFolder, std::uint32_t aFlags)
{
    if (!FDesktop)
        return {};
    const TComRef<::IShellFolder> folder = FolderOf(Desktop(FDesktop), aFolder);
    if (!folder)
        return {};
    TComRef<::IEnumIDList> enumerator;
    const SHCONTF flags = aFlags & (SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN);
    if (folder->EnumObjects(nullptr, flags, enumerator.Put()) != 0 || !enumerator)
        return {};
    std::vector<TPidl> children;
    for (;;) {
        ITEMIDLIST* child = nullptr;
        ULONG fetched = 0;
        if (enumerator->Next(1, &child, &fetched) != 0 || fetched != 1 || !child)
            break;
        children.emplace_back(child);
    }
    // The order the folder itself sorts its items in: by the default column, folders first.
    std::stable_sort(children.begin(), children.end(), [&](const TPidl& a, const TPidl& b) {
        return static_cast<short>(HRESULT_CODE(folder->CompareIDs(0, a.get(), b.get()))) < 0;
    });
    std::vector<host::TShellItem> items;
    items.reserve(children.size());
    for (const TPidl& child : children)
        items.push_back(ItemOf(folder.Get(), child.get(), FromPidl(child.get()), SHGDN_INFOLDER));
    return items;
}

host::ComPtr<host::IShellFolder> TShellNamespace::BindToFolder(const host::TItemIDList& aFolder)
{
    if (!FDesktop || !IsFolderItem(aFolder))
        return nullptr;
    const TComRef<::IShellFolder> folder = FolderOf(Desktop(FDesktop), aFolder);
    if (!folder)
        return nullptr;
    return host::ComPtr<host::IShellFolder>(new TShellFolderObject(folder.Get()));
}

std::vector<host::TShellCommand> TShellNamespace::ContextMenu(const std::vector<host::TItemIDList>& aItems)
{
    if (!FDesktop)
        return {};
    std::optional<TShellMenu> menu = BuildMenu(Desktop(FDesktop), aItems);
    return menu ? std::move(menu->Commands) : std::vector<host::TShellCommand>();
}

bool TShellNamespace::InvokeCommand(const std::vector<host::TItemIDList>& aItems, const std::string& aVerb)
{
    if (!FDesktop)
        return false;
    const std::optional<TShellMenu> menu = BuildMenu(Desktop(FDesktop), aItems);
    if (!menu)
        return false;
    const auto command =
        std::find_if(menu->Commands.begin(), menu->Commands.end(), [&](const host::TShellCommand& aCommand) {
            return !aCommand.Separator && aCommand.Verb == aVerb;
        });
    if (command == menu->Commands.end())
        return false;
    const std::size_t index = static_cast<std::size_t>(std::count_if(
        menu->Commands.begin(), command, [](const host::TShellCommand& aCommand) { return !aCommand.Separator; }));
    CMINVOKECOMMANDINFOEX info{};
    info.cbSize = sizeof info;
    info.fMask = CMIC_MASK_FLAG_NO_UI;
    // By its number: a verb alone is not understood by every menu, the number by all.
    info.lpVerb = MAKEINTRESOURCEA(menu->Offsets[index]);
    info.nShow = host::SW_SHOWNORMAL;
    return SUCCEEDED(menu->Menu->InvokeCommand(reinterpret_cast<CMINVOKECOMMANDINFO*>(&info)));
}

bool TShellNamespace::InvokeDefault(const host::TItemIDList& aItem, int aShowCmd)
{
    host::IShellExecute* shell = host::OS().Shell;
    if (!shell || aItem.Empty())
        return false;
    host::TShellExecuteInfo info;
    info.Mask = host::SEE_MASK_INVOKEIDLIST;
    info.IDList = aItem;
    info.Show = aShowCmd;
    return shell->ShellExecuteEx(info);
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

std::optional<std::string> TShellNamespace::PathOf(const host::TItemIDList& aItem)
{
    const TPidl list = ToPidl(aItem);
    wchar_t path[MAX_PATH] = {};
    if (!list || aItem.Empty() || !::SHGetPathFromIDListW(list.get(), path))
        return std::nullopt;
    return PathText(ToUtf8(path));
}

} // namespace win32

// The Windows shell namespace on real folders of the prefix's C: drive, through the shell's own
// folders.
#include "platform/win32/TShellNamespace.h"

#include "host/IDataObject.h"
#include "platform/win32/TOleSession.h"
#include "platform/win32/TShellDataObject.h"
#include "platform/win32/TShellFolderObject.h"
#include "WinTestSupport.h"

#include "platform/win32/WinApi.h"

#include <algorithm>

using win32::TShellNamespace;
using win32_test::TTempFolder;

namespace {

constexpr std::uint32_t AllItems = host::SHCONTF_FOLDERS | host::SHCONTF_NONFOLDERS;

class ShellNamespace : public ::testing::Test {
protected:
    host::TItemIDList IDOf(const std::string& aPath)
    {
        const auto item = Shell.ParsePath(aPath);
        EXPECT_TRUE(item) << aPath;
        return item ? item->ID : host::TItemIDList();
    }
    std::vector<std::string> Names(const std::string& aFolder, std::uint32_t aFlags)
    {
        std::vector<std::string> names;
        for (const host::TShellItem& item : Shell.EnumItems(IDOf(aFolder), aFlags))
            names.push_back(item.DisplayName + (item.IsFolder ? "\\" : ""));
        return names;
    }
    // The data object a folder gives for some of its items, and what it offers as text/uri-list.
    std::string UriListOf(const std::string& aFolder, const std::vector<std::string>& aNames,
                          host::HRESULT* aResult = nullptr)
    {
        const host::ComPtr<host::IShellFolder> folder = Shell.BindToFolder(IDOf(aFolder));
        EXPECT_TRUE(folder);
        std::vector<host::TItemIDList> items;
        for (const std::string& name : aNames)
            items.push_back(IDOf(aFolder + "\\" + name).Last());
        return UriListOf(*folder, items, aResult);
    }
    static std::string UriListOf(host::IShellFolder& aFolder, const std::vector<host::TItemIDList>& aItems,
                                 host::HRESULT* aResult = nullptr)
    {
        std::vector<const host::TItemIDList*> pointers;
        for (const host::TItemIDList& item : aItems)
            pointers.push_back(&item);
        void* object = nullptr;
        const host::HRESULT result = aFolder.GetUIObjectOf(nullptr, static_cast<std::uint32_t>(pointers.size()),
                                                           pointers.data(), host::IDataObject::IID, nullptr, &object);
        if (aResult)
            *aResult = result;
        if (result != host::S_OK)
            return {};
        const auto data = host::ComPtr<host::IDataObject>::Attach(static_cast<host::IDataObject*>(object));
        std::string text;
        EXPECT_EQ(data->GetData(host::CF_URILIST, text), host::S_OK);
        return text;
    }

    win32::TOleSession Ole;
    TShellNamespace Shell;
    TTempFolder Temp{" ✓"};
};

} // namespace

// A path resolves to its item whether written with '\', '/' or a final delimiter, its path in the
// shell's spelling; a missing path resolves to nothing; the item's ID list names it again.
TEST_F(ShellNamespace, ParsesPaths)
{
    Temp.File("sub/a b.pas");
    const std::string sub = Temp.Path("sub");
    struct Row {
        std::string Given, Path;
        bool Folder;
    };
    for (const Row& row : {Row{sub, sub, true}, Row{sub + "\\", sub, true}, Row{Temp.Path() + "/sub", sub, true},
                           Row{sub + "\\a b.pas", sub + "\\a b.pas", false}}) {
        SCOPED_TRACE(row.Given);
        const auto item = Shell.ParsePath(row.Given);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->PathName, row.Path);
        EXPECT_EQ(item->IsFolder, row.Folder);
        EXPECT_EQ(item->HasChildren == host::THasChildren::No, !row.Folder);
        EXPECT_EQ(TShellNamespace::PathOf(item->ID), row.Path);
    }
    EXPECT_FALSE(Shell.ParsePath(Temp.Path("missing")));
    EXPECT_FALSE(Shell.ParsePath(Temp.Path("sub/missing.pas")));
    EXPECT_FALSE(Shell.ParsePath(""));
}

// A drive's root is a folder of its own path, and its folder is My Computer, which has no path.
TEST_F(ShellNamespace, DriveRoots)
{
    for (const std::string given : {"C:\\", "C:", "c:/"}) {
        SCOPED_TRACE(given);
        const auto root = Shell.ParsePath(given);
        ASSERT_TRUE(root);
        EXPECT_EQ(root->PathName, "C:\\");
        EXPECT_TRUE(root->IsFolder);
        ASSERT_EQ(root->ID.Count(), 2u) << "the desktop, My Computer, the drive";
        EXPECT_FALSE(TShellNamespace::PathOf(root->ID.Parent()));
    }
    const auto computer = Shell.SpecialFolder("rfMyComputer");
    ASSERT_TRUE(computer);
    EXPECT_EQ(computer->PathName, "rfMyComputer");
    const auto drives = Shell.EnumItems(computer->ID, host::SHCONTF_FOLDERS);
    EXPECT_TRUE(
        std::any_of(drives.begin(), drives.end(), [](const host::TShellItem& i) { return i.PathName == "C:\\"; }));
}

// A folder lists its folders first, then the rest, each by name without regard to case, with the
// names the shell shows; hidden entries (the hidden attribute, and under Wine a leading '.') only
// when asked for. An item's relative ID appended to its folder's names it.
TEST_F(ShellNamespace, ListsFoldersFirstByName)
{
    Temp.Folder("src/zeta");
    Temp.Folder("src/Alpha");
    Temp.File("src/b.pas");
    Temp.File("src/A.dfm");
    Temp.File("src/Ünïcødé ✓.pas");
    ::SetFileAttributesW(win32::ToWide(Temp.File("src/secret.txt")).c_str(), FILE_ATTRIBUTE_HIDDEN);
    const std::string src = Temp.Path("src");
    struct Row {
        std::uint32_t Flags;
        std::vector<std::string> Names;
    };
    for (const Row& row : {
             Row{AllItems, {"Alpha\\", "zeta\\", "A.dfm", "b.pas", "Ünïcødé ✓.pas"}},
             Row{host::SHCONTF_FOLDERS, {"Alpha\\", "zeta\\"}},
             Row{host::SHCONTF_NONFOLDERS, {"A.dfm", "b.pas", "Ünïcødé ✓.pas"}},
             Row{AllItems | host::SHCONTF_INCLUDEHIDDEN,
                 {"Alpha\\", "zeta\\", "A.dfm", "b.pas", "secret.txt", "Ünïcødé ✓.pas"}},
         }) {
        SCOPED_TRACE(row.Flags);
        EXPECT_EQ(Names(src, row.Flags), row.Names);
    }
    const host::TItemIDList folder = IDOf(src);
    for (const host::TShellItem& item : Shell.EnumItems(folder, AllItems)) {
        EXPECT_EQ(item.ID.Count(), 1u);
        EXPECT_EQ(item.PathName, src + "\\" + item.DisplayName);
        EXPECT_EQ(TShellNamespace::PathOf(folder.Append(item.ID)), item.PathName);
    }
    EXPECT_TRUE(Shell.EnumItems(IDOf(Temp.Path("src/b.pas")), AllItems).empty()) << "a file lists nothing";
}

// The special places are the shell's: the desktop is the top (no ID, named by its place) and
// lists the files of the desktop folder; a place in the file system has its path, one outside it
// the name it was asked by.
TEST_F(ShellNamespace, SpecialFolders)
{
    const auto desktop = Shell.SpecialFolder("RFDESKTOP");
    ASSERT_TRUE(desktop);
    EXPECT_TRUE(desktop->ID.Empty());
    EXPECT_EQ(desktop->PathName, "rfDesktop");
    EXPECT_TRUE(desktop->IsFolder);

    wchar_t folder[MAX_PATH] = {};
    ASSERT_EQ(::SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, 0, folder), 0);
    const std::string note = win32::ToUtf8(folder) + "\\kavrin-note.txt";
    std::ofstream(win32_test::PathOf(note)) << "x";
    const auto items = Shell.EnumItems(desktop->ID, AllItems);
    std::filesystem::remove(win32_test::PathOf(note));
    EXPECT_TRUE(std::any_of(items.begin(), items.end(), [&](const host::TShellItem& i) { return i.PathName == note; }));

    const auto documents = Shell.SpecialFolder("rfPersonal");
    ASSERT_TRUE(documents);
    EXPECT_TRUE(win32_test::Exists(documents->PathName)) << documents->PathName;
    EXPECT_EQ(TShellNamespace::PathOf(documents->ID), documents->PathName);
    const auto network = Shell.SpecialFolder("rfNetwork");
    ASSERT_TRUE(network);
    EXPECT_EQ(network->PathName, "rfNetwork");
    EXPECT_FALSE(Shell.SpecialFolder("rfNowhere"));
}

// A folder's data object carries its items' files as file URIs, in the order given; items outside
// the file system, no items, or another interface give none; a file binds to no folder.
TEST_F(ShellNamespace, DataObjectsOfFiles)
{
    Temp.File("d/a b.pas");
    Temp.File("d/Ünï.pas");
    std::string folderUri = win32::FileUri(Temp.Path("d"));
    EXPECT_EQ(folderUri.rfind("file:///C:/", 0), 0u) << folderUri;
    EXPECT_NE(folderUri.find("%20%E2%9C%93/d"), std::string::npos) << "the folder's \" ✓\", encoded";
    EXPECT_EQ(UriListOf(Temp.Path("d"), {"Ünï.pas", "a b.pas"}),
              folderUri + "/%C3%9Cn%C3%AF.pas\r\n" + folderUri + "/a%20b.pas\r\n");

    const auto desktop = Shell.SpecialFolder("rfDesktop");
    const host::ComPtr<host::IShellFolder> top = Shell.BindToFolder(desktop->ID);
    ASSERT_TRUE(top);
    const auto computer = Shell.SpecialFolder("rfMyComputer");
    host::HRESULT result = host::S_OK;
    UriListOf(*top, {computer->ID.Last()}, &result);
    EXPECT_EQ(result, host::E_INVALIDARG) << "My Computer is no file";
    UriListOf(*top, {}, &result);
    EXPECT_EQ(result, host::E_INVALIDARG);
    void* object = nullptr;
    const host::TItemIDList* none = nullptr;
    EXPECT_EQ(top->GetUIObjectOf(nullptr, 1, &none, host::IShellFolder::IID, nullptr, &object), host::E_NOINTERFACE);
    EXPECT_FALSE(Shell.BindToFolder(IDOf(Temp.Path("d/a b.pas"))));
}

// The shell's context menu of a file: its commands with verbs and the captions as they read, the
// default one marked; a verb it does not list is not carried out, and one it lists is: "copy" puts
// the file on the clipboard as the shell's file drop.
TEST_F(ShellNamespace, ContextMenuOfTheShell)
{
    const std::string file = Temp.File("m/u.pas");
    const host::TItemIDList item = IDOf(file);
    const std::vector<host::TShellCommand> commands = Shell.ContextMenu({item});
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.front().Caption, "Open");
    EXPECT_EQ(commands.front().Verb, "open");
    EXPECT_TRUE(commands.front().Default);
    for (const host::TShellCommand& command : commands) {
        EXPECT_EQ(command.Caption.find('&'), std::string::npos) << command.Caption;
        EXPECT_EQ(command.Separator, command.Verb.empty());
    }
    EXPECT_TRUE(
        std::any_of(commands.begin(), commands.end(), [](const host::TShellCommand& c) { return c.Verb == "copy"; }));
    EXPECT_FALSE(Shell.InvokeCommand({item}, "no such verb"));

    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    ::CloseClipboard();
    EXPECT_TRUE(Shell.InvokeCommand({item}, "copy"));
    EXPECT_TRUE(::IsClipboardFormatAvailable(CF_HDROP));
    EXPECT_TRUE(Shell.ContextMenu({}).empty());
}

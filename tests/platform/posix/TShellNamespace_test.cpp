#include "platform/posix/TShellNamespace.h"

#include "host/IDataObject.h"
#include "platform/posix/ShellDataObject.h"
#include "platform/posix/ShellItemIDs.h"
#include "platform/posix/ShellTestFolder.h"
#include "platform/posix/ShellTestServices.h"
#include "rtl/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using posix::ReadShellPlaces;
using posix::TShellNamespace;

namespace {

constexpr std::uint32_t AllItems = host::SHCONTF_FOLDERS | host::SHCONTF_NONFOLDERS;

class ShellNamespace : public ::testing::Test {
protected:
    // A home folder inside the temporary folder, with a desktop and documents folder.
    ShellNamespace() : FNamespace(ReadShellPlaces(FHome.Path())), FServices(&FNamespace)
    {
        FHome.Folder("Desktop");
        FHome.Folder("Documents");
    }

    host::TItemIDList IDOf(const std::string& aRelative) const
    {
        return *posix::ShellIDOfPath(FHome.Path(aRelative));
    }
    std::vector<std::string> Names(const std::string& aRelative, std::uint32_t aFlags)
    {
        std::vector<std::string> names;
        for (const host::TShellItem& item : FNamespace.EnumItems(IDOf(aRelative), aFlags))
            names.push_back(item.DisplayName + (item.IsFolder ? "/" : ""));
        return names;
    }
    std::string UriListOf(const host::TItemIDList& aFolder, const std::vector<host::TItemIDList>& aItems,
                          host::HRESULT* aResult = nullptr)
    {
        const host::ComPtr<host::IShellFolder> folder = FNamespace.BindToFolder(aFolder);
        EXPECT_TRUE(folder);
        std::vector<const host::TItemIDList*> pointers;
        for (const host::TItemIDList& item : aItems)
            pointers.push_back(&item);
        void* object = nullptr;
        const host::HRESULT result =
            folder->GetUIObjectOf(nullptr, static_cast<std::uint32_t>(pointers.size()), pointers.data(),
                                  host::IDataObject::IID, nullptr, &object);
        if (aResult)
            *aResult = result;
        if (result != host::S_OK)
            return {};
        const auto data = host::ComPtr<host::IDataObject>::Attach(static_cast<host::IDataObject*>(object));
        std::string text;
        EXPECT_EQ(data->GetData(host::CF_URILIST, text), host::S_OK);
        return text;
    }

    TShellTestFolder FHome;
    TShellNamespace FNamespace;
    TShellTestServices FServices;
};

} // namespace

// user-dirs.dirs names the desktop, documents and templates folders; what it leaves out or
// spells wrongly keeps the default under the home folder.
TEST(ShellPlaces, ReadsUserDirsWithDefaults)
{
    TShellTestFolder home;
    home.File(".config/user-dirs.dirs", "# written by xdg-user-dirs-update\n"
                                        "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\r\n"
                                        "XDG_DOCUMENTS_DIR=\"/srv/docs/\"\n"
                                        "XDG_TEMPLATES_DIR=\"relative/templates\"\n"
                                        "XDG_MUSIC_DIR=\"$HOME/Musique\"\n");
    const auto places = ReadShellPlaces(home.Path());
    EXPECT_EQ(places.Desktop, home.Path("Bureau"));
    EXPECT_EQ(places.Documents, "/srv/docs");
    EXPECT_EQ(places.Templates, home.Path("Templates"));
    EXPECT_EQ(places.ConfigHome, home.Path(".config"));
    EXPECT_EQ(places.DataHome, home.Path(".local/share"));

    // A configuration folder given elsewhere is where the file is looked for; a relative one is
    // not a base directory at all.
    EXPECT_EQ(ReadShellPlaces(home.Path(), "/nonexistent").Desktop, home.Path("Desktop"));
    EXPECT_EQ(ReadShellPlaces(home.Path(), "config", "data").DataHome, home.Path(".local/share"));
    EXPECT_TRUE(ReadShellPlaces("").Desktop.empty());
}

// The desktop is a virtual folder holding the desktop folder, home and the file-system root, in
// that order; each one segment below it, and a missing desktop folder is left out.
TEST_F(ShellNamespace, DesktopHoldsDesktopHomeAndRoot)
{
    const auto desktop = FNamespace.SpecialFolder("RFDESKTOP");
    ASSERT_TRUE(desktop);
    EXPECT_TRUE(desktop->ID.Empty());
    EXPECT_EQ(desktop->PathName, "rfDesktop");
    EXPECT_TRUE(desktop->IsFolder);

    const auto items = FNamespace.EnumItems(desktop->ID, AllItems);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].PathName, FHome.Path("Desktop"));
    EXPECT_EQ(items[1].PathName, FHome.Path());
    EXPECT_EQ(items[2].PathName, "/");
    EXPECT_EQ(items[2].DisplayName, "File System");
    for (const auto& item : items)
        EXPECT_EQ(item.ID.Count(), 1u) << item.PathName;

    std::filesystem::remove(FHome.Path("Desktop"));
    EXPECT_EQ(FNamespace.EnumItems({}, AllItems).size(), 2u);
    EXPECT_TRUE(FNamespace.EnumItems({}, host::SHCONTF_NONFOLDERS).empty());
}

// Special-folder names map to their places, without regard to case; virtual places are empty
// folders named by their value, and a name of nothing, or of a missing folder, gives none.
TEST_F(ShellNamespace, MapsSpecialFolders)
{
    struct TCase {
        const char* Name;
        std::string PathName;
    };
    const TCase cases[] = {
        {"rfPersonal", FHome.Path("Documents")},
        {"RFDESKTOPDIRECTORY", FHome.Path("Desktop")},
        {"rfMyComputer", "/"},
        {"rfNetwork", "rfNetwork"},
        {"rfControlPanel", "rfControlPanel"},
    };
    for (const TCase& c : cases) {
        const auto item = FNamespace.SpecialFolder(c.Name);
        ASSERT_TRUE(item) << c.Name;
        EXPECT_EQ(item->PathName, c.PathName) << c.Name;
        EXPECT_TRUE(item->IsFolder) << c.Name;
    }
    EXPECT_TRUE(FNamespace.EnumItems(FNamespace.SpecialFolder("rfNetwork")->ID, AllItems).empty());
    for (const char* none : {"rfTemplates", "rfNothing", "", "/tmp"})
        EXPECT_FALSE(FNamespace.SpecialFolder(none)) << none;
}

// A folder lists folders first, then by name without regard to case; each item one segment
// below the folder, with its full path, folders marked as maybe holding items.
TEST_F(ShellNamespace, ListsFoldersFirstSortedWithoutCase)
{
    FHome.File("w/b.txt");
    FHome.File("w/B2.txt");
    FHome.File("w/a.pas");
    FHome.Folder("w/zeta");
    FHome.Folder("w/Alpha");
    FHome.File("w/Ärger.txt");
    EXPECT_EQ(Names("w", AllItems),
              (std::vector<std::string>{"Alpha/", "zeta/", "a.pas", "b.txt", "B2.txt", "Ärger.txt"}));
    // Names equal without case still come in one order, whatever order the folder gives.
    for (const char* name : {"readme", "README", "Readme"})
        FHome.File(std::string("v/") + name);
    EXPECT_EQ(Names("v", AllItems), (std::vector<std::string>{"README", "Readme", "readme"}));
    EXPECT_EQ(Names("w", host::SHCONTF_FOLDERS), (std::vector<std::string>{"Alpha/", "zeta/"}));
    EXPECT_EQ(Names("w", host::SHCONTF_NONFOLDERS),
              (std::vector<std::string>{"a.pas", "b.txt", "B2.txt", "Ärger.txt"}));

    const auto items = FNamespace.EnumItems(IDOf("w"), AllItems);
    EXPECT_EQ(items[0].ID, host::TItemIDList({"Alpha"}));
    EXPECT_EQ(items[0].PathName, FHome.Path("w/Alpha"));
    EXPECT_EQ(items[0].HasChildren, host::THasChildren::Maybe);
    EXPECT_EQ(items[2].HasChildren, host::THasChildren::No);
    EXPECT_TRUE(FNamespace.EnumItems(IDOf("w/a.pas"), AllItems).empty());
    EXPECT_TRUE(FNamespace.EnumItems(IDOf("missing"), AllItems).empty());
}

// The order holds for names that agree on long beginnings, differ only in case or only past
// some multiple of eight bytes, or end where others go on, ASCII or not: it is the order of a
// plain comparison without case, exact bytes deciding between names equal so.
TEST_F(ShellNamespace, SortsNamesSharingLongBeginnings)
{
    const char* beginnings[] = {"", "abcdefg", "abcdefgh", "ABCDEFGH", "abcdefghi", "abcdefghijklmnop",
                                "abcdefghijklmnopq", "Äbcdefgh"};
    const char* endings[] = {"", "1", "A", "a", "é", "É", "z.txt", "~"};
    std::vector<std::string> folders;
    std::vector<std::string> files;
    for (const char* beginning : beginnings)
        for (const char* ending : endings) {
            const std::string name = std::string(beginning) + ending;
            if (name.empty())
                continue;
            auto& kind = (folders.size() + files.size()) % 5 == 0 ? folders : files;
            kind.push_back(name);
            if (&kind == &folders)
                FHome.Folder("s/" + name);
            else
                FHome.File("s/" + name);
        }
    const auto shown = [](std::vector<std::string> aNames, const char* aMark) {
        std::sort(aNames.begin(), aNames.end(), [](const std::string& a, const std::string& b) {
            const int text = rtl::AnsiCompareText(a, b);
            return text != 0 ? text < 0 : a < b;
        });
        for (std::string& name : aNames)
            name += aMark;
        return aNames;
    };
    std::vector<std::string> expected = shown(folders, "/");
    for (std::string& file : shown(files, ""))
        expected.push_back(std::move(file));
    EXPECT_EQ(Names("s", AllItems), expected);
}

// The names of a file-system folder are its items in compact form: the same names in the same
// order, each a path under the prefix. The desktop and the virtual places have no such names.
TEST_F(ShellNamespace, EnumNamesMatchesEnumItems)
{
    FHome.File("n/b.txt");
    FHome.File("n/A.txt");
    FHome.Folder("n/sub");
    for (const host::TItemIDList& folder : {IDOf("n"), *posix::ShellIDOfPath("/"), IDOf("missing")}) {
        host::TShellNames names;
        ASSERT_TRUE(FNamespace.EnumNames(folder, AllItems, names));
        const auto items = FNamespace.EnumItems(folder, AllItems);
        ASSERT_EQ(names.Entries.size(), items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            const std::string name(names.Name(names.Entries[i]));
            EXPECT_EQ(host::TItemIDList({name}), items[i].ID);
            EXPECT_EQ(name, items[i].DisplayName);
            EXPECT_EQ(names.Prefix + name, items[i].PathName);
            EXPECT_EQ(names.Entries[i].IsFolder, items[i].IsFolder);
            EXPECT_EQ(names.Entries[i].HasChildren, items[i].HasChildren);
        }
    }
    host::TShellNames names;
    ASSERT_TRUE(FNamespace.EnumNames(IDOf("n"), host::SHCONTF_NONFOLDERS, names));
    EXPECT_EQ(names.Prefix, FHome.Path("n") + "/");
    EXPECT_EQ(names.Entries.size(), 2u);
    ASSERT_TRUE(FNamespace.EnumNames(*posix::ShellIDOfPath("/"), AllItems, names));
    EXPECT_EQ(names.Prefix, "/");
    EXPECT_FALSE(FNamespace.EnumNames({}, AllItems, names));
    EXPECT_FALSE(FNamespace.EnumNames(FNamespace.SpecialFolder("rfNetwork")->ID, AllItems, names));
}

// Names starting with '.' are hidden: listed only when hidden items are asked for.
TEST_F(ShellNamespace, HiddenItemsOnlyWhenAsked)
{
    FHome.File("h/.profile");
    FHome.Folder("h/.cache");
    FHome.File("h/shown");
    EXPECT_EQ(Names("h", AllItems), (std::vector<std::string>{"shown"}));
    EXPECT_EQ(Names("h", AllItems | host::SHCONTF_INCLUDEHIDDEN),
              (std::vector<std::string>{".cache/", ".profile", "shown"}));
}

// A link counts as what it points to; a dangling link as a file.
TEST_F(ShellNamespace, LinksCountAsTheirTargets)
{
    FHome.Folder("l/real");
    FHome.File("l/file");
    std::filesystem::create_directory_symlink(FHome.Path("l/real"), FHome.Path("l/to-folder"));
    std::filesystem::create_symlink(FHome.Path("l/file"), FHome.Path("l/to-file"));
    std::filesystem::create_symlink(FHome.Path("l/gone"), FHome.Path("l/dangling"));
    EXPECT_EQ(Names("l", AllItems), (std::vector<std::string>{"real/", "to-folder/", "dangling", "file", "to-file"}));
}

// A path resolves to an item anchored at the root, a final '/' allowed; what is not there, or is
// not absolute, gives none.
TEST_F(ShellNamespace, ParsesPaths)
{
    FHome.File("p/q/r.txt");
    const auto folder = FNamespace.ParsePath(FHome.Path("p/q") + "/");
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->ID, IDOf("p/q"));
    EXPECT_EQ(folder->ID.Segment(0), "/");
    EXPECT_EQ(folder->PathName, FHome.Path("p/q"));
    EXPECT_EQ(folder->DisplayName, "q");
    EXPECT_TRUE(folder->IsFolder);

    const auto file = FNamespace.ParsePath(FHome.Path("p/q/r.txt"));
    ASSERT_TRUE(file);
    EXPECT_FALSE(file->IsFolder);
    EXPECT_EQ(file->HasChildren, host::THasChildren::No);
    EXPECT_EQ(FNamespace.ParsePath("/")->ID, host::TItemIDList({"/"}));
    for (const std::string& none : {FHome.Path("p/missing"), std::string("p/q"), std::string()})
        EXPECT_FALSE(FNamespace.ParsePath(none)) << none;
}

// Paths become file URIs with every byte outside the unreserved characters percent-encoded.
TEST(ShellFileUri, PercentEncodesPaths)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/a/b.txt", "file:///a/b.txt"},
        {"/my file", "file:///my%20file"},
        {"/ä€", "file:///%C3%A4%E2%82%AC"},
        {"/100%#?&+;=", "file:///100%25%23%3F%26%2B%3B%3D"},
        {"/-._~", "file:///-._~"},
    };
    for (const auto& [path, uri] : cases)
        EXPECT_EQ(posix::ShellFileUri(path), uri) << path;
}

// A folder's data object carries its items as a URI list, each line CRLF ended, in the order
// given, also for the desktop's items; it offers that format alone.
TEST_F(ShellNamespace, DataObjectGivesUriList)
{
    FHome.File("d/one file.txt");
    FHome.File("d/two.pas");
    EXPECT_EQ(UriListOf(IDOf("d"), {host::TItemIDList({"two.pas"}), host::TItemIDList({"one file.txt"})}),
              "file://" + FHome.Path("d/two.pas") + "\r\nfile://" + FHome.Path("d") + "/one%20file.txt\r\n");
    EXPECT_EQ(UriListOf({}, {host::TItemIDList({"/"})}), "file:///\r\n");

    posix::TShellDataObject data({"/x"});
    std::string text = "unchanged";
    EXPECT_EQ(data.GetData("text/plain", text), host::DV_E_FORMATETC);
    EXPECT_EQ(text, "unchanged");
    std::vector<std::string> formats;
    EXPECT_EQ(data.EnumFormats(formats), host::S_OK);
    EXPECT_EQ(formats, std::vector<std::string>{"text/uri-list"});
}

// A folder refuses other identities, no items, and items outside the file system.
TEST_F(ShellNamespace, DataObjectFailures)
{
    FHome.File("d/a");
    const host::ComPtr<host::IShellFolder> folder = FNamespace.BindToFolder(IDOf("d"));
    ASSERT_TRUE(folder);
    const host::TItemIDList item({"a"});
    const host::TItemIDList* items[] = {&item};
    void* object = &object;
    EXPECT_EQ(folder->GetUIObjectOf(nullptr, 1, items, host::IShellFolder::IID, nullptr, &object), host::E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(folder->GetUIObjectOf(nullptr, 0, items, host::IDataObject::IID, nullptr, &object), host::E_INVALIDARG);

    host::HRESULT result = host::S_OK;
    EXPECT_EQ(UriListOf({}, {host::TItemIDList()}, &result), "");
    EXPECT_EQ(result, host::E_INVALIDARG);
    EXPECT_FALSE(FNamespace.BindToFolder(IDOf("d/a")));
    EXPECT_FALSE(FNamespace.BindToFolder(IDOf("missing")));
}

// File items have the commands Open (each through the shell's open) and Show in File Manager
// (the first through the launcher); places outside the file system have none.
TEST_F(ShellNamespace, CommandsOpenAndShowInFileManager)
{
    FHome.File("c/a.txt");
    FHome.File("c/b.txt");
    const std::vector<host::TItemIDList> items = {IDOf("c/a.txt"), IDOf("c/b.txt")};
    const auto commands = FNamespace.ContextMenu(items);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].Caption, "Open");
    EXPECT_TRUE(commands[0].Default);
    EXPECT_EQ(commands[1].Caption, "Show in File Manager");

    EXPECT_TRUE(FNamespace.InvokeCommand(items, commands[0].Verb));
    EXPECT_EQ(FServices.Executed, (std::vector<std::string>{"open " + FHome.Path("c/a.txt") + " 1",
                                                            "open " + FHome.Path("c/b.txt") + " 1"}));
    EXPECT_TRUE(FNamespace.InvokeCommand(items, commands[1].Verb));
    EXPECT_EQ(FServices.Started, std::vector<std::string>{"Explorer /select, " + FHome.Path("c/a.txt") + " 1"});
    EXPECT_FALSE(FNamespace.InvokeCommand(items, "delete"));

    const std::vector<host::TItemIDList> virtualItems = {host::TItemIDList(),
                                                         FNamespace.SpecialFolder("rfNetwork")->ID};
    for (const auto& item : virtualItems) {
        EXPECT_TRUE(FNamespace.ContextMenu({item}).empty());
        EXPECT_FALSE(FNamespace.InvokeCommand({item}, commands[0].Verb));
        EXPECT_FALSE(FNamespace.InvokeDefault(item, host::SW_SHOW));
    }
    EXPECT_TRUE(FNamespace.ContextMenu({}).empty());
    EXPECT_EQ(FServices.Executed.size(), 2u);
}

// The default action opens the item with the show command given.
TEST_F(ShellNamespace, DefaultActionOpens)
{
    FHome.File("x.pas");
    EXPECT_TRUE(FNamespace.InvokeDefault(IDOf("x.pas"), host::SW_SHOW));
    EXPECT_EQ(FServices.Executed, std::vector<std::string>{"open " + FHome.Path("x.pas") + " 5"});
}

#include "platform/posix/TShellNamespace.h"

#include "host/IDataObject.h"
#include "platform/posix/DesktopTestEnvironment.h"
#include "platform/posix/PosixTestSupport.h"
#include "platform/posix/ShellDataObject.h"
#include "platform/posix/ShellItemIDs.h"
#include "platform/posix/ShellTestDialogs.h"
#include "platform/posix/ShellTestFolder.h"
#include "platform/posix/ShellTestServices.h"
#include "rtl/Text.h"
#include "vcl/Clipboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>
#include <set>

using posix::ReadShellPlaces;
using posix::TShellNamespace;

namespace {

// The test program's own desktop: its applications, its trash, the system's MIME database.
posix_test::TDesktopTestEnvironment& Desktop = posix_test::DesktopTestEnvironment(KAVRIN_LAUNCH_RECORDER);

constexpr std::uint32_t AllItems = host::SHCONTF_FOLDERS | host::SHCONTF_NONFOLDERS;

// Folders (marked with a final "/") then files, each kind in the order of a plain comparison
// without case, exact bytes deciding between names equal so: the order a folder is shown in.
std::vector<std::string> InShowingOrder(std::vector<std::string> aFolders, std::vector<std::string> aFiles)
{
    const auto byText = [](const std::string& a, const std::string& b) {
        const int text = rtl::AnsiCompareText(a, b);
        return text != 0 ? text < 0 : a < b;
    };
    std::sort(aFolders.begin(), aFolders.end(), byText);
    std::sort(aFiles.begin(), aFiles.end(), byText);
    for (std::string& folder : aFolders)
        folder += "/";
    aFolders.insert(aFolders.end(), aFiles.begin(), aFiles.end());
    return aFolders;
}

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
    EXPECT_EQ(Names("s", AllItems), InShowingOrder(folders, files));
}

// Folders of thousands of names are in the same order, for names of each shape that matters to
// their keys' bytes: short ASCII of mixed case; long beginnings shared, names that begin others;
// letters outside ASCII of two, three and four bytes, cased and not; bytes that are no UTF-8;
// every length from 1 to 20 bytes; names that differ only in case. Each folder is filled by a
// fixed random choice, every fourth name a folder, so that both kinds are many.
TEST_F(ShellNamespace, SortsLargeFoldersOfEachShape)
{
    using TUnits = std::vector<std::string>;
    TUnits ascii;
    for (const char c : std::string_view("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-[`{~ ."))
        ascii.emplace_back(1, c);
    const TUnits letters = {"é", "É", "ä", "Ä", "ß", "ẞ", "ø", "Ø", "ſ", "ǅ", "ǆ", "Ǆ", "σ", "Σ", "ς", "ω",
                            "Ω", "Ω", "ж", "Ж", "ё", "Ё", "я", "Я", "K", "€", "ｗ", "Ｗ", "𐐀", "𐐨"};
    const TUnits strays = {"\x80", "\xBF", "\xC0", "\xC3", "\xF5", "\xFF", "\xC0\xAF", "\xE2\x82", "\xED\xA0\x80",
                           "\xF0\x9F"};
    TUnits mixed = ascii;
    mixed.insert(mixed.end(), letters.begin(), letters.end());
    TUnits broken = mixed;
    broken.insert(broken.end(), strays.begin(), strays.end());

    std::mt19937 random(20250117);
    const auto units = [&](const TUnits& aUnits, std::size_t aFewest, std::size_t aMost) {
        std::string name;
        for (std::size_t n = aFewest + random() % (aMost - aFewest + 1); n > 0; --n)
            name += aUnits[random() % aUnits.size()];
        return name;
    };
    // 32 bytes sharing 17, which fold alike for the first two; and some names that begin others.
    const auto sharing = [&] {
        const char* const beginnings[] = {"Kavrin-Shared-17b", "kAVRIN-sHARED-17B", "Zebra.Shared.17by"};
        std::string name = beginnings[random() % 3];
        return name + units(ascii, 15, 15);
    };
    TUnits stems;
    for (int i = 0; i < 40; ++i)
        stems.push_back(sharing());
    // Names to write in other cases.
    std::vector<TUnits> cased(600);
    for (TUnits& name : cased)
        for (std::size_t n = 1 + random() % 8; n > 0; --n)
            name.push_back(random() % 3 == 0 ? letters[random() % letters.size()]
                                             : std::string(1, static_cast<char>('a' + random() % 26)));

    struct TShape {
        const char* Name;
        std::function<std::string()> Make;
    };
    const TShape shapes[] = {
        {"short ASCII", [&] { return units(ascii, 1, 7); }},
        {"shared beginnings",
         [&] {
             if (random() % 2 == 0)
                 return sharing();
             const std::string& stem = stems[random() % stems.size()];
             return stem.substr(0, 17 + random() % 16);
         }},
        {"letters outside ASCII", [&] { return units(mixed, 1, 10); }},
        {"stray bytes", [&] { return units(broken, 1, 8); }},
        {"1 to 20 bytes",
         [&] {
             const std::size_t length = 1 + random() % 20;
             std::string name;
             while (name.size() < length)
                 name += random() % 4 == 0 ? letters[random() % letters.size()] : ascii[random() % ascii.size()];
             name.resize(length); // a letter cut off is a stray byte
             return name;
         }},
        {"differing only in case",
         [&] {
             std::string name;
             for (const std::string& unit : cased[random() % cased.size()])
                 name += random() % 2 == 0 ? rtl::AnsiUpperCase(unit) : rtl::AnsiLowerCase(unit);
             return name;
         }},
    };
    for (const TShape& shape : shapes) {
        const std::string folder = std::string("big/") + shape.Name;
        std::set<std::string> made;
        std::vector<std::string> folders;
        std::vector<std::string> files;
        for (int i = 0; i < 3000; ++i) {
            std::string name = shape.Make();
            if (name.front() == '.' || !made.insert(name).second)
                continue; // hidden, or made before
            if (made.size() % 4 == 0) {
                FHome.Folder(folder + "/" + name);
                folders.push_back(std::move(name));
            } else {
                FHome.File(folder + "/" + name);
                files.push_back(std::move(name));
            }
        }
        const std::vector<std::string> shown = Names(folder, AllItems);
        const std::vector<std::string> expected = InShowingOrder(folders, files);
        ASSERT_EQ(shown.size(), expected.size()) << shape.Name;
        const auto differ = std::mismatch(shown.begin(), shown.end(), expected.begin());
        EXPECT_TRUE(differ.first == shown.end())
            << shape.Name << ": at " << differ.first - shown.begin() << " of " << shown.size() << ", "
            << *differ.first << " where " << *differ.second << " belongs";
    }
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

// The menu of file-system items: Open (the default), Open With each application of their type
// (the default one first; for several items those that take every type), Show in File Manager,
// Copy, then Rename (one entry alone) and Move to Trash, both marked as changing the folder. The
// desktop's places are no entries: no Rename or Move to Trash. The desktop and the virtual
// places have no commands.
TEST_F(ShellNamespace, ContextMenuByItems)
{
    FHome.File("m/u.pas");
    FHome.File("m/notes.txt");
    FHome.File("m/pic.png");
    FHome.Folder("m/src");
    const std::string tail = "-|Show in File Manager|-|Copy";
    const std::string editor = "Open With Kavrin Test Editor", viewer = "Open With Kavrin Test Viewer";
    struct TCase {
        std::vector<host::TItemIDList> Items;
        std::string Menu;
    };
    const TCase cases[] = {
        {{IDOf("m/u.pas")}, "Open|" + editor + "|" + viewer + "|" + tail + "|Rename...|Move to Trash"},
        {{IDOf("m/notes.txt")}, "Open|" + viewer + "|" + editor + "|" + tail + "|Rename...|Move to Trash"},
        {{IDOf("m/src")}, "Open|" + tail + "|Rename...|Move to Trash"},
        {{IDOf("m/u.pas"), IDOf("m/notes.txt")}, "Open|" + editor + "|" + viewer + "|" + tail + "|Move to Trash"},
        {{IDOf("m/u.pas"), IDOf("m/pic.png")}, "Open|" + viewer + "|" + tail + "|Move to Trash"},
        {{IDOf("m/src"), IDOf("m/u.pas")}, "Open|" + tail + "|Move to Trash"},
        {{host::TItemIDList({FHome.Path()})}, "Open|" + tail},
        {{host::TItemIDList()}, ""},
        {{FNamespace.SpecialFolder("rfNetwork")->ID}, ""},
        {{IDOf("m/u.pas"), host::TItemIDList()}, ""},
        {{}, ""},
    };
    for (const TCase& c : cases) {
        std::string menu;
        for (const host::TShellCommand& command : FNamespace.ContextMenu(c.Items)) {
            menu += (menu.empty() ? "" : "|") + (command.Separator ? "-" : command.Caption);
            EXPECT_EQ(command.Default, command.Verb == "open") << command.Caption;
            EXPECT_EQ(command.ChangesFolder, command.Verb == "rename" || command.Verb == "delete") << command.Caption;
        }
        EXPECT_EQ(menu, c.Menu);
    }
    const auto commands = FNamespace.ContextMenu({IDOf("m/u.pas")});
    std::vector<std::string> verbs;
    for (const host::TShellCommand& command : commands)
        verbs.push_back(command.Verb);
    EXPECT_EQ(verbs, (std::vector<std::string>{"open", "openwith:kavrin-test-editor.desktop",
                                               "openwith:kavrin-test-viewer.desktop", "", "reveal", "", "copy",
                                               "rename", "delete"}));
}

// Open opens each item through the shell's open and Show in File Manager the first through the
// launcher; a verb of no command, or items outside the file system, carry out nothing.
TEST_F(ShellNamespace, OpenAndShowInFileManager)
{
    FHome.File("c/a.txt");
    FHome.File("c/b.txt");
    const std::vector<host::TItemIDList> items = {IDOf("c/a.txt"), IDOf("c/b.txt")};
    EXPECT_TRUE(FNamespace.InvokeCommand(items, "open"));
    EXPECT_EQ(FServices.Executed, (std::vector<std::string>{"open " + FHome.Path("c/a.txt") + " 1",
                                                            "open " + FHome.Path("c/b.txt") + " 1"}));
    EXPECT_TRUE(FNamespace.InvokeCommand(items, "reveal"));
    EXPECT_EQ(FServices.Started, std::vector<std::string>{"Explorer /select, " + FHome.Path("c/a.txt") + " 1"});
    EXPECT_FALSE(FNamespace.InvokeCommand(items, "properties"));
    EXPECT_FALSE(FNamespace.InvokeCommand(items, "openwith:"));

    const std::vector<host::TItemIDList> virtualItems = {host::TItemIDList(),
                                                         FNamespace.SpecialFolder("rfNetwork")->ID};
    for (const auto& item : virtualItems) {
        for (const char* verb : {"open", "copy", "rename", "delete"})
            EXPECT_FALSE(FNamespace.InvokeCommand({item}, verb)) << verb;
        EXPECT_FALSE(FNamespace.InvokeDefault(item, host::SW_SHOW));
    }
    EXPECT_EQ(FServices.Executed.size(), 2u);
}

// When nothing opens an item or shows it, the user is told which and why, in one error box per
// command.
TEST_F(ShellNamespace, OpenAndShowInFileManagerSayWhatFailed)
{
    FHome.File("f/a.txt");
    FHome.File("f/b.txt");
    const std::vector<host::TItemIDList> items = {IDOf("f/a.txt"), IDOf("f/b.txt")};
    FServices.ExecuteResult = 31;
    FServices.StartResult = 2;
    TShellTestDialogs dialogs;
    EXPECT_TRUE(FNamespace.InvokeCommand(items, "open"));
    EXPECT_TRUE(FNamespace.InvokeCommand(items, "reveal"));
    FServices.ExecuteResult = 2;
    EXPECT_TRUE(FNamespace.InvokeCommand({items[0]}, "open"));
    EXPECT_EQ(dialogs.Shown(), (std::vector<std::string>{
                                   "error: Could not open \"a.txt\": no program is set up to open it.\n"
                                   "Could not open \"b.txt\": no program is set up to open it.",
                                   "error: Could not show \"a.txt\" in the file manager: xdg-open is not installed.",
                                   "error: Could not open \"a.txt\": it does not exist (any more).",
                               }));
}

// Open With starts the application of the desktop file on the items, all of them on one command
// line as its field code asks (%F; GIO gives local files as paths for %U too). An application
// that is not installed is reported.
TEST_F(ShellNamespace, OpenWithStartsTheApplication)
{
    posix_test::TTempFolder records;
    FHome.File("o/one.pas");
    FHome.File("o/two words.txt");
    const std::vector<host::TItemIDList> items = {IDOf("o/one.pas"), IDOf("o/two words.txt")};
    struct TCase {
        const char* Verb;
        std::vector<std::string> Arguments;
    };
    const TCase cases[] = {
        {"openwith:kavrin-test-editor.desktop", {FHome.Path("o/one.pas"), FHome.Path("o/two words.txt")}},
        {"openwith:kavrin-test-viewer.desktop", {FHome.Path("o/one.pas"), FHome.Path("o/two words.txt")}},
    };
    for (const TCase& c : cases) {
        const std::string record = posix_test::RecordInto(records);
        std::filesystem::remove(record);
        TShellTestDialogs dialogs;
        EXPECT_TRUE(FNamespace.InvokeCommand(items, c.Verb));
        const posix_test::TRecord started = posix_test::WaitForRecord(record);
        ASSERT_FALSE(started.Arguments.empty()) << c.Verb;
        EXPECT_EQ(std::vector<std::string>(started.Arguments.begin() + 1, started.Arguments.end()), c.Arguments);
        EXPECT_TRUE(dialogs.Shown().empty());
    }
    TShellTestDialogs dialogs;
    EXPECT_TRUE(FNamespace.InvokeCommand(items, "openwith:kavrin-missing.desktop"));
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_NE(dialogs.Shown()[0].find("kavrin-missing.desktop"), std::string::npos) << dialogs.Shown()[0];
}

// Copy puts the items on the clipboard as a URI list (CRLF after each), as the file managers'
// copied files and as their paths, one a line.
TEST_F(ShellNamespace, CopyPutsTheItemsOnTheClipboard)
{
    FHome.File("k/a b.txt");
    FHome.Folder("k/sub");
    vcl::Clipboard().SetAsText("before");
    EXPECT_TRUE(FNamespace.InvokeCommand({IDOf("k/a b.txt"), IDOf("k/sub")}, "copy"));
    const std::string a = posix::ShellFileUri(FHome.Path("k/a b.txt")), sub = posix::ShellFileUri(FHome.Path("k/sub"));
    EXPECT_EQ(vcl::Clipboard().AsFormat("text/uri-list"), a + "\r\n" + sub + "\r\n");
    EXPECT_EQ(vcl::Clipboard().AsFormat("x-special/gnome-copied-files"), "copy\n" + a + "\n" + sub);
    EXPECT_EQ(vcl::Clipboard().AsText(), FHome.Path("k/a b.txt") + "\n" + FHome.Path("k/sub"));
    EXPECT_EQ(a, "file://" + FHome.Path("k") + "/a%20b.txt");
}

// Rename asks for the new name, offering the old one, and renames the real file; a name that
// exists (a file or a folder), an empty one or one holding '/' is refused with a message and
// changes nothing, as do Cancel and the same name. One item alone, and an entry of a folder.
TEST_F(ShellNamespace, RenameAsksAndRefuses)
{
    struct TCase {
        const char* Answer; // nullptr: Cancel
        std::vector<std::string> Names;
        std::string Message;
    };
    const TCase cases[] = {
        {"b.pas", {"b.pas", "c.txt", "d"}, ""},
        {"c.txt", {"a.pas", "c.txt", "d"}, "A file or folder named \"c.txt\" already exists here."},
        {"d", {"a.pas", "c.txt", "d"}, "A file or folder named \"d\" already exists here."},
        {"", {"a.pas", "c.txt", "d"}, "A name cannot be empty."},
        {"d/e.pas", {"a.pas", "c.txt", "d"}, "A name cannot contain \"/\"."},
        {"..", {"a.pas", "c.txt", "d"}, "\"..\" is not a name a file or folder can have."},
        {"a.pas", {"a.pas", "c.txt", "d"}, ""},
        {nullptr, {"a.pas", "c.txt", "d"}, ""},
    };
    for (const TCase& c : cases) {
        TShellTestFolder folder;
        folder.File("a.pas", "unit a;");
        folder.File("c.txt");
        folder.Folder("d");
        TShellTestDialogs dialogs([&](const vcl::TDialogRequest& aRequest) {
            if (aRequest.Kind != vcl::dkInputQuery)
                return vcl::TDialogAnswer{vcl::mrOk, false, {}};
            EXPECT_EQ(aRequest.Value, "a.pas");
            return vcl::TDialogAnswer{vcl::mrOk, c.Answer != nullptr, c.Answer ? c.Answer : ""};
        });
        EXPECT_TRUE(FNamespace.InvokeCommand({*posix::ShellIDOfPath(folder.Path("a.pas"))}, "rename"));
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.Names) << (c.Answer ? c.Answer : "cancel");
        std::vector<std::string> shown = {"ask: New name for \"a.pas\":"};
        if (!c.Message.empty())
            shown.push_back("error: " + c.Message);
        EXPECT_EQ(dialogs.Shown(), shown);
    }
    FHome.File("r/one");
    FHome.File("r/two");
    TShellTestDialogs dialogs;
    EXPECT_FALSE(FNamespace.InvokeCommand({IDOf("r/one"), IDOf("r/two")}, "rename"));
    EXPECT_FALSE(FNamespace.InvokeCommand({host::TItemIDList({FHome.Path("r")})}, "rename"));
    EXPECT_TRUE(dialogs.Shown().empty());
}

// Move to Trash moves real files and folders into the home trash (here the test's own), each
// with the record of where it came from, so that a file manager puts it back; an item that
// cannot go is reported by name with the reason, and the others still go.
TEST_F(ShellNamespace, MoveToTrashKeepsTheItemsRestorable)
{
    FHome.File("t/gone.pas", "unit gone;");
    FHome.File("t/tree/leaf.txt");
    FHome.File("t/stays.txt");
    const std::vector<host::TItemIDList> items = {IDOf("t/gone.pas"), IDOf("t/missing.txt"), IDOf("t/tree")};
    const auto dialogs = TShellTestDialogs::AnsweringQuestions(vcl::mrYes);
    EXPECT_TRUE(FNamespace.InvokeCommand(items, "delete"));

    EXPECT_FALSE(std::filesystem::exists(FHome.Path("t/gone.pas")));
    EXPECT_FALSE(std::filesystem::exists(FHome.Path("t/tree")));
    EXPECT_TRUE(std::filesystem::exists(FHome.Path("t/stays.txt")));
    EXPECT_EQ(posix_test::ReadText(Desktop.TrashFiles() + "/gone.pas"), "unit gone;");
    EXPECT_TRUE(std::filesystem::exists(Desktop.TrashFiles() + "/tree/leaf.txt"));
    for (const char* name : {"gone.pas", "tree"}) {
        const std::string info = posix_test::ReadText(Desktop.TrashInfo() + "/" + name + ".trashinfo");
        EXPECT_EQ(info.rfind("[Trash Info]\n", 0), 0u) << info;
        EXPECT_NE(info.find("\nPath=" + FHome.Path("t/") + name + "\n"), std::string::npos) << info;
        EXPECT_NE(info.find("\nDeletionDate="), std::string::npos) << info;
    }
    const std::vector<std::string> shown = dialogs.Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], "question: Move 3 items to the trash? One of them is a folder, which goes with everything in it.");
    EXPECT_EQ(shown[1].rfind("error: Could not move \"missing.txt\" to the trash: ", 0), 0u) << shown[1];
    EXPECT_NE(shown[1].find("No such file or directory"), std::string::npos) << shown[1];

    // The desktop's places are not entries of a folder: they stay where they are.
    EXPECT_FALSE(FNamespace.InvokeCommand({host::TItemIDList({FHome.Path("t")})}, "delete"));
    EXPECT_TRUE(std::filesystem::exists(FHome.Path("t")));
}

// Move to Trash asks first, once for all the items, naming the one item or counting them and
// saying when folders go with everything in them: an information box with Yes and No. Any
// answer but Yes leaves every item where it is.
TEST_F(ShellNamespace, MoveToTrashAsksFirst)
{
    FHome.File("q/a.pas");
    FHome.File("q/b.txt");
    FHome.File("q/x/inner.txt");
    FHome.Folder("q/y");
    const struct {
        std::vector<std::string> Items;
        std::string Question;
    } cases[] = {
        {{"q/a.pas"}, "Move \"a.pas\" to the trash?"},
        {{"q/x"}, "Move the folder \"x\" and everything in it to the trash?"},
        {{"q/a.pas", "q/b.txt"}, "Move 2 items to the trash?"},
        {{"q/a.pas", "q/x"}, "Move 2 items to the trash? One of them is a folder, which goes with everything in it."},
        {{"q/x", "q/a.pas", "q/y"}, "Move 3 items to the trash? 2 of them are folders, which go with everything in them."},
    };
    for (const auto& c : cases) {
        std::vector<host::TItemIDList> items;
        for (const std::string& item : c.Items)
            items.push_back(IDOf(item));
        for (const vcl::TModalResult answer : {vcl::mrNo, vcl::mrCancel}) {
            const auto dialogs = TShellTestDialogs::AnsweringQuestions(answer);
            EXPECT_TRUE(FNamespace.InvokeCommand(items, "delete"));
            EXPECT_EQ(dialogs.Shown(), std::vector<std::string>{"question: " + c.Question});
            ASSERT_EQ(vcl::HeadlessDialogs().Requests().size(), 1u);
            EXPECT_EQ(vcl::HeadlessDialogs().Requests()[0].Type, vcl::mtInformation);
            EXPECT_EQ(vcl::HeadlessDialogs().Requests()[0].Buttons, vcl::mbYesNo);
        }
        for (const std::string& item : c.Items)
            EXPECT_TRUE(std::filesystem::exists(FHome.Path(item))) << item;
    }
    EXPECT_TRUE(std::filesystem::exists(FHome.Path("q/x/inner.txt")));
    EXPECT_FALSE(std::filesystem::exists(Desktop.TrashFiles() + "/a.pas"));
}

// Icons are named by type from the name alone (a file's content, or its absence, does not
// matter), folders as folders, the desktop's places and the virtual places by what they are.
TEST_F(ShellNamespace, IconNamesByType)
{
    FHome.File("i/looks.txt", "\x89PNG\r\n\x1a\n");
    struct TCase {
        std::string PathName;
        bool IsFolder;
        host::TShellIconName Icon;
    };
    const TCase cases[] = {
        {FHome.Path("i/unit1.pas"), false, {"text-x-pascal", "text-x-generic"}},
        {FHome.Path("i/UNIT2.PAS"), false, {"text-x-pascal", "text-x-generic"}},
        {FHome.Path("i/looks.txt"), false, {"text-plain", "text-x-generic"}},
        {FHome.Path("i/photo.png"), false, {"image-png", "image-x-generic"}},
        {FHome.Path("i/blob.kavrinunknown"), false, {"application-octet-stream", "application-x-generic"}},
        {FHome.Path("i"), true, {"folder", "inode-directory"}},
        {FHome.Path("i/no.such.folder"), true, {"folder", "inode-directory"}},
        {FHome.Path(), true, {"user-home", "folder"}},
        {FHome.Path("Desktop"), true, {"user-desktop", "folder"}},
        {FHome.Path("Documents"), true, {"folder-documents", "folder"}},
        {"/", true, {"drive-harddisk", "folder"}},
        {"rfDesktop", true, {"user-desktop", "folder"}},
        {"rfNetwork", true, {"network-workgroup", "folder"}},
    };
    for (const TCase& c : cases) {
        const host::TShellIconName icon = FNamespace.IconName(c.PathName, c.IsFolder);
        EXPECT_EQ(icon.Name, c.Icon.Name) << c.PathName;
        EXPECT_EQ(icon.Generic, c.Icon.Generic) << c.PathName;
    }
}

// The default action opens the item with the show command given.
TEST_F(ShellNamespace, DefaultActionOpens)
{
    FHome.File("x.pas");
    EXPECT_TRUE(FNamespace.InvokeDefault(IDOf("x.pas"), host::SW_SHOW));
    EXPECT_EQ(FServices.Executed, std::vector<std::string>{"open " + FHome.Path("x.pas") + " 5"});
}

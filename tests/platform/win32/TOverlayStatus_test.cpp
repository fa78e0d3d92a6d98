// Items' version-control statuses in the Windows shell namespace: the overlays the clients
// register, asked on the status worker and handed on at the host's loop. Wine's shell loads no
// overlay identifiers and gives no item an overlay; the tests register identifiers of their own
// (TestOverlays.h), which the namespace then asks as the shell would.
#include "platform/win32/TOleSession.h"
#include "platform/win32/TOverlayIdentifiers.h"
#include "platform/win32/TShellNamespace.h"
#include "TestOverlays.h"

#include <algorithm>
#include <chrono>

using win32::TShellNamespace;
using win32_test::TTempFolder;
using win32_test::TTestOverlays;

namespace {

using Clock = std::chrono::steady_clock;

struct TListener : host::IItemStatusListener {
    std::vector<std::string> Folders;
    void ItemStatusChanged(const std::string& aFolder) override { Folders.push_back(aFolder); }
};

class OverlayStatus : public ::testing::Test {
protected:
    OverlayStatus() { Shell.AdviseItemStatus(&Listener); }
    ~OverlayStatus() override { Shell.UnadviseItemStatus(&Listener); }

    // The item's status once no reading of it is under way, as the host's loop sees it: waits on
    // the service's handle and delivers, for up to 10 s.
    host::TItemStatusInfo Settled(const std::string& aPath, bool aIsFolder = false)
    {
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        host::TItemStatusInfo info = Shell.ItemStatus(aPath, aIsFolder);
        while (info.Pending && Clock::now() < deadline) {
            Shell.ItemStatusService().Wait(std::chrono::milliseconds(50));
            Shell.DeliverItemStatus();
            info = Shell.ItemStatus(aPath, aIsFolder);
        }
        return info;
    }
    // The file's status once it is aStatus and settled, or after 10 s: for news that comes unasked.
    std::string Until(const std::string& aPath, host::TItemStatus aStatus)
    {
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (Shell.ItemStatus(aPath, false).Status != aStatus && Clock::now() < deadline) {
            Shell.ItemStatusService().Wait(std::chrono::milliseconds(50));
            Shell.DeliverItemStatus();
        }
        return Word(aPath);
    }
    std::string Word(const std::string& aPath, bool aIsFolder = false)
    {
        const host::TItemStatusInfo info = Settled(aPath, aIsFolder);
        return info.Pending ? "pending" : std::string(host::ItemStatusWord(info.Status));
    }

    win32::TOleSession Ole;
    TShellNamespace Shell;
    TListener Listener;
    TTempFolder Temp;
};

// Every identifier the Tortoise family registers, by the names its clients give them.
const std::vector<TTestOverlays::TIdentifier> TortoiseNames = {
    {" Tortoise1Normal", 1},  {" Tortoise2Modified", 2}, {" Tortoise3Conflict", 3},
    {" Tortoise4Locked", 4},  {" Tortoise5ReadOnly", 5}, {" Tortoise6Deleted", 6},
    {" Tortoise7Added", 7},   {" Tortoise8Ignored", 8},  {" Tortoise9Unversioned", 9},
};

} // namespace

// The names clients register their overlays by, with what sorts them first before them.
TEST(OverlayNames, NameTheirStatus)
{
    struct Row {
        const char* Name;
        std::optional<host::TItemStatus> Status;
    };
    using S = host::TItemStatus;
    for (const Row& row : {
             Row{"Tortoise1Normal", S::Normal},
             Row{"   Tortoise2Modified", S::Modified},
             Row{"001Tortoise3Conflict", S::Conflicted},
             Row{" Tortoise4Locked", S::Normal},
             Row{" Tortoise5ReadOnly", S::Normal},
             Row{"tortoise6deleted", S::Deleted},
             Row{"  Tortoise7Added", S::Added},
             Row{"Tortoise8Ignored", S::Ignored},
             Row{"Tortoise9Unversioned", S::Unversioned},
             Row{"TortoiseModified", S::Modified},
             Row{"Tortoise2ModifiedCopy", std::nullopt},
             Row{"DropboxExt01", std::nullopt},
             Row{"OneDrive1", std::nullopt},
             Row{"Normal", std::nullopt},
         }) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(win32::StatusOfOverlayName(row.Name), row.Status);
    }
}

// What Wine gives: no overlay identifiers. A file or folder answers at once, pending, then none,
// and nothing stays pending; a place outside the file system answers none at once.
TEST_F(OverlayStatus, NoOverlaysGiveNone)
{
    const std::string file = Temp.File("a.pas");
    const std::string folder = Temp.Folder("sub");
    EXPECT_EQ(Shell.ItemStatus(file, false), (host::TItemStatusInfo{host::TItemStatus::None, true}));
    EXPECT_EQ(Shell.ItemStatus(folder, true), (host::TItemStatusInfo{host::TItemStatus::None, true}));
    EXPECT_EQ(Shell.ItemStatus("rfDesktop", true), host::TItemStatusInfo{});
    EXPECT_EQ(Shell.ItemStatus("::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", true), host::TItemStatusInfo{});
    EXPECT_EQ(Settled(file), host::TItemStatusInfo{});
    EXPECT_EQ(Settled(folder, true), host::TItemStatusInfo{});
    EXPECT_FALSE(Listener.Folders.empty());
    // The same item in another spelling is the same item.
    std::string other = folder + "\\";
    std::transform(other.begin(), other.end(), other.begin(), [](char c) { return c == '\\' ? '/' : c; });
    EXPECT_EQ(Shell.ItemStatus(other, true), host::TItemStatusInfo{});
}

// Each client state as its overlay names it, for files and folders, a name with a space and a
// '+'; an item two overlays claim shows the one of higher priority (the registry lists normal
// first, modified wins), an item none claims shows none.
TEST_F(OverlayStatus, EachOverlayNamesItsStatus)
{
    TTestOverlays overlays(TortoiseNames);
    struct Row {
        const char* Item;
        const char* Word; // in the identifiers' table
        const char* Status;
    };
    const std::vector<Row> rows = {
        {"normal.pas", "normal", "normal"},          {"modified.pas", "modified", "modified"},
        {"conflicted.pas", "conflict", "conflicted"}, {"locked.pas", "locked", "normal"},
        {"needs lock.pas", "readonly", "normal"},     {"deleted.pas", "deleted", "deleted"},
        {"added.pas", "added", "added"},              {"ignored.pas", "ignored", "ignored"},
        {"new+file.pas", "unversioned", "unversioned"}, {"src", "modified", "modified"},
        {"both.pas", "normal", "modified"},           {"both.pas", "modified", "modified"},
        {"outside.pas", nullptr, "none"},
    };
    std::vector<std::string> table;
    for (const Row& row : rows) {
        const std::string path = std::string(row.Item) == "src" ? Temp.Folder("src") : Temp.File(row.Item);
        if (row.Word)
            table.push_back(std::string(row.Word) + "\t" + path);
    }
    overlays.Answer(table);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Item);
        const bool folder = std::string(row.Item) == "src";
        EXPECT_EQ(Word(Temp.Path(row.Item), folder), row.Status);
    }
}

// A slow overlay handler holds up neither the question nor the delivery: both answer at once
// while the handler takes a second over each item, and the answers come after.
TEST_F(OverlayStatus, ASlowHandlerDoesNotHoldUpTheLoop)
{
    TTestOverlays overlays({{" Tortoise2Modified", 2}});
    const std::string a = Temp.File("a.pas");
    const std::string b = Temp.File("b.pas");
    overlays.Answer({"sleep\t1000", "modified\t" + a});
    const auto start = Clock::now();
    EXPECT_TRUE(Shell.ItemStatus(a, false).Pending);
    EXPECT_TRUE(Shell.ItemStatus(b, false).Pending);
    for (int i = 0; i < 10; ++i)
        Shell.DeliverItemStatus();
    EXPECT_TRUE(Shell.ItemStatus(a, false).Pending);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(200));
    EXPECT_EQ(Word(a), "modified");
    EXPECT_EQ(Word(b), "none");
}

// An item is asked once however often it is painted. Refreshing a file asks again for it and
// for the folders above it, its old status shown meanwhile, and not for its neighbour; a notice
// a client gives the shell (its cache has read the item anew) has the item asked again, and one
// that every overlay changed has them all asked again.
TEST_F(OverlayStatus, AskedOnceAndAgainAfterAChange)
{
    TTestOverlays overlays({{" Tortoise1Normal", 1}, {" Tortoise2Modified", 2}});
    const std::string folder = Temp.Folder("src");
    const std::string file = Temp.File("src/a.pas");
    const std::string neighbour = Temp.File("src/b.pas");
    overlays.Answer({"modified\t" + file, "modified\t" + folder, "normal\t" + neighbour});
    for (int i = 0; i < 20; ++i) {
        Shell.ItemStatus(folder, true);
        Shell.ItemStatus(file, false);
        Shell.ItemStatus(neighbour, false);
    }
    EXPECT_EQ(Word(folder, true), "modified");
    EXPECT_EQ(Word(file), "modified");
    EXPECT_EQ(Word(neighbour), "normal");
    std::vector<std::string> questions = overlays.TakeQuestions();
    const auto count = [&](const std::string& aPath) {
        return std::count_if(questions.begin(), questions.end(),
                             [&](const std::string& aLine) { return aLine.ends_with("\t" + aPath); });
    };
    // Each identifier in priority order until one claims it: modified first.
    EXPECT_EQ(count(file), 1);
    EXPECT_EQ(count(folder), 1);
    EXPECT_EQ(count(neighbour), 2);

    overlays.Answer({"normal\t" + file, "normal\t" + folder, "normal\t" + neighbour});
    Shell.RefreshItemStatus(file);
    EXPECT_EQ(Shell.ItemStatus(file, false), (host::TItemStatusInfo{host::TItemStatus::Modified, true}));
    EXPECT_EQ(Word(file), "normal");
    EXPECT_EQ(Word(folder, true), "normal");
    EXPECT_EQ(Shell.ItemStatus(neighbour, false), (host::TItemStatusInfo{host::TItemStatus::Normal, false}));
    questions = overlays.TakeQuestions();
    EXPECT_EQ(count(neighbour), 0);

    ASSERT_TRUE(Shell.ItemStatusService().HearsShellChanges());
    overlays.Answer({"modified\t" + neighbour});
    ::SHChangeNotify(SHCNE_UPDATEITEM, SHCNF_PATHW, win32::ToWide(neighbour).c_str(), nullptr);
    EXPECT_EQ(Until(neighbour, host::TItemStatus::Modified), "modified") << "after SHCNE_UPDATEITEM";
    EXPECT_EQ(Shell.ItemStatus(file, false), (host::TItemStatusInfo{host::TItemStatus::Normal, false}));
    questions = overlays.TakeQuestions();
    EXPECT_EQ(count(file), 0);

    overlays.Answer({"modified\t" + file});
    ::SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
    EXPECT_EQ(Until(file, host::TItemStatus::Modified), "modified") << "after SHCNE_ASSOCCHANGED";
    EXPECT_EQ(Word(neighbour), "none");
    EXPECT_EQ(Word(folder, true), "none");
}

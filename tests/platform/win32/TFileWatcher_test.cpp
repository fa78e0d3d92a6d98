// The Windows watcher: what it tells the watches of real folders, through one handle above them,
// and that the folders it watches can be removed.
#include "platform/win32/TFileWatcher.h"

#include "WinTestSupport.h"

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

// Writes down every event it is told: "kind name" (with "#cookie" for renames).
class TRecorder final : public host::IFolderEvents {
public:
    void FolderEvent(const host::TFolderEvent& aEvent) override
    {
        static const char* const kinds[] = {"added", "removed", "from", "to", "overflow", "gone"};
        std::string text = kinds[static_cast<int>(aEvent.Kind)];
        if (!aEvent.Name.empty())
            text += " " + std::string(aEvent.Name);
        if (aEvent.Cookie != 0)
            text += " #" + std::to_string(aEvent.Cookie);
        Events.push_back(text);
    }
    std::vector<std::string> Events;
};

// Reads the folders as the tree does once it watches them: Wine follows the folders of a watched
// branch that have been read.
void ReadFolders(const win32_test::TTempFolder& aDir, std::initializer_list<const char*> aFolders)
{
    for (const char* folder : aFolders)
        for (const auto& entry : std::filesystem::directory_iterator(win32_test::PathOf(aDir.Path(folder))))
            static_cast<void>(entry);
}

// Delivers until the recorder heard aCount events, for a while at most.
void DeliverUntil(win32::TFileWatcher& aWatcher, const TRecorder& aRecorder, std::size_t aCount)
{
    for (int i = 0; i < 200 && (i < 10 || aRecorder.Events.size() < aCount); ++i) {
        ::Sleep(5);
        aWatcher.Deliver();
    }
}

} // namespace

// Changes in each watched folder reach its own watch, a rename across them as one cookie; the
// folders share one handle (on the folder above the topmost), also when the upper one is watched
// later.
TEST(TFileWatcher, RoutesTheChangesOfEachFolder)
{
    win32_test::TTempFolder dir;
    dir.Folder("w/sub");
    win32::TFileWatcher watcher;
    TRecorder top, sub;
    auto subWatch = watcher.Watch(dir.Path("w/sub"), sub);
    auto topWatch = watcher.Watch(dir.Path("w"), top);
    ASSERT_TRUE(subWatch && topWatch);
    ReadFolders(dir, {"w", "w/sub"});
    EXPECT_EQ(watcher.HandleCount(), 2u) << "the one below is let go once its read is cancelled";
    DeliverUntil(watcher, top, 0);
    EXPECT_EQ(watcher.HandleCount(), 1u);

    dir.File("w/a.pas");
    std::filesystem::rename(win32_test::PathOf(dir.Path("w/a.pas")), win32_test::PathOf(dir.Path("w/sub/b.pas")));
    DeliverUntil(watcher, sub, 1);
    EXPECT_EQ(top.Events, (std::vector<std::string>{"added a.pas", "from a.pas #1"}));
    EXPECT_EQ(sub.Events, std::vector<std::string>{"to b.pas #1"});
    EXPECT_EQ(watcher.Watch("rfDesktop", top), nullptr);
    EXPECT_EQ(watcher.Watch(dir.Path("w/sub/b.pas"), top), nullptr);
}

// A watched folder with watched folders inside it can be removed whole: the handle is above them
// all, and their watches hear that they are gone.
TEST(TFileWatcher, WatchedFoldersCanBeRemoved)
{
    win32_test::TTempFolder dir;
    dir.File("w/sub/deep/x.pas");
    win32::TFileWatcher watcher;
    TRecorder w, sub, deep;
    const auto watches = {watcher.Watch(dir.Path("w"), w), watcher.Watch(dir.Path("w/sub"), sub),
                          watcher.Watch(dir.Path("w/sub/deep"), deep)};
    ReadFolders(dir, {"w", "w/sub", "w/sub/deep"});
    std::error_code error;
    std::filesystem::remove_all(win32_test::PathOf(dir.Path("w/sub")), error);
    EXPECT_FALSE(error) << error.message();
    EXPECT_FALSE(std::filesystem::exists(win32_test::PathOf(dir.Path("w/sub"))));
    DeliverUntil(watcher, w, 1);
    EXPECT_EQ(w.Events, std::vector<std::string>{"removed sub"});
    ASSERT_FALSE(sub.Events.empty() || deep.Events.empty());
    EXPECT_EQ(sub.Events.back(), "gone");
    EXPECT_EQ(deep.Events.back(), "gone");

    std::filesystem::remove_all(win32_test::PathOf(dir.Path("w")), error);
    EXPECT_FALSE(error) << error.message();
    DeliverUntil(watcher, w, 2);
    ASSERT_EQ(w.Events.size(), 2u);
    EXPECT_EQ(w.Events.back(), "gone");
}

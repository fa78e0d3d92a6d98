// The inotify watcher: what it tells the watches of real folders, and the kernel watches it
// holds for them.
#include "platform/posix/TFileWatcher.h"

#include "platform/posix/ShellTestFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Writes down every event it is told: "kind name" (with "#cookie" for renames).
class TRecorder final : public host::IFolderEvents {
public:
    void FolderEvent(const host::TFolderEvent& aEvent) override
    {
        using TKind = host::TFolderEvent::TKind;
        static const char* const kinds[] = {"added", "removed", "from", "to", "overflow", "gone"};
        std::string text = kinds[static_cast<int>(aEvent.Kind)];
        if (!aEvent.Name.empty())
            text += " " + std::string(aEvent.Name);
        if (aEvent.Kind == TKind::MovedFrom || aEvent.Kind == TKind::MovedTo)
            Cookies.push_back(aEvent.Cookie);
        Events.push_back(text);
    }
    std::vector<std::string> Events;
    std::vector<std::uint32_t> Cookies;
};

bool Readable(int aFd)
{
    pollfd ready{aFd, POLLIN, 0};
    return ::poll(&ready, 1, 0) == 1;
}

} // namespace

// Each change of a folder's entries reaches its watch as the kind it is, once Deliver is called;
// a rename is a MovedFrom and a MovedTo of one cookie, across watched folders too, and the
// descriptor is readable exactly while events wait.
TEST(TFileWatcher, TellsEachChangeOfTheEntries)
{
    TShellTestFolder dir;
    dir.Folder("a");
    dir.Folder("b");
    posix::TFileWatcher watcher;
    TRecorder a, b;
    const auto watchA = watcher.Watch(dir.Path("a"), a);
    const auto watchB = watcher.Watch(dir.Path("b"), b);
    ASSERT_TRUE(watchA && watchB);
    EXPECT_FALSE(Readable(watcher.Handle()));

    dir.File("a/x.txt");
    fs::create_directory(dir.Path("a/sub"));
    fs::rename(dir.Path("a/x.txt"), dir.Path("a/y.txt"));
    fs::rename(dir.Path("a/y.txt"), dir.Path("b/z.txt"));
    fs::remove(dir.Path("a/sub"));
    fs::remove(dir.Path("b/z.txt"));
    EXPECT_TRUE(a.Events.empty());
    EXPECT_TRUE(Readable(watcher.Handle()));
    EXPECT_EQ(watcher.Deliveries(), 0u);
    watcher.Deliver();
    EXPECT_FALSE(Readable(watcher.Handle()));
    watcher.Deliver();
    EXPECT_EQ(watcher.Deliveries(), 1u) << "only calls that hand events over count";
    EXPECT_EQ(a.Events, (std::vector<std::string>{"added x.txt", "added sub", "from x.txt", "to y.txt", "from y.txt",
                                                   "removed sub"}));
    EXPECT_EQ(b.Events, (std::vector<std::string>{"to z.txt", "removed z.txt"}));
    ASSERT_EQ(a.Cookies.size(), 3u);
    EXPECT_EQ(a.Cookies[0], a.Cookies[1]);
    EXPECT_NE(a.Cookies[2], a.Cookies[0]);
    EXPECT_EQ(b.Cookies, std::vector<std::uint32_t>{a.Cookies[2]});
}

// Two watches of one folder (by two paths as well) share one kernel watch and both hear of it;
// the kernel watch goes with the last of them; a folder removed is Gone.
TEST(TFileWatcher, WatchesOfOneFolderShareTheKernelWatch)
{
    TShellTestFolder dir;
    dir.Folder("a");
    fs::create_directory_symlink(dir.Path("a"), dir.Path("link"));
    posix::TFileWatcher watcher;
    TRecorder first, second;
    auto one = watcher.Watch(dir.Path("a"), first);
    auto two = watcher.Watch(dir.Path("link"), second);
    EXPECT_EQ(watcher.FolderCount(), 1u);
    dir.File("a/x");
    watcher.Deliver();
    EXPECT_EQ(first.Events, std::vector<std::string>{"added x"});
    EXPECT_EQ(second.Events, std::vector<std::string>{"added x"});
    one.reset();
    EXPECT_EQ(watcher.FolderCount(), 1u);
    fs::remove(dir.Path("a/x"));
    watcher.Deliver();
    EXPECT_EQ(first.Events.size(), 1u);
    EXPECT_EQ(second.Events, (std::vector<std::string>{"added x", "removed x"}));

    fs::remove(dir.Path("link"));
    fs::remove(dir.Path("a"));
    watcher.Deliver();
    EXPECT_EQ(second.Events.back(), "gone");
    two.reset(); // after the kernel ended the watch
    EXPECT_EQ(watcher.FolderCount(), 0u);
    two = watcher.Watch(dir.Path(), second);
    two.reset();
    EXPECT_EQ(watcher.FolderCount(), 0u);
}

// Only folders of the file system by absolute path are watched.
TEST(TFileWatcher, WatchesFoldersOnly)
{
    TShellTestFolder dir;
    dir.File("file.txt");
    posix::TFileWatcher watcher;
    TRecorder recorder;
    EXPECT_EQ(watcher.Watch(dir.Path("file.txt"), recorder), nullptr);
    EXPECT_EQ(watcher.Watch(dir.Path("missing"), recorder), nullptr);
    EXPECT_EQ(watcher.Watch("rfDesktop", recorder), nullptr);
    EXPECT_EQ(watcher.Watch("", recorder), nullptr);
    EXPECT_EQ(watcher.FolderCount(), 0u);
    EXPECT_EQ(watcher.TakeNotice(), "");
}

// More events than the kernel queues: every watch hears of the overflow.
TEST(TFileWatcher, AnOverflowReachesEveryWatch)
{
    TShellTestFolder dir;
    dir.Folder("a");
    dir.Folder("b");
    posix::TFileWatcher watcher;
    TRecorder a, b;
    const auto watchA = watcher.Watch(dir.Path("a"), a);
    const auto watchB = watcher.Watch(dir.Path("b"), b);
    int queued = 16384;
    std::ifstream("/proc/sys/fs/inotify/max_queued_events") >> queued;
    for (int i = 0; i <= queued; ++i)
        ::close(::open(dir.Path("a/f" + std::to_string(i)).c_str(), O_CREAT | O_WRONLY, 0644));
    watcher.Deliver();
    ASSERT_FALSE(a.Events.empty());
    EXPECT_EQ(a.Events.back(), "overflow");
    EXPECT_EQ(b.Events, std::vector<std::string>{"overflow"});
}

// Past its limit the watcher watches no more folders and says so once; a watch given back makes
// room again.
TEST(TFileWatcher, ALimitReachedIsNoticedOnce)
{
    TShellTestFolder dir;
    for (const char* name : {"a", "b", "c"})
        dir.Folder(name);
    posix::TFileWatcher watcher(2);
    TRecorder recorder;
    auto a = watcher.Watch(dir.Path("a"), recorder);
    const auto b = watcher.Watch(dir.Path("b"), recorder);
    auto again = watcher.Watch(dir.Path("a"), recorder); // the same folder needs no room
    EXPECT_TRUE(a && b && again);
    EXPECT_EQ(watcher.Watch(dir.Path("c"), recorder), nullptr);
    EXPECT_EQ(watcher.TakeNotice(), "The limit of 2 folder watches is reached. Folders opened from now on are not "
                                    "refreshed by themselves; Refresh reads them again.");
    EXPECT_EQ(watcher.TakeNotice(), "");
    EXPECT_EQ(watcher.Watch(dir.Path("c"), recorder), nullptr);
    EXPECT_EQ(watcher.TakeNotice(), "");
    a.reset();
    EXPECT_EQ(watcher.Watch(dir.Path("c"), recorder), nullptr);
    again.reset();
    const auto c = watcher.Watch(dir.Path("c"), recorder);
    EXPECT_NE(c, nullptr);
    EXPECT_EQ(watcher.FolderCount(), 2u);
}

#pragma once
// Watching folders of the file system for changes of their entries, as the host supplies it
// (OS().Watcher). The system queues what happens; the host calls Deliver on its own loop (the
// package is single-threaded), which hands each watch's events to its receiver. A host that
// supplies no watcher leaves every tree as it was read until it is refreshed.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace host {

// One change of a watched folder's entries, as the system reported it.
struct TFolderEvent {
    enum class TKind : std::uint8_t {
        Added,     // an entry of that name appeared (made, or moved in from an unwatched folder)
        Removed,   // the entry of that name went (deleted, or moved out to an unwatched folder)
        MovedFrom, // the entry of that name left by a rename; a MovedTo of the same Cookie, in
                   // this folder or another watched one, names where it went
        MovedTo,   // an entry of that name arrived by a rename (see MovedFrom)
        Overflow,  // the system lost events: any entry may have changed
        Gone,      // the folder itself was removed or moved away: no more events come
    };
    TKind Kind = TKind::Added;
    std::string_view Name; // of the entry, for Added, Removed, MovedFrom and MovedTo
    std::uint32_t Cookie = 0;
};

// Whoever watches a folder: told each event of it during Deliver. It must neither start nor stop
// watches from there; it notes what happened and acts later.
class IFolderEvents {
public:
    virtual void FolderEvent(const TFolderEvent& aEvent) = 0;

protected:
    ~IFolderEvents() = default;
};

// One folder being watched: deleting it stops the watch; its receiver hears nothing more.
class IFolderWatch {
public:
    virtual ~IFolderWatch() = default;
};

class IFileWatcher {
public:
    virtual ~IFileWatcher() = default;

    // Starts watching the entries of the folder at aPath for aEvents, which must outlive the
    // watch; none when the folder cannot be watched (nothing there, no folder, a place outside
    // the file system, the system's limit of watches reached). The watcher must outlive its
    // watches.
    virtual std::unique_ptr<IFolderWatch> Watch(const std::string& aPath, IFolderEvents& aEvents) = 0;
    // Hands every watch the events the system reported since the last call, on the caller's
    // thread. Costs nothing to call when nothing happened.
    virtual void Deliver() = 0;
    // How many calls of Deliver have handed over events so far (one under way included): what a
    // receiver tells a burst still going on by, from one delivered at once.
    virtual std::uint64_t Deliveries() const = 0;
    // What the user should hear of once about watching (the system's limit of watches reached:
    // folders opened from then on are not watched); empty when there is nothing, and after it
    // was taken.
    virtual std::string TakeNotice() = 0;
};

} // namespace host

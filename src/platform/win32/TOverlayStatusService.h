#pragma once
// Items' version-control statuses for the Windows shell namespace, answered at once on the
// host's loop from what was last read, never waiting on an overlay handler. The first question
// about an item answers None, pending, and has the worker ask the shell's overlays
// (TOverlayStatusWorker, TOverlayIdentifiers); each answer is kept per item. An item is asked
// again, its old status shown meanwhile, when the package refreshes it (Refresh: the item, what
// lies below it and the folders above it, whose overlays sum up their contents) and when a
// program tells the shell that it changed (TShellChangeListener: a client's cache that has read
// the working copy anew).
//
// The host's loop calls Deliver (the in-memory IDE at its idle step; a loop that waits on
// handles may wait on Handle()): the answers are installed and the listeners told, on that loop.
#include "host/TItemStatus.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace win32 {

class TOverlayStatusWorker;
class TShellChangeListener;

class TOverlayStatusService {
public:
    TOverlayStatusService();
    ~TOverlayStatusService();
    TOverlayStatusService(const TOverlayStatusService&) = delete;
    TOverlayStatusService& operator=(const TOverlayStatusService&) = delete;

    // The status of the item at a full path of the file system ("C:\w\a.pas", "\\server\share\a");
    // None, not pending, for anything else (a place outside the file system).
    host::TItemStatusInfo Status(const std::string& aPath, bool aIsFolder);
    // Has the items known at and below aPath, and the folders above it, asked again.
    void Refresh(const std::string& aPath);

    void AddListener(host::IItemStatusListener* aListener);
    void RemoveListener(host::IItemStatusListener* aListener);

    // An event set while Deliver has something to do; null until the first question.
    void* Handle() const;
    void Deliver();
    // Waits until Handle() is set or aTimeout has passed; answers whether it is set.
    bool Wait(std::chrono::milliseconds aTimeout) const;
    // Whether the shell took the registration for its change notices (waits for the answer);
    // false until the first question.
    bool HearsShellChanges() const;

private:
    struct TEntry {
        std::string Path;
        bool IsFolder = false;
        host::TItemStatus Status = host::TItemStatus::None;
        std::uint64_t Asked = 0;    // the generation last asked for
        std::uint64_t Answered = 0; // the generation of Status
    };

    void Start();
    void Ask(TEntry& aEntry);
    // Asks again for the items at and below the key's path (all of them for an empty key) and,
    // with aAbove, the folders above it.
    void AskAgain(const std::string& aKey, bool aAbove);

    std::unique_ptr<TOverlayStatusWorker> FWorker;
    std::unique_ptr<TShellChangeListener> FChanges;
    std::uint64_t FGeneration = 0;
    std::unordered_map<std::string, TEntry> FEntries; // by the path's key (PathKey)
    std::vector<host::IItemStatusListener*> FListeners;
};

} // namespace win32

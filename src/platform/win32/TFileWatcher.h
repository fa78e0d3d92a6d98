#pragma once
// Watching folders through ReadDirectoryChangesW. A directory handle keeps the folder it is open
// on from going while it is open (a folder removed stays until its handles close, so the folder
// above it cannot be removed either), so folders are not watched one by one: the folder above
// the topmost folder watched is watched with everything below it, through one handle, and each
// change is routed to the watches of the folder that holds the entry; no watched folder holds a
// handle. A folder removed or renamed away ends the watches of itself and of the folders below
// it (Gone), as does the end of the folder above them all. Each watch has
// one read of its changes under way, completed as an APC on the thread that started it: Deliver
// runs the completions that are due (an alertable wait of no time), nothing else reads.
#include "host/IFileWatcher.h"

#include <cstdint>
#include <string>
#include <vector>

namespace win32 {

class TFileWatcher : public host::IFileWatcher {
public:
    TFileWatcher() = default;
    // Waits for the reads still being cancelled: their buffers are the watcher's.
    ~TFileWatcher() override;
    TFileWatcher(const TFileWatcher&) = delete;
    TFileWatcher& operator=(const TFileWatcher&) = delete;

    // Folders of the file system by absolute path ("C:\w", "\\server\share\w") only.
    std::unique_ptr<host::IFolderWatch> Watch(const std::string& aPath, host::IFolderEvents& aEvents) override;
    void Deliver() override;
    std::uint64_t Deliveries() const override { return FDeliveries; }
    std::string TakeNotice() override { return {}; }

    // How many directory handles watch (those whose reads are being cancelled included).
    std::size_t HandleCount() const { return FAnchors.size(); }

    struct TAnchor;
    struct TRegistration;

private:
    class TWatch;
    friend struct TAnchor;
    friend class TWatch;
    void Completed(TAnchor& aAnchor, unsigned long aError, unsigned long aBytes);
    // Tells the watches of aAnchor whose folders are aRelative or below it (all: every one).
    void TellGone(TAnchor& aAnchor, const std::wstring* aRelative);
    void Unregister(TRegistration& aRegistration);
    void Close(TAnchor& aAnchor);
    void Forget(TAnchor& aAnchor);
    void Tell(host::IFolderEvents& aEvents, const host::TFolderEvent& aEvent);

    std::vector<TAnchor*> FAnchors;
    std::uint32_t FCookies = 0;
    std::uint64_t FDeliveries = 0;
    bool FDelivering = false;
    bool FHanded = false;
};

} // namespace win32

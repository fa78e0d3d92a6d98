#pragma once
// The watch on one filled folder of a shell tree with AutoRefresh: held by the block of the
// folder's children, so that it goes with them, and moved along when the block is rebuilt. Its
// events go to the tree's TAutoRefresh, which gathers them until they are applied.
#include "host/IFileWatcher.h"

#include <memory>

namespace shellctrls {

class TAutoRefresh;
class TTreeNodeBlock;

class TWatchedFolder final : public host::IFolderEvents {
public:
    explicit TWatchedFolder(TAutoRefresh& aOwner) : FOwner(aOwner) {}
    ~TWatchedFolder();
    TWatchedFolder(const TWatchedFolder&) = delete;
    TWatchedFolder& operator=(const TWatchedFolder&) = delete;

    // The block of the folder's children, once they are read; its parent is the folder's node.
    TTreeNodeBlock& Block() const { return *FBlock; }
    void SetBlock(TTreeNodeBlock& aBlock) { FBlock = &aBlock; }
    // The watch whose receiver this is.
    void SetWatch(std::unique_ptr<host::IFolderWatch> aWatch) { FWatch = std::move(aWatch); }

    void FolderEvent(const host::TFolderEvent& aEvent) override;

private:
    TAutoRefresh& FOwner;
    TTreeNodeBlock* FBlock = nullptr;
    std::unique_ptr<host::IFolderWatch> FWatch;
};

} // namespace shellctrls

#pragma once
// The COM folder of one folder of the shell namespace over the file system: it serves the data
// object for a set of its items.
#include "host/IShellFolder.h"
#include "host/TInterfacedImpl.h"
#include "host/TItemIDList.h"

namespace posix {

class TShellFolderObject : public host::TInterfacedImpl<host::IShellFolder> {
public:
    explicit TShellFolderObject(host::TItemIDList aID) : FID(std::move(aID)) {}

    const host::TItemIDList& ID() const { return FID; }
    host::HRESULT GetUIObjectOf(void* aOwner, std::uint32_t aCount, const host::TItemIDList* const* aItems,
                                const host::GUID& aIID, std::uint32_t* aReserved, void** aObject) override;

private:
    host::TItemIDList FID;
};

} // namespace posix

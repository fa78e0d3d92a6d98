#pragma once
// A folder of the shell (the system's IShellFolder) as the package asks it for the data object
// of a set of its items.
#include "host/IShellFolder.h"
#include "host/TInterfacedImpl.h"

namespace win32 {

class TShellFolderObject : public host::TInterfacedImpl<host::IShellFolder> {
public:
    // Takes a reference of its own to aNative (an IShellFolder of the system).
    explicit TShellFolderObject(void* aNative);
    ~TShellFolderObject() override;

    void* Native() const { return FNative; }
    // A TShellDataObject for items of the file system; E_INVALIDARG for no items, an ID list that
    // is not the shell's, or an item outside the file system.
    host::HRESULT GetUIObjectOf(void* aOwner, std::uint32_t aCount, const host::TItemIDList* const* aItems,
                                const host::GUID& aIID, std::uint32_t* aReserved, void** aObject) override;

private:
    void* FNative;
};

} // namespace win32

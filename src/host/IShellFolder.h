#pragma once
// A folder of the shell namespace, COM style, as the package uses it: asked for an object that
// serves a set of its items (the data object a drag carries). Enumeration and the rest of the
// namespace are in IShellNamespace.
#include "host/IInterface.h"
#include "host/TItemIDList.h"

#include <cstdint>

namespace host {

constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);

class IShellFolder : public IInterface {
public:
    using Base = IInterface;
    static constexpr GUID IID = MakeGUID("{000214E6-0000-0000-C000-000000000046}");

    // An object offering aIID (IDataObject) for the aCount items whose ID lists, relative to
    // this folder, aItems points to. aOwner is an owner window for messages (none here) and
    // aReserved is unused. S_OK and an AddRef'ed *aObject, E_NOINTERFACE for another identity,
    // E_INVALIDARG for no items or an item outside the file system.
    virtual HRESULT GetUIObjectOf(void* aOwner, std::uint32_t aCount, const TItemIDList* const* aItems,
                                  const GUID& aIID, std::uint32_t* aReserved, void** aObject) = 0;

protected:
    ~IShellFolder() = default;
};

} // namespace host

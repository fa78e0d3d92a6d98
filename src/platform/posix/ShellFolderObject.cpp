#include "platform/posix/ShellFolderObject.h"

#include "host/ComPtr.h"
#include "host/IDataObject.h"
#include "platform/posix/ShellDataObject.h"
#include "platform/posix/ShellItemIDs.h"

namespace posix {

host::HRESULT TShellFolderObject::GetUIObjectOf(void* aOwner, std::uint32_t aCount,
                                                const host::TItemIDList* const* aItems, const host::GUID& aIID,
                                                std::uint32_t* aReserved, void** aObject)
{
    static_cast<void>(aOwner);
    static_cast<void>(aReserved);
    if (!aObject)
        return host::E_POINTER;
    *aObject = nullptr;
    if (aIID != host::IDataObject::IID)
        return host::E_NOINTERFACE;
    if (aCount == 0 || !aItems)
        return host::E_INVALIDARG;
    std::vector<std::string> paths;
    for (std::uint32_t i = 0; i < aCount; ++i) {
        if (!aItems[i] || aItems[i]->Empty())
            return host::E_INVALIDARG;
        const auto path = ShellPathOf(FID.Append(*aItems[i]));
        if (!path)
            return host::E_INVALIDARG;
        paths.push_back(*path);
    }
    const host::ComPtr<host::IDataObject> data(new TShellDataObject(std::move(paths)));
    return data->QueryInterface(aIID, aObject);
}

} // namespace posix

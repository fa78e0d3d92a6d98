#include "platform/win32/TShellFolderObject.h"

#include "host/ComPtr.h"
#include "host/IDataObject.h"
#include "platform/win32/TShellDataObject.h"

#include "platform/win32/ComRef.h"
#include "platform/win32/ItemIDLists.h"

#include <vector>

namespace win32 {

namespace {
::IShellFolder* NativeOf(void* aObject)
{
    return static_cast<::IShellFolder*>(aObject);
}
} // namespace

TShellFolderObject::TShellFolderObject(void* aNative) : FNative(aNative)
{
    NativeOf(FNative)->AddRef();
}

TShellFolderObject::~TShellFolderObject()
{
    NativeOf(FNative)->Release();
}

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
    std::vector<TPidl> lists;
    std::vector<LPCITEMIDLIST> children;
    for (std::uint32_t i = 0; i < aCount; ++i) {
        if (!aItems[i] || aItems[i]->Empty())
            return host::E_INVALIDARG;
        lists.push_back(ToPidl(*aItems[i]));
        if (!lists.back())
            return host::E_INVALIDARG;
        children.push_back(lists.back().get());
    }
    SFGAOF attributes = SFGAO_FILESYSTEM;
    if (FAILED(NativeOf(FNative)->GetAttributesOf(aCount, children.data(), &attributes)) ||
        (attributes & SFGAO_FILESYSTEM) == 0)
        return host::E_INVALIDARG;
    TComRef<::IDataObject> native;
    const HRESULT result =
        NativeOf(FNative)->GetUIObjectOf(nullptr, aCount, children.data(), IID_IDataObject, nullptr, native.PutVoid());
    if (FAILED(result) || !native)
        return FAILED(result) ? static_cast<host::HRESULT>(result) : host::E_FAIL;
    const host::ComPtr<host::IDataObject> data(new TShellDataObject(native.Get()));
    return data->QueryInterface(aIID, aObject);
}

} // namespace win32

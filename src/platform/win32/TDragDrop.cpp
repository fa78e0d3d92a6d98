#include "platform/win32/TDragDrop.h"

#include "host/IDropSource.h"
#include "host/IShellFolder.h"
#include "platform/win32/TShellDataObject.h"

#include "platform/win32/WinApi.h"

namespace win32 {

namespace {

// OLE's drop source over the package's: the same questions, the same answers. (COM interfaces
// have no virtual destructor: objects go by Release.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class TNativeDropSource : public ::IDropSource {
public:
    explicit TNativeDropSource(host::IDropSource& aSource) : FSource(aSource) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID aIID, void** aObject) override
    {
        if (!aObject)
            return static_cast<HRESULT>(host::E_POINTER);
        if (IsEqualIID(aIID, IID_IUnknown) || IsEqualIID(aIID, IID_IDropSource)) {
            *aObject = static_cast<::IDropSource*>(this);
            AddRef();
            return host::S_OK;
        }
        *aObject = nullptr;
        return static_cast<HRESULT>(host::E_NOINTERFACE);
    }
    // Lives on the stack of the one DoDragDrop call: references are counted for OLE's sake only.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++FReferences; }
    ULONG STDMETHODCALLTYPE Release() override { return --FReferences; }

    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL aEscapePressed, DWORD aKeyState) override
    {
        return FSource.QueryContinueDrag(aEscapePressed != FALSE, aKeyState);
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD aEffect) override { return FSource.GiveFeedback(aEffect); }

private:
    host::IDropSource& FSource;
    ULONG FReferences = 1;
};
#pragma GCC diagnostic pop

} // namespace

host::HRESULT TDragDrop::DoDragDrop(host::IDataObject* aDataObject, host::IDropSource* aDropSource,
                                    std::uint32_t aOKEffects, std::uint32_t* aEffect)
{
    if (!aDataObject || !aDropSource || !aEffect)
        return host::E_POINTER;
    *aEffect = host::DROPEFFECT_NONE;
    const auto* data = dynamic_cast<TShellDataObject*>(aDataObject);
    if (!data)
        return host::E_INVALIDARG;
    TNativeDropSource source(*aDropSource);
    DWORD effect = host::DROPEFFECT_NONE;
    const HRESULT result = ::DoDragDrop(static_cast<::IDataObject*>(data->Native()), &source, aOKEffects, &effect);
    *aEffect = effect;
    return static_cast<host::HRESULT>(result);
}

} // namespace win32

#pragma once
// One reference to a COM object of the system, released when it goes. Include this header last,
// after every other one: it brings in the Windows API (WinApi.h).
#include "platform/win32/WinApi.h"

#include <utility>

namespace win32 {

template <class T>
class TComRef {
public:
    TComRef() = default;
    // Adopts a reference the caller owns.
    explicit TComRef(T* aObject) : FObject(aObject) {}
    TComRef(const TComRef& aOther) : FObject(aOther.FObject)
    {
        if (FObject)
            FObject->AddRef();
    }
    TComRef(TComRef&& aOther) noexcept : FObject(std::exchange(aOther.FObject, nullptr)) {}
    TComRef& operator=(TComRef aOther) noexcept
    {
        std::swap(FObject, aOther.FObject);
        return *this;
    }
    ~TComRef()
    {
        if (FObject)
            FObject->Release();
    }

    T* Get() const { return FObject; }
    T* operator->() const { return FObject; }
    explicit operator bool() const { return FObject != nullptr; }
    // For the calls that hand out a new reference: the slot, emptied first.
    T** Put()
    {
        *this = TComRef();
        return &FObject;
    }
    void** PutVoid() { return reinterpret_cast<void**>(Put()); }

private:
    T* FObject = nullptr;
};

} // namespace win32

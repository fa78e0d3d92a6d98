#pragma once
// Reference counting for objects handed to the IDE: the object is deleted when the last
// reference is released. A derived class answers QueryInterface for the interfaces it
// implements through QueryOwnInterface.
#include "host/IInterface.h"

#include <cstdint>

namespace host {

class TInterfacedObject {
public:
    TInterfacedObject() = default;
    TInterfacedObject(const TInterfacedObject&) = delete;
    TInterfacedObject& operator=(const TInterfacedObject&) = delete;
    virtual ~TInterfacedObject() = default;

    std::uint32_t RefCount() const { return FRefCount; }

protected:
    std::uint32_t DoAddRef() { return ++FRefCount; }
    std::uint32_t DoRelease()
    {
        const std::uint32_t count = --FRefCount;
        if (count == 0)
            delete this;
        return count;
    }
    // Fills aObject with an AddRef'ed pointer for aIID, or answers E_NOINTERFACE.
    template <class Self>
    HRESULT DoQueryInterface(Self* aSelf, const GUID& aIID, void** aObject)
    {
        if (!aObject)
            return E_POINTER;
        *aObject = aSelf->QueryOwnInterface(aIID);
        if (!*aObject)
            return E_NOINTERFACE;
        DoAddRef();
        return S_OK;
    }

private:
    std::uint32_t FRefCount = 0;
};

} // namespace host

// Implements the three IInterface operations of a class derived from TInterfacedObject and one
// or more interfaces; the class defines `void* QueryOwnInterface(const GUID&)`.
#define KAVRIN_IMPLEMENT_IINTERFACE                                                                \
    ::host::HRESULT QueryInterface(const ::host::GUID& aIID, void** aObject) override              \
    {                                                                                              \
        return DoQueryInterface(this, aIID, aObject);                                              \
    }                                                                                              \
    std::uint32_t AddRef() override { return DoAddRef(); }                                         \
    std::uint32_t Release() override { return DoRelease(); }

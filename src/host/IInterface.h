#pragma once
// The root of every interface between the package and its host, COM style: identity lookup and
// reference counting. Slot order matters: it is the order of the virtual operations.
#include "host/GUID.h"

#include <cstdint>

namespace host {

using HRESULT = std::int32_t;
constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);

constexpr bool Succeeded(HRESULT aResult) { return aResult >= 0; }

class IInterface {
public:
    static constexpr GUID IID = MakeGUID("{00000000-0000-0000-C000-000000000046}");

    virtual HRESULT QueryInterface(const GUID& aIID, void** aObject) = 0;
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;

protected:
    // Interfaces are never deleted through a pointer to them: Release does that.
    ~IInterface() = default;
};

} // namespace host

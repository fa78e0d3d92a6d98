#pragma once
// Implements IInterface for a class that offers the listed interfaces: reference counting from
// TInterfacedObject, and the identity lookup answering each listed interface and every one it
// extends (through each interface's `Base`).
#include "host/TInterfacedObject.h"

#include <type_traits>

namespace host {

namespace detail {
// Walks I, I::Base, ... up to IInterface, answering the first identity that matches.
template <class I, class Self>
void* FindInChain(Self* aSelf, const GUID& aIID)
{
    if (aIID == I::IID)
        return static_cast<I*>(aSelf);
    if constexpr (!std::is_same_v<I, IInterface>)
        return FindInChain<typename I::Base>(static_cast<I*>(aSelf), aIID);
    else
        return nullptr;
}
} // namespace detail

template <class... Interfaces>
class TInterfacedImpl : public TInterfacedObject, public Interfaces... {
    static_assert(sizeof...(Interfaces) > 0);

public:
    KAVRIN_IMPLEMENT_IINTERFACE

    // Overridable by a class that answers further identities; call this one for the rest.
    virtual void* QueryOwnInterface(const GUID& aIID)
    {
        void* found = nullptr;
        ((found = found ? found : detail::FindInChain<Interfaces>(this, aIID)), ...);
        return found;
    }
};

} // namespace host

#pragma once
// Base of the objects the package hands to the IDE (wizard, notifiers): reference counting, the
// interface lookup for every interface listed and the ones they extend, and the four base
// notifier operations doing nothing, to be overridden where a class cares.
#include "host/IOTANotifier.h"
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
class TNotifierObject : public TInterfacedObject, public Interfaces... {
    static_assert(sizeof...(Interfaces) > 0);
    static_assert((std::is_base_of_v<IOTANotifier, Interfaces> && ...),
                  "every interface of a notifier object extends the base notifier");

public:
    KAVRIN_IMPLEMENT_IINTERFACE

    void AfterSave() override {}
    void BeforeSave() override {}
    void Destroyed() override {}
    void Modified() override {}

    void* QueryOwnInterface(const GUID& aIID)
    {
        void* found = nullptr;
        ((found = found ? found : detail::FindInChain<Interfaces>(this, aIID)), ...);
        return found;
    }
};

} // namespace host

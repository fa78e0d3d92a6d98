#pragma once
// Base of the objects the package hands to the IDE (wizard, notifiers): reference counting, the
// interface lookup for every interface listed and the ones they extend, and the four base
// notifier operations doing nothing, to be overridden where a class cares.
#include "host/IOTANotifier.h"
#include "host/TInterfacedImpl.h"

#include <type_traits>

namespace host {

template <class... Interfaces>
class TNotifierObject : public TInterfacedImpl<Interfaces...> {
    static_assert((std::is_base_of_v<IOTANotifier, Interfaces> && ...),
                  "every interface of a notifier object extends the base notifier");

public:
    void AfterSave() override {}
    void BeforeSave() override {}
    void Destroyed() override {}
    void Modified() override {}
};

} // namespace host

#include "vcl/ComponentObserver.h"

#include <utility>

namespace vcl {

namespace {
IComponentObserver*& Current()
{
    static IComponentObserver* observer = nullptr;
    return observer;
}
} // namespace

IComponentObserver* ComponentObserver()
{
    return Current();
}

IComponentObserver* SetComponentObserver(IComponentObserver* aObserver)
{
    return std::exchange(Current(), aObserver);
}

} // namespace vcl

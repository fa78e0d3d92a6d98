#include "host/TOSServices.h"

#include <utility>

namespace host {

namespace {
TOSServices& Current()
{
    static TOSServices services;
    return services;
}
} // namespace

const TOSServices& OS()
{
    return Current();
}

TOSServices SetOS(const TOSServices& aServices)
{
    return std::exchange(Current(), aServices);
}

} // namespace host

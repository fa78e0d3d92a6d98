#pragma once
// Resources embedded into a module at build time (bitmaps, form descriptions), looked up by name
// the way a module's resource section is: the table stands for the module.
#include <cstdint>
#include <span>
#include <string_view>

namespace rtl {

struct TResource {
    std::string_view Name;
    std::span<const std::uint8_t> Data;

    std::string_view Text() const
    {
        return {reinterpret_cast<const char*>(Data.data()), Data.size()};
    }
};

class TResourceTable {
public:
    constexpr explicit TResourceTable(std::span<const TResource> aItems) : FItems(aItems) {}

    // Names compare without regard to ASCII case, as resource names do.
    const TResource* Find(std::string_view aName) const;
    std::span<const TResource> Items() const { return FItems; }

private:
    std::span<const TResource> FItems;
};

} // namespace rtl

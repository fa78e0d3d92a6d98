#include "platform/win32/ItemIDLists.h"

#include <cstring>

namespace win32 {

TPidl ToPidl(const host::TItemIDList& aList)
{
    std::size_t size = sizeof(USHORT);
    for (const std::string& segment : aList.Segments()) {
        if (segment.size() < sizeof(USHORT) + 1 || segment.size() > 0xFFFF)
            return nullptr;
        const auto declared = static_cast<std::size_t>(static_cast<unsigned char>(segment[0]) |
                                                       (static_cast<unsigned char>(segment[1]) << 8));
        if (declared != segment.size())
            return nullptr;
        size += segment.size();
    }
    auto* bytes = static_cast<unsigned char*>(::CoTaskMemAlloc(size));
    if (!bytes)
        return nullptr;
    std::size_t at = 0;
    for (const std::string& segment : aList.Segments()) {
        std::memcpy(bytes + at, segment.data(), segment.size());
        at += segment.size();
    }
    bytes[at] = 0;
    bytes[at + 1] = 0;
    return TPidl(reinterpret_cast<ITEMIDLIST*>(bytes));
}

host::TItemIDList FromPidl(const ITEMIDLIST* aList)
{
    std::vector<std::string> segments;
    for (const SHITEMID* item = aList ? &aList->mkid : nullptr; item && item->cb != 0;
         item = reinterpret_cast<const SHITEMID*>(reinterpret_cast<const unsigned char*>(item) + item->cb))
        segments.emplace_back(reinterpret_cast<const char*>(item), item->cb);
    return host::TItemIDList(std::move(segments));
}

} // namespace win32

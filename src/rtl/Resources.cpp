#include "rtl/Resources.h"

namespace rtl {

namespace {
char AsciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
} // namespace

const TResource* TResourceTable::Find(std::string_view aName) const
{
    for (const TResource& r : FItems) {
        if (r.Name.size() != aName.size())
            continue;
        bool same = true;
        for (std::size_t i = 0; i < aName.size() && same; ++i)
            same = AsciiUpper(r.Name[i]) == AsciiUpper(aName[i]);
        if (same)
            return &r;
    }
    return nullptr;
}

} // namespace rtl

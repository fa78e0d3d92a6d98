#include "platform/posix/TLargePages.h"

#include <sys/mman.h>

#include <cstdint>

namespace posix {

void* MapLargeBlock(std::size_t aBytes)
{
    void* data = ::mmap(nullptr, aBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (data == MAP_FAILED)
        return nullptr;
#ifdef MADV_HUGEPAGE
    // A system without transparent huge pages refuses the advice: the block is then mapped in
    // small pages, as any other.
    static_cast<void>(::madvise(data, aBytes, MADV_HUGEPAGE));
#endif
    return data;
}

void UnmapLargeBlock(void* aData, std::size_t aBytes) noexcept
{
    if (aData)
        ::munmap(aData, aBytes);
}

void* TLargePages::AllocateLarge(std::size_t aBytes)
{
    return MapLargeBlock(aBytes);
}

void TLargePages::FreeLarge(void* aData, std::size_t aBytes) noexcept
{
    UnmapLargeBlock(aData, aBytes);
}

} // namespace posix

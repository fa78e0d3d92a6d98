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

void AdviseLargeAllocation(void* aData, std::size_t aBytes)
{
#ifdef MADV_HUGEPAGE
    // The most the C library's allocator takes from its heap rather than mapping on its own
    // (its largest threshold for that on 64-bit systems).
    constexpr std::size_t Mapped = std::size_t{32} << 20;
    // The size of a large page on the systems the package runs on (x86-64, AArch64 with 4 KiB
    // pages); only whole ones inside the block are advised.
    constexpr std::uintptr_t LargePage = std::uintptr_t{2} << 20;
    if (aBytes < Mapped)
        return;
    const auto begin = reinterpret_cast<std::uintptr_t>(aData);
    const std::uintptr_t first = (begin + LargePage - 1) & ~(LargePage - 1);
    const std::uintptr_t last = (begin + aBytes) & ~(LargePage - 1);
    if (first < last)
        static_cast<void>(::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE));
#else
    static_cast<void>(aData);
    static_cast<void>(aBytes);
#endif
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

host::IMemory& LargePages()
{
    // Nothing to destroy: it stays usable through the process's exit.
    static TLargePages pages;
    return pages;
}

} // namespace posix

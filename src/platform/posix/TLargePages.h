#pragma once
// Large blocks of memory mapped on their own and, where the system offers them on request
// (transparent huge pages), in large pages, so that a block of tens of megabytes written through
// at once takes a few steps of the system rather than one for every 4 KiB page. Being mappings of
// their own, they leave the allocator's memory as it is and go back to the system when freed.
#include "host/IMemory.h"

#include <cstddef>

namespace posix {

// A block of aBytes, or null when the system maps none.
void* MapLargeBlock(std::size_t aBytes);
void UnmapLargeBlock(void* aData, std::size_t aBytes) noexcept;
// Advises the whole large pages within a block the C library's allocator made, when the block is
// so large (32 MB or more) that the allocator always maps it on its own; a smaller block may lie
// among the allocator's other memory and is left as it is.
void AdviseLargeAllocation(void* aData, std::size_t aBytes);

class TLargePages final : public host::IMemory {
public:
    void* AllocateLarge(std::size_t aBytes) override;
    void FreeLarge(void* aData, std::size_t aBytes) noexcept override;
};

// The service the hosts install (OS().Memory): one for the whole process, so that a block made
// through it can be given back for as long as the process runs, whenever its tree goes.
host::IMemory& LargePages();

} // namespace posix

#pragma once
// Large blocks of memory as the host's system maps them (OS().Memory). The first touch of each
// page of a fresh block costs a step of the system, and a block of tens of megabytes (the nodes
// of a folder of a million entries) has thousands of pages; where the system has large pages,
// one step maps hundreds of them. A host that supplies no such service has every block made by
// the allocator.
#include <cstddef>

namespace host {

// Blocks smaller than this come from the allocator: it reuses their memory from one to the next.
constexpr std::size_t LargeBlockBytes = std::size_t{8} << 20;

class IMemory {
public:
    // A block of aBytes (at least LargeBlockBytes), its contents undefined, aligned for any
    // type; null when the system gives none (the caller then asks the allocator).
    virtual void* AllocateLarge(std::size_t aBytes) = 0;
    // Gives back a block AllocateLarge made, with the size it was asked for.
    virtual void FreeLarge(void* aData, std::size_t aBytes) noexcept = 0;

protected:
    ~IMemory() = default;
};

} // namespace host

#pragma once
// The order in which the namespace shows a folder's entries: folders first, then by the name
// folded without regard to case (rtl's FoldedKey), names whose folded keys are equal by their
// bytes, so that the order never depends on how the folder was read.
//
// Each name is folded once, into one buffer in the order the folder gave them, each key ended by
// a zero byte (no name holds one). Small records carry eight bytes of a key from a depth on and
// where the key lies; they are sorted by those bytes (a radix sort for many, which skips the
// bytes all of them share), and only the records that agree on them go on to the next eight
// bytes, the bytes they all share skipped, so that names sharing a long beginning cost a pass
// over that beginning, not a comparison of whole keys. The records move, never the names or the
// keys; a pass over the records asks for the keys of the ones well ahead, so that many reads
// from memory are under way at once. The buffers are kept from one sort to the next (up to
// 16 MB), so that a folder read again costs no fresh memory.
#include "host/IShellNamespace.h"
#include "platform/posix/TLargePages.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace posix {

class TShowingOrder {
public:
    // Puts aNames.Entries in showing order; the names stay where they are in aNames.Names.
    void Sort(host::TShellNames& aNames);

    // The bytes the kept buffers hold.
    std::size_t KeptBytes() const;

private:
    // Room for a sort's values, made without being filled first (each sort writes what it reads)
    // and made anew, not copied, when a larger sort needs more; a large room is a block mapped
    // on its own (TLargePages.h), which goes back to the system when released.
    template <class T>
    class TRoom {
    public:
        TRoom() = default;
        TRoom(const TRoom&) = delete;
        TRoom& operator=(const TRoom&) = delete;
        ~TRoom() { Release(); }

        T* Make(std::size_t aCount)
        {
            if (aCount <= FCapacity)
                return FData;
            Release();
            const std::size_t bytes = aCount * sizeof(T);
            void* data = bytes >= host::LargeBlockBytes ? MapLargeBlock(bytes) : nullptr;
            FMapped = data != nullptr;
            FData = static_cast<T*>(data ? data : ::operator new(bytes));
            FCapacity = aCount;
            return FData;
        }
        T* Data() const { return FData; }
        std::size_t Capacity() const { return FCapacity; }
        void Release() noexcept
        {
            if (FMapped)
                UnmapLargeBlock(FData, FCapacity * sizeof(T));
            else
                ::operator delete(FData);
            FData = nullptr;
            FCapacity = 0;
            FMapped = false;
        }

    private:
        T* FData = nullptr;
        std::size_t FCapacity = 0;
        bool FMapped = false;
    };

    struct TRecord {
        std::uint64_t Piece; // eight bytes of the key from the current depth, the first highest
        std::uint32_t Key;   // where the entry's key begins in FKeys
        std::uint32_t Index; // the entry's
    };

    // The keys and a record for each entry, the folders' first; answers the number of folders.
    std::uint32_t MakeRecords(const host::TShellNames& aNames);
    std::uint64_t PieceOf(std::uint32_t aKey, std::size_t aDepth) const;
    // Each record's piece at aDepth; answers the bits in which any of them differs from the
    // first's.
    std::uint64_t TakePieces(TRecord* aFirst, TRecord* aLast, std::size_t aDepth);
    // The keys' order from aDepth on (the bytes before are equal), then the names'.
    int Compare(const TRecord& aLeft, const TRecord& aRight, std::size_t aDepth) const;
    void SortRun(TRecord* aFirst, TRecord* aLast, std::size_t aDepth);
    void RadixSort(TRecord* aFirst, TRecord* aLast);
    // Records whose keys are equal, by their names' bytes.
    void SortByName(TRecord* aFirst, TRecord* aLast);
    void Release();

    const host::TShellNames* FNames = nullptr;
    TRoom<char> FKeys;
    TRoom<TRecord> FRecords;
    TRoom<TRecord> FSpare;
};

} // namespace posix

#pragma once
// The order in which the namespace shows a folder's entries: folders first, then by the name
// folded without regard to case (rtl's FoldedKey), names whose folded keys are equal by their
// bytes, so that the order never depends on how the folder was read.
//
// Each name is folded once: an ASCII name is its own key, folded as it is read, any other name's
// key is made once into a buffer. Small records carry eight bytes of a key from a depth on; they
// are sorted by those bytes (a radix sort for many, which skips the bytes all of them share),
// and only the records that agree on them go on to the next eight bytes, the bytes they all
// share skipped, so that names sharing a long beginning cost a pass over that beginning, not a
// comparison of whole keys. The records move, never the names. The buffers are kept from one
// sort to the next (up to 16 MB), so that a folder read again costs no fresh memory.
#include "host/IShellNamespace.h"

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
    struct TRecord {
        std::uint64_t Piece; // eight bytes of the key from the current depth, the first highest
        std::uint32_t Index; // the entry's
        std::uint32_t Unused;
    };
    // Where an entry's key is: in the names, folded as it is read (an ASCII name), or in FKeys.
    struct TKeyRef {
        std::uint32_t Offset;
        std::uint32_t Length; // with InNames set for a key read from the names
    };
    static constexpr std::uint32_t InNames = 0x80000000u;

    void MakeKeys(const host::TShellNames& aNames);
    std::uint64_t PieceOf(std::uint32_t aIndex, std::size_t aDepth) const;
    // The keys' order from aDepth on (the bytes before are equal), then the names'.
    int Compare(std::uint32_t aLeft, std::uint32_t aRight, std::size_t aDepth) const;
    // The number of bytes all keys of the records share from aDepth on.
    std::size_t SharedBytes(const TRecord* aFirst, const TRecord* aLast, std::size_t aDepth) const;
    void SortRun(TRecord* aFirst, TRecord* aLast, std::size_t aDepth);
    void RadixSort(TRecord* aFirst, TRecord* aLast);
    // Records whose keys are equal, by their names' bytes.
    void SortByName(TRecord* aFirst, TRecord* aLast);
    void Release();

    const host::TShellNames* FNames = nullptr;
    std::vector<TKeyRef> FKeyRefs;
    std::string FKeys;
    std::vector<TRecord> FRecords;
    std::vector<TRecord> FSpare;
    std::vector<host::TShellNames::TEntry> FSorted;
};

} // namespace posix

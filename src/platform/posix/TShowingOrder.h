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
    std::string FKeys;
    std::vector<TRecord> FRecords;
    std::vector<TRecord> FSpare;
    std::vector<host::TShellNames::TEntry> FSorted;
};

} // namespace posix

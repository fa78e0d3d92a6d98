#include "platform/posix/TShowingOrder.h"

#include "rtl/Text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

namespace posix {

namespace {

// Buffers kept from one sort to the next hold at most this much; a larger folder's are given
// back after its sort.
constexpr std::size_t KeptLimit = std::size_t{16} << 20;

// Runs this short are sorted by whole comparisons, runs up to RadixRun by their pieces as
// numbers, longer ones by their pieces' bytes.
constexpr std::ptrdiff_t ComparedRun = 16;
constexpr std::ptrdiff_t RadixRun = 256;

bool IsAscii(std::string_view aText)
{
    unsigned char any = 0;
    for (const char c : aText)
        any |= static_cast<unsigned char>(c);
    return any < 0x80;
}

// Eight bytes of ASCII with A to Z turned into a to z, all at once: a byte's top bit is free, so
// adding to every byte tells which lie in the range without one byte carrying into the next.
std::uint64_t LowerAscii(std::uint64_t aBytes)
{
    constexpr std::uint64_t Ones = 0x0101010101010101ull;
    constexpr std::uint64_t Tops = 0x8080808080808080ull;
    const std::uint64_t fromA = aBytes + Ones * (0x80 - 'A');
    const std::uint64_t pastZ = aBytes + Ones * (0x80 - 'Z' - 1);
    return aBytes | ((fromA & ~pastZ & Tops) >> 2);
}

// Eight bytes as loaded from memory made a number whose highest byte is the first.
std::uint64_t FirstHighest(std::uint64_t aLoaded)
{
    if constexpr (std::endian::native == std::endian::little)
        return __builtin_bswap64(aLoaded);
    else
        return aLoaded;
}

// How many bytes a piece holds before the zeros that pad a key's end.
std::size_t BytesIn(std::uint64_t aPiece)
{
    return aPiece == 0 ? 0 : 8 - static_cast<std::size_t>(std::countr_zero(aPiece)) / 8;
}

} // namespace

void TShowingOrder::Sort(host::TShellNames& aNames)
{
    const std::vector<host::TShellNames::TEntry>& entries = aNames.Entries;
    const auto count = static_cast<std::uint32_t>(entries.size());
    if (count < 2)
        return;
    FNames = &aNames;
    MakeKeys(aNames);
    // Folders first: each kind is sorted on its own.
    FRecords.clear();
    FRecords.reserve(count);
    for (const bool folders : {true, false})
        for (std::uint32_t i = 0; i < count; ++i)
            if (entries[i].IsFolder == folders)
                FRecords.push_back({0, i, 0});
    TRecord* const first = FRecords.data();
    TRecord* const last = first + count;
    TRecord* const firstFile =
        std::find_if(first, last, [&](const TRecord& aRecord) { return !entries[aRecord.Index].IsFolder; });
    SortRun(first, firstFile, 0);
    SortRun(firstFile, last, 0);

    // The entries in showing order; their names stay where they are, and whoever walks the
    // entries reads them ahead (the tree copies them into its own nodes in this order). The
    // records go in order, the entries they point at do not: those are asked for well ahead, so
    // that many reads from memory are under way at once.
    FSorted.resize(count);
    constexpr std::uint32_t Ahead = 16;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (i + Ahead < count)
            __builtin_prefetch(&entries[FRecords[i + Ahead].Index]);
        FSorted[i] = entries[FRecords[i].Index];
    }
    aNames.Entries.swap(FSorted);
    FNames = nullptr;
    if (KeptBytes() > KeptLimit)
        Release();
}

std::size_t TShowingOrder::KeptBytes() const
{
    return FKeyRefs.capacity() * sizeof(TKeyRef) + FKeys.capacity() +
           (FRecords.capacity() + FSpare.capacity()) * sizeof(TRecord) +
           FSorted.capacity() * sizeof(host::TShellNames::TEntry);
}

void TShowingOrder::Release()
{
    FKeyRefs = {};
    FKeys = {};
    FRecords = {};
    FSpare = {};
    FSorted = {};
}

void TShowingOrder::MakeKeys(const host::TShellNames& aNames)
{
    FKeyRefs.resize(aNames.Entries.size());
    // FKeys keeps its size from sort to sort (only the room used counts), so that it is not
    // filled with zeros anew each time.
    std::size_t used = 0;
    for (std::size_t i = 0; i < aNames.Entries.size(); ++i) {
        const host::TShellNames::TEntry& entry = aNames.Entries[i];
        const std::string_view name = aNames.Name(entry);
        if (IsAscii(name)) {
            FKeyRefs[i] = {entry.Offset, entry.Length | InNames};
            continue;
        }
        if (const std::size_t room = used + rtl::FoldedKeyRoom(name.size()); room > FKeys.size())
            FKeys.resize(std::max(room, 2 * FKeys.size()));
        const char* end = rtl::FoldKeyInto(name, FKeys.data() + used);
        const auto length = static_cast<std::size_t>(end - (FKeys.data() + used));
        FKeyRefs[i] = {static_cast<std::uint32_t>(used), static_cast<std::uint32_t>(length)};
        used += length;
    }
}

// Inline, so that the sort's loops have it in place rather than called through the library's
// symbol table.
inline std::uint64_t TShowingOrder::PieceOf(std::uint32_t aIndex, std::size_t aDepth) const
{
    const TKeyRef ref = FKeyRefs[aIndex];
    const bool inNames = (ref.Length & InNames) != 0;
    const std::size_t length = ref.Length & ~InNames;
    if (aDepth >= length)
        return 0;
    const std::string& keys = inNames ? FNames->Names : FKeys;
    const char* key = keys.data() + ref.Offset + aDepth;
    const std::size_t bytes = std::min<std::size_t>(8, length - aDepth);
    // Eight bytes in one load wherever the buffer holds them, the ones past the key masked off:
    // a load of fewer bytes, put together in memory first, would wait on its own stores.
    std::uint64_t loaded = 0;
    if (key + 8 <= keys.data() + keys.size()) {
        std::memcpy(&loaded, key, 8);
        if (bytes < 8) {
            const std::uint64_t kept = (std::uint64_t{1} << (8 * bytes)) - 1;
            loaded &= std::endian::native == std::endian::little ? kept : ~(~std::uint64_t{0} >> (8 * bytes));
        }
    } else {
        std::memcpy(&loaded, key, bytes);
    }
    return FirstHighest(inNames ? LowerAscii(loaded) : loaded);
}

inline int TShowingOrder::Compare(std::uint32_t aLeft, std::uint32_t aRight, std::size_t aDepth) const
{
    for (std::size_t depth = aDepth;; depth += 8) {
        const std::uint64_t left = PieceOf(aLeft, depth);
        const std::uint64_t right = PieceOf(aRight, depth);
        if (left != right)
            return left < right ? -1 : 1;
        if ((left & 0xFF) == 0)
            break; // both keys end here
    }
    const std::vector<host::TShellNames::TEntry>& entries = FNames->Entries;
    const int order = FNames->Name(entries[aLeft]).compare(FNames->Name(entries[aRight]));
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

std::size_t TShowingOrder::SharedBytes(const TRecord* aFirst, const TRecord* aLast, std::size_t aDepth) const
{
    // Each key against the first, whose pieces are made once.
    constexpr std::size_t Cached = 8;
    std::array<std::uint64_t, Cached> first{};
    std::size_t made = 0;
    const auto firstPiece = [&](std::size_t aAt) {
        const std::size_t piece = aAt / 8;
        if (piece >= Cached)
            return PieceOf(aFirst->Index, aDepth + aAt);
        for (; made <= piece; ++made)
            first[made] = PieceOf(aFirst->Index, aDepth + 8 * made);
        return first[piece];
    };
    std::size_t shared = static_cast<std::size_t>(-1);
    for (const TRecord* record = aFirst + 1; record != aLast && shared > 0; ++record) {
        std::size_t same = 0;
        while (same < shared) {
            const std::uint64_t mine = PieceOf(record->Index, aDepth + same);
            const std::uint64_t theirs = firstPiece(same);
            if (mine != theirs) {
                same += static_cast<std::size_t>(std::countl_zero(mine ^ theirs)) / 8;
                break;
            }
            if ((mine & 0xFF) == 0) {
                same += BytesIn(mine);
                break;
            }
            same += 8;
        }
        shared = std::min(shared, same);
    }
    return shared;
}

void TShowingOrder::SortRun(TRecord* aFirst, TRecord* aLast, std::size_t aDepth)
{
    const std::ptrdiff_t count = aLast - aFirst;
    if (count < 2)
        return;
    if (count <= ComparedRun) {
        std::sort(aFirst, aLast,
                  [&](const TRecord& a, const TRecord& b) { return Compare(a.Index, b.Index, aDepth) < 0; });
        return;
    }
    // The bytes every key of the run shares tell none of them apart: the pieces start after them.
    const std::size_t depth = aDepth + SharedBytes(aFirst, aLast, aDepth);
    for (TRecord* record = aFirst; record != aLast; ++record)
        record->Piece = PieceOf(record->Index, depth);
    if (count <= RadixRun)
        std::sort(aFirst, aLast, [](const TRecord& a, const TRecord& b) { return a.Piece < b.Piece; });
    else
        RadixSort(aFirst, aLast);
    // The records that agree on their pieces go on to the next eight bytes, or, where their keys
    // ended, to their names.
    for (TRecord* run = aFirst; run != aLast;) {
        TRecord* end = run + 1;
        while (end != aLast && end->Piece == run->Piece)
            ++end;
        if (end - run > 1) {
            if ((run->Piece & 0xFF) == 0)
                SortByName(run, end);
            else
                SortRun(run, end, depth + 8);
        }
        run = end;
    }
}

void TShowingOrder::RadixSort(TRecord* aFirst, TRecord* aLast)
{
    // Least significant byte first, one pass for each byte the pieces do not all share.
    const auto count = static_cast<std::size_t>(aLast - aFirst);
    std::array<std::array<std::uint32_t, 256>, 8> counts{};
    for (const TRecord* record = aFirst; record != aLast; ++record)
        for (std::size_t b = 0; b < 8; ++b)
            ++counts[b][(record->Piece >> (8 * b)) & 0xFF];
    if (FSpare.size() < count)
        FSpare.resize(count);
    TRecord* from = aFirst;
    TRecord* to = FSpare.data();
    for (std::size_t b = 0; b < 8; ++b) {
        std::array<std::uint32_t, 256>& digit = counts[b];
        if (std::find(digit.begin(), digit.end(), static_cast<std::uint32_t>(count)) != digit.end())
            continue;
        std::uint32_t start = 0;
        for (std::uint32_t& bucket : digit)
            start += std::exchange(bucket, start);
        for (const TRecord* record = from; record != from + count; ++record)
            to[digit[(record->Piece >> (8 * b)) & 0xFF]++] = *record;
        std::swap(from, to);
    }
    if (from != aFirst)
        std::copy(from, from + count, aFirst);
}

void TShowingOrder::SortByName(TRecord* aFirst, TRecord* aLast)
{
    const std::vector<host::TShellNames::TEntry>& entries = FNames->Entries;
    std::sort(aFirst, aLast, [&](const TRecord& a, const TRecord& b) {
        return FNames->Name(entries[a.Index]) < FNames->Name(entries[b.Index]);
    });
}

} // namespace posix

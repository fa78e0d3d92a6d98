#include "platform/posix/TShowingOrder.h"

#include "rtl/Text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <new>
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

// How far ahead of the record at hand a pass asks for a key.
constexpr std::ptrdiff_t Ahead = 16;

// Eight bytes as loaded from memory made a number whose highest byte is the first.
std::uint64_t FirstHighest(std::uint64_t aLoaded)
{
    if constexpr (std::endian::native == std::endian::little)
        return __builtin_bswap64(aLoaded);
    else
        return aLoaded;
}

} // namespace

void TShowingOrder::Sort(host::TShellNames& aNames)
{
    const std::vector<host::TShellNames::TEntry>& entries = aNames.Entries;
    const auto count = static_cast<std::uint32_t>(entries.size());
    if (count < 2)
        return;
    FNames = &aNames;
    // Folders first: each kind is sorted on its own.
    const std::uint32_t folders = MakeRecords(aNames);
    TRecord* const records = FRecords.Data();
    SortRun(records, records + folders, 0);
    SortRun(records + folders, records + count, 0);

    // The entries in showing order; their names stay where they are, and whoever walks the
    // entries reads them ahead (the tree copies them into its own nodes in this order). The
    // records go in order, the entries they point at do not: those are asked for well ahead, so
    // that many reads from memory are under way at once. They are gathered into the spare room
    // (the sort is done with it) and copied back over the folder's order: no list of entries
    // is made anew.
    using TEntry = host::TShellNames::TEntry;
    static_assert(sizeof(TRecord) >= sizeof(TEntry) && alignof(TRecord) >= alignof(TEntry));
    auto* const sorted = reinterpret_cast<TEntry*>(FSpare.Make(count));
    for (std::uint32_t i = 0; i < count; ++i) {
        if (i + Ahead < count)
            __builtin_prefetch(&entries[records[i + Ahead].Index]);
        new (sorted + i) TEntry(entries[records[i].Index]);
    }
    std::memcpy(static_cast<void*>(aNames.Entries.data()), sorted, count * sizeof(TEntry));
    FNames = nullptr;
    if (KeptBytes() > KeptLimit)
        Release();
}

std::size_t TShowingOrder::KeptBytes() const
{
    return FKeys.Capacity() + (FRecords.Capacity() + FSpare.Capacity()) * sizeof(TRecord);
}

void TShowingOrder::Release()
{
    FKeys.Release();
    FRecords.Release();
    FSpare.Release();
}

std::uint32_t TShowingOrder::MakeRecords(const host::TShellNames& aNames)
{
    const std::vector<host::TShellNames::TEntry>& entries = aNames.Entries;
    const auto count = static_cast<std::uint32_t>(entries.size());
    TRecord* const records = FRecords.Make(count);
    // The folders' records first, then the files', each kind in the folder's order, which is the
    // order of their keys in FKeys.
    const auto folders = static_cast<std::uint32_t>(
        std::count_if(entries.begin(), entries.end(), [](const host::TShellNames::TEntry& e) { return e.IsFolder; }));
    std::uint32_t folder = 0;
    std::uint32_t file = folders;
    // Room for every key at its longest (the names lie in Names one after another), made once:
    // only the bytes written are memory taken. It begins with an empty key; eight bytes past the
    // last key are zeros: a piece is read eight bytes at once from wherever a key's bytes are
    // left.
    const std::size_t room = 1 + 2 * aNames.Names.size() + (rtl::FoldedKeyRoom(0) + 1) * std::size_t{count} + 8;
    char* const keys = FKeys.Make(room);
    keys[0] = '\0';
    std::size_t used = 1;
    for (std::uint32_t i = 0; i < count; ++i) {
        const host::TShellNames::TEntry& entry = entries[i];
        const std::string_view name = aNames.Name(entry);
        // Keys past 4 GiB are the empty one: they follow the names' bytes alone.
        const std::size_t at = used <= std::numeric_limits<std::uint32_t>::max() ? used : 0;
        if (at == used) {
            char* const end = rtl::FoldKeyInto(name, keys + used);
            *end = '\0';
            used = static_cast<std::size_t>(end + 1 - keys);
        }
        records[entry.IsFolder ? folder++ : file++] = {0, static_cast<std::uint32_t>(at), i};
    }
    std::memset(keys + used, 0, 8);
    return folders;
}

// Inline, so that the sort's loops have it in place rather than called through the library's
// symbol table.
inline std::uint64_t TShowingOrder::PieceOf(std::uint32_t aKey, std::size_t aDepth) const
{
    // Eight bytes in one load; the key ends at its first zero byte, and whatever follows it (the
    // next key) is masked off. A key from aDepth on is never past its end: a run goes on to the
    // next eight bytes only where its keys hold them all.
    const char* key = FKeys.Data() + aKey + aDepth;
    if constexpr (std::endian::native == std::endian::little) {
        std::uint64_t loaded = 0;
        std::memcpy(&loaded, key, 8);
        constexpr std::uint64_t Ones = 0x0101010101010101ull;
        constexpr std::uint64_t Tops = 0x8080808080808080ull;
        // The lowest top bit set marks the first zero byte (a byte borrowed from only above one).
        const std::uint64_t zeros = (loaded - Ones) & ~loaded & Tops;
        const std::uint64_t kept = ((zeros & (0 - zeros)) >> 7) - 1;
        return FirstHighest(loaded & kept);
    } else {
        std::uint64_t piece = 0;
        for (std::size_t i = 0; i < 8 && key[i] != '\0'; ++i)
            piece |= std::uint64_t{static_cast<unsigned char>(key[i])} << (56 - 8 * i);
        return piece;
    }
}

std::uint64_t TShowingOrder::TakePieces(TRecord* aFirst, TRecord* aLast, std::size_t aDepth)
{
    const char* const keys = FKeys.Data() + aDepth;
    const std::uint64_t first = PieceOf(aFirst->Key, aDepth);
    std::uint64_t differ = 0;
    for (TRecord* record = aFirst; record != aLast; ++record) {
        if (aLast - record > Ahead)
            __builtin_prefetch(keys + record[Ahead].Key);
        record->Piece = PieceOf(record->Key, aDepth);
        differ |= record->Piece ^ first;
    }
    return differ;
}

inline int TShowingOrder::Compare(const TRecord& aLeft, const TRecord& aRight, std::size_t aDepth) const
{
    for (std::size_t depth = aDepth;; depth += 8) {
        const std::uint64_t left = PieceOf(aLeft.Key, depth);
        const std::uint64_t right = PieceOf(aRight.Key, depth);
        if (left != right)
            return left < right ? -1 : 1;
        if ((left & 0xFF) == 0)
            break; // both keys end here
    }
    const std::vector<host::TShellNames::TEntry>& entries = FNames->Entries;
    const int order = FNames->Name(entries[aLeft.Index]).compare(FNames->Name(entries[aRight.Index]));
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

void TShowingOrder::SortRun(TRecord* aFirst, TRecord* aLast, std::size_t aDepth)
{
    const std::ptrdiff_t count = aLast - aFirst;
    if (count < 2)
        return;
    if (count <= ComparedRun) {
        std::sort(aFirst, aLast, [&](const TRecord& a, const TRecord& b) { return Compare(a, b, aDepth) < 0; });
        return;
    }
    // The bytes every key of the run shares tell none of them apart: the pieces start after them.
    std::size_t depth = aDepth;
    for (;;) {
        const std::uint64_t differ = TakePieces(aFirst, aLast, depth);
        if (differ == 0) {
            if ((aFirst->Piece & 0xFF) == 0) {
                SortByName(aFirst, aLast); // the keys are equal
                return;
            }
            depth += 8;
            continue;
        }
        // None of the shared bytes is a key's end: past one, every piece is zeros alike.
        if (const auto shared = static_cast<std::size_t>(std::countl_zero(differ)) / 8; shared > 0) {
            depth += shared;
            TakePieces(aFirst, aLast, depth);
        }
        break;
    }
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
    TRecord* from = aFirst;
    TRecord* to = FSpare.Make(count);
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

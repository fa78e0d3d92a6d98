#pragma once
// The index of a key's values or sub-keys: their places in a list, found by the folded name.
// Open addressing over a table of twice the entries at least: a lookup touches one or two
// neighbouring slots, and a new name is told apart by its hash alone, without reaching the
// entries, so a key of many values is read at nearly the same cost per value as a small one.
// The hash is keyed for each process (NameHash.h), so that this holds for any names a file
// brings, even names chosen to fall on one run of slots.
#include "platform/posix/NameHash.h"
#include "rtl/Text.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace posix {

// TNameOf(entry) gives the name of a list entry as it is spelled.
template <class TList, class TNameOf>
class TNameIndex {
public:
    using TIterator = typename TList::iterator;

    // The entry named aName (in any case), or none.
    std::pair<TIterator, bool> Find(std::string_view aName) const
    {
        const std::string folded = rtl::FoldedKey(aName);
        const std::size_t slot = SlotOf(folded, NameHash(folded));
        if (!FSlots.empty() && FSlots[slot].Used)
            return {FSlots[slot].Entry, true};
        return {};
    }

    // Notes aEntry under its name, which the index must not hold yet.
    void Add(TIterator aEntry)
    {
        if (2 * (FCount + 1) > FSlots.size())
            Grow();
        const std::string folded = rtl::FoldedKey(TNameOf()(*aEntry));
        const std::size_t hash = NameHash(folded);
        FSlots[SlotOf(folded, hash)] = {hash, aEntry, true};
        ++FCount;
    }

    // Forgets the entry named aName (in any case), if it holds one.
    void Remove(std::string_view aName)
    {
        if (FSlots.empty())
            return;
        const std::string folded = rtl::FoldedKey(aName);
        std::size_t hole = SlotOf(folded, NameHash(folded));
        if (!FSlots[hole].Used)
            return;
        // Entries after the hole that could sit in it move back, so no search stops short.
        const std::size_t mask = FSlots.size() - 1;
        for (std::size_t next = (hole + 1) & mask; FSlots[next].Used; next = (next + 1) & mask) {
            const std::size_t home = FSlots[next].Hash & mask;
            const bool between = hole <= next ? home > hole && home <= next : home > hole || home <= next;
            if (!between) {
                FSlots[hole] = FSlots[next];
                hole = next;
            }
        }
        FSlots[hole] = {};
        --FCount;
    }

    void Clear()
    {
        FSlots.clear();
        FCount = 0;
    }

private:
    struct TSlot {
        std::size_t Hash = 0;
        TIterator Entry{};
        bool Used = false;
    };
    std::vector<TSlot> FSlots; // a power of two in size
    std::size_t FCount = 0;

    // The slot holding aFolded, or the free slot where it would go.
    std::size_t SlotOf(const std::string& aFolded, std::size_t aHash) const
    {
        if (FSlots.empty())
            return 0;
        const std::size_t mask = FSlots.size() - 1;
        for (std::size_t slot = aHash & mask;; slot = (slot + 1) & mask) {
            const TSlot& candidate = FSlots[slot];
            if (!candidate.Used ||
                (candidate.Hash == aHash && rtl::FoldedKey(TNameOf()(*candidate.Entry)) == aFolded))
                return slot;
        }
    }

    void Grow()
    {
        std::vector<TSlot> previous(std::max<std::size_t>(8, 2 * FSlots.size()));
        previous.swap(FSlots); // FSlots is the larger table now, empty; previous holds the entries
        const std::size_t mask = FSlots.size() - 1;
        for (const TSlot& slot : previous) {
            if (!slot.Used)
                continue;
            std::size_t place = slot.Hash & mask;
            while (FSlots[place].Used)
                place = (place + 1) & mask;
            FSlots[place] = slot;
        }
    }
};

} // namespace posix

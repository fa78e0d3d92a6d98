#pragma once
// The notifiers registered with one IDE object, as every host keeps them. Add hands out
// increasing indexes and holds a reference; Remove drops it, after which the notifier may die.
// Calls go to a snapshot, so a notifier may unregister itself (or others) while being called.
#include "host/ComPtr.h"

#include <functional>
#include <map>
#include <vector>

namespace host {

template <class I>
class TNotifierList {
public:
    int Add(I* aNotifier)
    {
        const int index = FNext++;
        FItems.emplace(index, ComPtr<I>(aNotifier));
        return index;
    }
    // Unknown indexes are ignored, as the IDE does.
    void Remove(int aIndex) { FItems.erase(aIndex); }
    void Clear() { FItems.clear(); }
    int Count() const { return static_cast<int>(FItems.size()); }
    bool Has(int aIndex) const { return FItems.count(aIndex) != 0; }

    void ForEach(const std::function<void(I&)>& aCall) const
    {
        std::vector<ComPtr<I>> snapshot;
        for (const auto& [index, notifier] : FItems)
            snapshot.push_back(notifier);
        for (const auto& notifier : snapshot)
            aCall(*notifier);
    }

private:
    std::map<int, ComPtr<I>> FItems;
    int FNext = 0;
};

} // namespace host

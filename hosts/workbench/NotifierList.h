#pragma once
// The notifiers registered with one IDE object. add() hands out increasing indexes and holds a
// reference; remove() drops it. Calls go to a snapshot, so that a notifier may unregister itself
// or others while it is being called.
#include "host/ComPtr.h"

#include <functional>
#include <map>
#include <vector>

namespace workbench {

template <class I>
class NotifierList {
public:
    int add(I* notifier)
    {
        const int index = m_next++;
        m_items.emplace(index, host::ComPtr<I>(notifier));
        return index;
    }
    // An unknown index is ignored, as an IDE does.
    void remove(int index) { m_items.erase(index); }
    void clear() { m_items.clear(); }
    int count() const { return static_cast<int>(m_items.size()); }

    void forEach(const std::function<void(I&)>& call) const
    {
        std::vector<host::ComPtr<I>> snapshot;
        snapshot.reserve(m_items.size());
        for (const auto& entry : m_items)
            snapshot.push_back(entry.second);
        for (const auto& notifier : snapshot)
            call(*notifier);
    }

private:
    std::map<int, host::ComPtr<I>> m_items;
    int m_next = 0;
};

} // namespace workbench

#pragma once
// A reference-counted array of shell items: copies share one storage, as the class library's
// dynamic arrays do. Filling an array (Assign) gives it a storage of its own, so other holders
// keep what they had.
#include "shellctrls/TShellFolder.h"

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <vector>

namespace shellctrls {

class TShellFoldersArray {
public:
    using TItems = std::vector<std::shared_ptr<TShellFolder>>;

    TShellFoldersArray() = default;
    explicit TShellFoldersArray(TItems aItems) { Assign(std::move(aItems)); }

    std::size_t Length() const { return FItems ? FItems->size() : 0; }
    bool Empty() const { return Length() == 0; }
    // Raises std::out_of_range for an index past the end, also of an empty array.
    TShellFolder* operator[](std::size_t aIndex) const
    {
        if (!FItems)
            throw std::out_of_range("TShellFoldersArray index out of range");
        return FItems->at(aIndex).get();
    }
    void Assign(TItems aItems)
    {
        FItems = aItems.empty() ? nullptr : std::make_shared<const TItems>(std::move(aItems));
    }

private:
    std::shared_ptr<const TItems> FItems;
};

} // namespace shellctrls

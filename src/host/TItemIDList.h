#pragma once
// An item ID list: the name of a shell item as the namespace that made it understands it, a
// sequence of opaque segments from the namespace's top (the desktop) down to the item. A list
// relative to a parent folder holds one segment; appending it to the parent's absolute list gives
// the item's absolute list. The package only stores, copies, compares and hands lists back; what
// a segment holds is the namespace's business.
#include <compare>
#include <string>
#include <utility>
#include <vector>

namespace host {

class TItemIDList {
public:
    TItemIDList() = default; // the empty list: the namespace's top
    explicit TItemIDList(std::vector<std::string> aSegments) : FSegments(std::move(aSegments)) {}

    bool Empty() const { return FSegments.empty(); }
    std::size_t Count() const { return FSegments.size(); }
    const std::string& Segment(std::size_t aIndex) const { return FSegments.at(aIndex); }
    const std::vector<std::string>& Segments() const { return FSegments; }

    // The list of the folder that holds this item (the top's parent is the top itself).
    TItemIDList Parent() const
    {
        if (FSegments.empty())
            return {};
        return TItemIDList({FSegments.begin(), FSegments.end() - 1});
    }
    // The last segment alone: the item relative to its parent folder.
    TItemIDList Last() const
    {
        if (FSegments.empty())
            return {};
        return TItemIDList({FSegments.back()});
    }
    // This list followed by aRelative: a child's absolute list from its folder's.
    TItemIDList Append(const TItemIDList& aRelative) const
    {
        TItemIDList result = *this;
        result.FSegments.insert(result.FSegments.end(), aRelative.FSegments.begin(), aRelative.FSegments.end());
        return result;
    }

    // Equal lists name the item by the same route; two routes to one file compare unequal.
    friend bool operator==(const TItemIDList&, const TItemIDList&) = default;
    friend std::strong_ordering operator<=>(const TItemIDList& a, const TItemIDList& b)
    {
        return a.FSegments <=> b.FSegments;
    }

private:
    std::vector<std::string> FSegments;
};

} // namespace host

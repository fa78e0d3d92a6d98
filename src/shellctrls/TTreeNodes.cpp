#include "shellctrls/TTreeNodes.h"

#include "rtl/Text.h"
#include "shellctrls/TTreeNode.h"
#include "shellctrls/TTreeNodeBlock.h"

#include <algorithm>
#include <utility>

namespace shellctrls {

namespace {

// The sibling indices from the root down to aNode, root's included.
std::vector<std::uint32_t> RouteTo(const TTreeNode& aNode)
{
    std::vector<std::uint32_t> route;
    for (const TTreeNode* n = &aNode; n; n = n->Parent())
        route.push_back(static_cast<std::uint32_t>(n->Index()));
    std::reverse(route.begin(), route.end());
    return route;
}

} // namespace

TTreeNodes::TTreeNodes() = default;
TTreeNodes::~TTreeNodes() = default;

TTreeNode* TTreeNodes::Item(int aIndex) const
{
    const auto& flat = Flat();
    if (aIndex < 0 || static_cast<std::size_t>(aIndex) >= flat.size())
        return nullptr;
    return flat[static_cast<std::size_t>(aIndex)];
}

void TTreeNodes::SetRoot(TTreeNodeBlockPtr aRoot)
{
    // The old nodes go after the new ones are in place, so that nothing reaches them as they go.
    TTreeNodeBlockPtr old = std::exchange(FRoot, std::move(aRoot));
    FFirst = FRoot && FRoot->Count() > 0 ? &FRoot->Node(0) : nullptr;
    FStale = true;
    FFlat.clear();
    old.reset();
}

const std::vector<TTreeNode*>& TTreeNodes::Flat() const
{
    if (!FStale)
        return FFlat;
    FFlat.clear();
    // Depth-first, parents before their children, without recursion: a deep tree cannot
    // exhaust the stack.
    std::vector<TTreeNode*> pending;
    if (FFirst)
        pending.push_back(FFirst);
    while (!pending.empty()) {
        TTreeNode* node = pending.back();
        pending.pop_back();
        FFlat.push_back(node);
        if (TTreeNodeBlock* children = node->Children())
            for (std::uint32_t i = children->Count(); i-- > 0;)
                pending.push_back(&children->Node(i));
    }
    FStale = false;
    return FFlat;
}

TTreeNode* TTreeNodes::FindTextStarting(std::string_view aPrefix) const
{
    for (TTreeNode* node : Flat())
        if (rtl::StartsText(aPrefix, TTreeNodeBlock::Of(*node).TextOf(*node)))
            return node;
    return nullptr;
}

int TTreeNodes::IndexOf(const TTreeNode& aNode) const
{
    // Depth-first order is the order of the routes from the root: a parent's route is a prefix
    // of its children's, and siblings go by their indices.
    const auto& flat = Flat();
    const std::vector<std::uint32_t> route = RouteTo(aNode);
    const auto it = std::lower_bound(flat.begin(), flat.end(), route, [](const TTreeNode* aHeld, const auto& aRoute) {
        return RouteTo(*aHeld) < aRoute;
    });
    return it != flat.end() && *it == &aNode ? static_cast<int>(it - flat.begin()) : -1;
}

} // namespace shellctrls

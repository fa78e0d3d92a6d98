#include "shellctrls/TTreeNodes.h"

#include "shellctrls/TTreeNode.h"

#include <utility>

namespace shellctrls {

TTreeNodes::TTreeNodes() = default;
TTreeNodes::~TTreeNodes() = default;

TTreeNode* TTreeNodes::Item(int aIndex) const
{
    const auto& flat = Flat();
    if (aIndex < 0 || static_cast<std::size_t>(aIndex) >= flat.size())
        return nullptr;
    return flat[static_cast<std::size_t>(aIndex)];
}

void TTreeNodes::SetRoot(std::unique_ptr<TTreeNode> aRoot)
{
    FRoot = std::move(aRoot);
    FStale = true;
}

const std::vector<TTreeNode*>& TTreeNodes::Flat() const
{
    if (!FStale)
        return FFlat;
    FFlat.clear();
    // Depth-first, parents before their children, without recursion: a deep tree cannot
    // exhaust the stack.
    std::vector<TTreeNode*> pending;
    if (FRoot)
        pending.push_back(FRoot.get());
    while (!pending.empty()) {
        TTreeNode* node = pending.back();
        pending.pop_back();
        node->FAbsoluteIndex = static_cast<int>(FFlat.size());
        FFlat.push_back(node);
        for (auto it = node->FChildren.rbegin(); it != node->FChildren.rend(); ++it)
            pending.push_back(it->get());
    }
    FStale = false;
    return FFlat;
}

} // namespace shellctrls

#include "shellctrls/TTreeNode.h"

#include "shellctrls/TShellFolder.h"
#include "shellctrls/TShellTreeView.h"

namespace shellctrls {

TTreeNode::TTreeNode(TShellTreeView& aTree, TTreeNode* aParent, std::shared_ptr<TShellFolder> aFolder)
    : FTree(aTree), FParent(aParent), FFolder(std::move(aFolder))
{
    if (FFolder)
        FText = FFolder->DisplayName();
}

TTreeNode::~TTreeNode() = default;

void TTreeNode::SetText(const std::string& aText)
{
    if (aText == FText)
        return;
    FText = aText;
    FTree.NodeChanged();
}

TTreeNode* TTreeNode::Item(int aIndex) const
{
    if (aIndex < 0 || aIndex >= Count())
        return nullptr;
    return FChildren[static_cast<std::size_t>(aIndex)].get();
}

TTreeNode* TTreeNode::GetNextSibling() const
{
    return FParent ? FParent->Item(FIndex + 1) : nullptr;
}

TTreeNode* TTreeNode::GetPrevSibling() const
{
    return FParent ? FParent->Item(FIndex - 1) : nullptr;
}

int TTreeNode::AbsoluteIndex() const
{
    FTree.Items().Flat();
    return FAbsoluteIndex;
}

int TTreeNode::Level() const
{
    int level = 0;
    for (const TTreeNode* p = FParent; p; p = p->FParent)
        ++level;
    return level;
}

bool TTreeNode::HasChildren() const
{
    if (FFilled)
        return !FChildren.empty();
    return FFolder && FFolder->MayHaveChildren();
}

void TTreeNode::SetExpanded(bool aValue)
{
    if (aValue)
        Expand(false);
    else
        Collapse(false);
}

void TTreeNode::Expand(bool aRecurse)
{
    FTree.ExpandNode(*this, true);
    if (aRecurse)
        for (const auto& child : FChildren)
            child->Expand(true);
}

void TTreeNode::Collapse(bool aRecurse)
{
    FTree.ExpandNode(*this, false);
    if (aRecurse)
        for (const auto& child : FChildren)
            child->Collapse(true);
}

bool TTreeNode::HasAsParent(const TTreeNode* aAncestor) const
{
    for (const TTreeNode* p = FParent; p; p = p->FParent)
        if (p == aAncestor)
            return true;
    return false;
}

void TTreeNode::DeleteChildren()
{
    FTree.DeleteChildren(*this);
}

} // namespace shellctrls

#include "shellctrls/TTreeNode.h"

#include "shellctrls/TShellFolder.h"
#include "shellctrls/TShellTreeView.h"
#include "shellctrls/TTreeNodeBlock.h"

namespace shellctrls {

TTreeNodeBlock& TTreeNode::Block() const
{
    return TTreeNodeBlock::Of(*this);
}

TTreeNodeBlock* TTreeNode::Children() const
{
    return FFilled ? Block().ChildrenOf(FIndex) : nullptr;
}

std::shared_ptr<TShellFolder> TTreeNode::SharedData() const
{
    return Block().FolderOf(FIndex);
}

std::string_view TTreeNode::TextView() const
{
    return Block().TextOf(*this);
}

TShellFolder* TTreeNode::Data() const
{
    return SharedData().get();
}

TShellTreeView* TTreeNode::TreeView() const
{
    return &Block().Tree();
}

void TTreeNode::SetText(const std::string& aText)
{
    if (aText == TextView())
        return;
    // The item is made first and kept as the node's own: its name and path are the text's until
    // now, which the new text would not make again.
    TTreeNodeBlock& block = Block();
    if (!FHasFolder)
        block.SetFolderOf(FIndex, SharedData());
    block.SetTextOf(*this, aText);
    block.Tree().NodeChanged();
}

TTreeNode* TTreeNode::Parent() const
{
    return Block().Parent();
}

int TTreeNode::Count() const
{
    const TTreeNodeBlock* children = Children();
    return children ? static_cast<int>(children->Count()) : 0;
}

TTreeNode* TTreeNode::Item(int aIndex) const
{
    TTreeNodeBlock* children = Children();
    if (!children || aIndex < 0 || static_cast<std::uint32_t>(aIndex) >= children->Count())
        return nullptr;
    return &children->Node(static_cast<std::uint32_t>(aIndex));
}

TTreeNode* TTreeNode::GetNextSibling() const
{
    TTreeNodeBlock& block = Block();
    return block.Parent() && FIndex + 1 < block.Count() ? &block.Node(FIndex + 1) : nullptr;
}

TTreeNode* TTreeNode::GetPrevSibling() const
{
    TTreeNodeBlock& block = Block();
    return block.Parent() && FIndex > 0 ? &block.Node(FIndex - 1) : nullptr;
}

int TTreeNode::AbsoluteIndex() const
{
    return Block().Tree().Items().IndexOf(*this);
}

int TTreeNode::Level() const
{
    int level = 0;
    for (const TTreeNode* p = Parent(); p; p = p->Parent())
        ++level;
    return level;
}

const std::string& TTreeNode::Notice() const
{
    static const std::string none;
    const TTreeNodeBlock* children = Children();
    return children ? children->Notice() : none;
}

bool TTreeNode::HasChildren() const
{
    if (FFilled)
        return Count() > 0;
    return FIsFolder && FMayHaveChildren;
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
    Block().Tree().ExpandNode(*this, true);
    if (aRecurse)
        for (int i = 0; i < Count(); ++i)
            Item(i)->Expand(true);
}

void TTreeNode::Collapse(bool aRecurse)
{
    Block().Tree().ExpandNode(*this, false);
    if (aRecurse)
        for (int i = 0; i < Count(); ++i)
            Item(i)->Collapse(true);
}

bool TTreeNode::HasAsParent(const TTreeNode* aAncestor) const
{
    for (const TTreeNode* p = Parent(); p; p = p->Parent())
        if (p == aAncestor)
            return true;
    return false;
}

void TTreeNode::DeleteChildren()
{
    Block().Tree().DeleteChildren(*this);
}

} // namespace shellctrls

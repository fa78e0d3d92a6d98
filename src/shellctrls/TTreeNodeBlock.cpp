#include "shellctrls/TTreeNodeBlock.h"

#include "shellctrls/TShellFolder.h"
#include "shellctrls/TWatchedFolder.h"

#include <algorithm>
#include <new>
#include <stdexcept>

namespace shellctrls {

namespace {
// The nodes start after the header, aligned as nodes are.
constexpr std::size_t NodesOffset = (sizeof(TTreeNodeBlock) + alignof(TTreeNode) - 1) / alignof(TTreeNode) *
                                    alignof(TTreeNode);
} // namespace

void TTreeNodeBlockDeleter::operator()(TTreeNodeBlock* aBlock) const
{
    TTreeNodeBlock::Destroy(aBlock);
}

TTreeNodeBlockPtr TTreeNodeBlock::Create(TShellTreeView& aTree, TTreeNode* aParent, std::uint32_t aCapacity)
{
    void* memory = ::operator new(NodesOffset + aCapacity * sizeof(TTreeNode));
    return TTreeNodeBlockPtr(new (memory) TTreeNodeBlock(aTree, aParent, aCapacity));
}

TTreeNodeBlock::~TTreeNodeBlock() = default;

TTreeNodeBlockPtr TTreeNodeBlock::Shrunk(TTreeNodeBlockPtr aBlock)
{
    TTreeNodeBlockPtr shrunk = Create(aBlock->FTree, aBlock->FParent, aBlock->FCount);
    shrunk->Prefix = std::move(aBlock->Prefix);
    shrunk->ShellFolder = std::move(aBlock->ShellFolder);
    if ((shrunk->Watch = std::move(aBlock->Watch)))
        shrunk->Watch->SetBlock(*shrunk);
    for (std::uint32_t i = 0; i < aBlock->FCount; ++i) {
        const TTreeNode& node = aBlock->Node(i);
        shrunk->Add(node.FText, node.FIsFolder, node.FMayHaveChildren);
    }
    return shrunk;
}

void TTreeNodeBlock::Destroy(TTreeNodeBlock* aBlock) noexcept
{
    if (!aBlock)
        return;
    // The table first: it holds the blocks below, which point at these nodes as their parents.
    aBlock->FExtras.reset();
    TTreeNode* nodes = aBlock->Nodes();
    for (std::uint32_t i = 0; i < aBlock->FCount; ++i)
        nodes[i].~TTreeNode();
    aBlock->~TTreeNodeBlock();
    ::operator delete(static_cast<void*>(aBlock));
}

TTreeNode* TTreeNodeBlock::Nodes()
{
    return std::launder(reinterpret_cast<TTreeNode*>(reinterpret_cast<char*>(this) + NodesOffset));
}

TTreeNodeBlock& TTreeNodeBlock::Of(const TTreeNode& aNode)
{
    const char* first = reinterpret_cast<const char*>(&aNode - aNode.FIndex);
    return *std::launder(reinterpret_cast<TTreeNodeBlock*>(const_cast<char*>(first) - NodesOffset));
}

TTreeNode& TTreeNodeBlock::Add(std::string_view aText, bool aIsFolder, bool aMayHaveChildren)
{
    // A node past the room the block was made with would be written over whatever follows it.
    if (FCount >= FCapacity)
        throw std::length_error("The tree's node block is full");
    TTreeNode* node = new (Nodes() + FCount) TTreeNode(aText, FCount, aIsFolder, aMayHaveChildren);
    ++FCount;
    return *node;
}

TTreeNodeBlockPtr TTreeNodeBlock::Rebuilt(const std::vector<bool>& aRemoved, const std::vector<TAddition>& aAdded,
                                          std::vector<std::uint32_t>& aNewIndex)
{
    const auto removed = static_cast<std::uint32_t>(std::count(aRemoved.begin(), aRemoved.end(), true));
    TTreeNodeBlockPtr block = Create(FTree, FParent, FCount - removed + static_cast<std::uint32_t>(aAdded.size()));
    // The prefix stays here as well: the nodes left out still name their paths until they go.
    block->Prefix = Prefix;
    block->ShellFolder = ShellFolder;
    if ((block->Watch = std::move(Watch)))
        block->Watch->SetBlock(*block);
    aNewIndex.assign(FCount, NoIndex);
    std::size_t next = 0;
    for (std::uint32_t i = 0; i <= FCount; ++i) {
        for (; next < aAdded.size() && aAdded[next].Before == i; ++next)
            block->Add(aAdded[next].Text, aAdded[next].IsFolder, aAdded[next].MayHaveChildren);
        if (i == FCount)
            break;
        if (aRemoved[i])
            continue;
        TTreeNode& from = Node(i);
        TTreeNode& to = block->Add({}, from.FIsFolder, from.FMayHaveChildren);
        to.FText = std::move(from.FText);
        to.FExpanded = from.FExpanded;
        to.FFilled = from.FFilled;
        to.FSelected = from.FSelected;
        to.FHasFolder = from.FHasFolder;
        aNewIndex[i] = to.FIndex;
    }
    // Only the nodes with children or items of their own have a place in the table.
    if (FExtras)
        for (auto it = FExtras->begin(); it != FExtras->end();) {
            const std::uint32_t to = aNewIndex[it->first];
            if (to == NoIndex) {
                ++it;
                continue;
            }
            TExtra& extra = block->Extra(to);
            extra = std::move(it->second);
            if (extra.Children)
                extra.Children->FParent = &block->Node(to);
            it = FExtras->erase(it);
        }
    return block;
}

TTreeNodeBlock::TExtra& TTreeNodeBlock::Extra(std::uint32_t aIndex)
{
    if (!FExtras)
        FExtras = std::make_unique<std::unordered_map<std::uint32_t, TExtra>>();
    return (*FExtras)[aIndex];
}

TTreeNodeBlock* TTreeNodeBlock::ChildrenOf(std::uint32_t aIndex) const
{
    if (!FExtras)
        return nullptr;
    const auto it = FExtras->find(aIndex);
    return it == FExtras->end() ? nullptr : it->second.Children.get();
}

void TTreeNodeBlock::SetChildrenOf(std::uint32_t aIndex, TTreeNodeBlockPtr aChildren)
{
    if (!aChildren && !ChildrenOf(aIndex))
        return;
    // Taken out before it goes, so that nothing reaches the old children while they go.
    TTreeNodeBlockPtr old = std::move(Extra(aIndex).Children);
    Extra(aIndex).Children = std::move(aChildren);
    old.reset();
}

const std::shared_ptr<TShellFolder>& TTreeNodeBlock::FolderOf(std::uint32_t aIndex)
{
    TTreeNode& node = Node(aIndex);
    TExtra& extra = Extra(aIndex);
    if (!node.FHasFolder) {
        // A child named under its folder: its ID is its name below the folder's.
        const TShellFolder* folder = FParent ? FParent->Data() : nullptr;
        host::TShellItem item{host::TItemIDList({node.FText}), node.FText, Prefix + node.FText, node.FIsFolder,
                              node.FMayHaveChildren ? host::THasChildren::Maybe : host::THasChildren::No};
        host::TItemIDList absolute = folder ? folder->AbsoluteID().Append(item.ID) : item.ID;
        extra.Folder = std::make_shared<TShellFolder>(item, std::move(absolute), ShellFolder);
        node.FHasFolder = true;
    }
    return extra.Folder;
}

void TTreeNodeBlock::SetFolderOf(std::uint32_t aIndex, std::shared_ptr<TShellFolder> aFolder)
{
    Extra(aIndex).Folder = std::move(aFolder);
    Node(aIndex).FHasFolder = true;
}

} // namespace shellctrls

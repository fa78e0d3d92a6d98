#pragma once
// The children of one folder node, side by side in one allocation behind a small header: the
// tree, the parent node, the prefix of the children's paths, the COM folder that holds them and,
// while the tree refreshes itself, the watch on that folder.
// What only a few children have (a block of their own children, a shell item made for them) sits
// in a small table of the block, so a node stays a text and a few flags. Internal to the tree.
#include "host/ComPtr.h"
#include "host/IShellFolder.h"
#include "shellctrls/TTreeNode.h"
#include "shellctrls/TTreeNodes.h"
#include "shellctrls/TWatchedFolder.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace shellctrls {

class TTreeNodeBlock {
public:
    // A block with room for aCapacity nodes under aParent (none: the root's own block).
    static TTreeNodeBlockPtr Create(TShellTreeView& aTree, TTreeNode* aParent, std::uint32_t aCapacity);
    static void Destroy(TTreeNodeBlock* aBlock) noexcept;
    // The same nodes in a block with room for them alone; only for a block just filled, whose
    // nodes have nothing in the table yet.
    static TTreeNodeBlockPtr Shrunk(TTreeNodeBlockPtr aBlock);

    TShellTreeView& Tree() const { return FTree; }
    TTreeNode* Parent() const { return FParent; }
    std::uint32_t Count() const { return FCount; }
    TTreeNode& Node(std::uint32_t aIndex) { return Nodes()[aIndex]; }
    // The block of a node, from the node's place in it.
    static TTreeNodeBlock& Of(const TTreeNode& aNode);

    // Constructs the next node, named aText.
    TTreeNode& Add(std::string_view aText, bool aIsFolder, bool aMayHaveChildren);

    // A node to put in when a block is rebuilt: before the node at Before of the old block (its
    // Count() for the end).
    struct TAddition {
        std::uint32_t Before;
        std::string_view Text;
        bool IsFolder;
        bool MayHaveChildren;
    };
    static constexpr std::uint32_t NoIndex = 0xFFFFFFFFu;
    // A block of this block's nodes without those aRemoved marks and with aAdded (in the order of
    // their Before) put in, for the same parent. The nodes that stay are moved over with their
    // state, their children and their items; the prefix, the COM folder and the watch go along.
    // aNewIndex receives each node's index in the new block (NoIndex for one left out). What
    // stays here are the nodes left out, with everything under them, and husks of the others.
    TTreeNodeBlockPtr Rebuilt(const std::vector<bool>& aRemoved, const std::vector<TAddition>& aAdded,
                              std::vector<std::uint32_t>& aNewIndex);

    // A child's path is Prefix followed by its text, unless it holds a shell item of its own.
    std::string Prefix;
    // The COM folder of the parent, shared by every child's shell item.
    host::ComPtr<host::IShellFolder> ShellFolder;
    // The watch on the parent's folder, while the tree refreshes itself; it goes with the block.
    std::unique_ptr<TWatchedFolder> Watch;
    // Why the parent's folder could not be read (the block is then empty); empty when it was.
    std::string Notice;

    TTreeNodeBlock* ChildrenOf(std::uint32_t aIndex) const;
    void SetChildrenOf(std::uint32_t aIndex, TTreeNodeBlockPtr aChildren);
    // The shell item of a node, made from the block's prefix and folder the first time.
    const std::shared_ptr<TShellFolder>& FolderOf(std::uint32_t aIndex);
    void SetFolderOf(std::uint32_t aIndex, std::shared_ptr<TShellFolder> aFolder);

private:
    struct TExtra {
        TTreeNodeBlockPtr Children;
        std::shared_ptr<TShellFolder> Folder;
    };

    TTreeNodeBlock(TShellTreeView& aTree, TTreeNode* aParent, std::uint32_t aCapacity)
        : FTree(aTree), FParent(aParent), FCapacity(aCapacity)
    {
    }
    ~TTreeNodeBlock();
    TTreeNode* Nodes();
    TExtra& Extra(std::uint32_t aIndex);

    TShellTreeView& FTree;
    TTreeNode* FParent;
    std::uint32_t FCapacity;
    std::uint32_t FCount = 0;
    std::unique_ptr<std::unordered_map<std::uint32_t, TExtra>> FExtras;
};

} // namespace shellctrls

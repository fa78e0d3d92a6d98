#pragma once
// The children of one folder node, side by side in one allocation behind a small header, their
// texts back to back after them: the tree, the parent node, the prefix of the children's paths,
// the COM folder that holds them and, while the tree refreshes itself, the watch on that folder.
// What only some children have (a block of their own children, a shell item made for them, a
// text set later) sits in small tables of the block, sorted by the child's index, so a node stays
// where its text lies and a few flags. A block is made with a little room to spare, so that an
// entry that turns up later goes in without the block being made again. Internal to the tree.
#include "host/ComPtr.h"
#include "host/IShellFolder.h"
#include "shellctrls/TTreeNode.h"
#include "shellctrls/TTreeNodes.h"
#include "shellctrls/TWatchedFolder.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace shellctrls {

class TTreeNodeBlock {
public:
    // A block with room for aCapacity nodes and aTextBytes of their texts under aParent (none:
    // the root's own block).
    static TTreeNodeBlockPtr Create(TShellTreeView& aTree, TTreeNode* aParent, std::uint32_t aCapacity,
                                    std::size_t aTextBytes);
    // Whether a block holds what it takes to read a folder of that many entries, their texts
    // that long: a folder past that is read as far as its entries fit.
    static bool Fits(std::size_t aCount, std::size_t aTextBytes);
    // The same with room to spare for entries that turn up later.
    static TTreeNodeBlockPtr CreateWithRoom(TShellTreeView& aTree, TTreeNode* aParent, std::uint32_t aCount,
                                            std::size_t aTextBytes);
    static void Destroy(TTreeNodeBlock* aBlock) noexcept;
    // The same nodes in a block with room for them alone; only for a block just filled, whose
    // nodes have nothing in the tables yet.
    static TTreeNodeBlockPtr Shrunk(TTreeNodeBlockPtr aBlock);

    TShellTreeView& Tree() const { return FTree; }
    TTreeNode* Parent() const { return FParent; }
    std::uint32_t Count() const { return FCount; }
    TTreeNode& Node(std::uint32_t aIndex) { return Nodes()[aIndex]; }
    // The block of a node, from the node's place in it.
    static TTreeNodeBlock& Of(const TTreeNode& aNode)
    {
        const char* first = reinterpret_cast<const char*>(&aNode - aNode.FIndex);
        return *std::launder(reinterpret_cast<TTreeNodeBlock*>(const_cast<char*>(first) - NodesOffset()));
    }

    // Constructs the next node, named aText.
    TTreeNode& Add(std::string_view aText, bool aIsFolder, bool aMayHaveChildren);
    // Whether a node named aText goes in (Insert) without the block being made again.
    bool HasRoomFor(std::string_view aText) const;
    // Puts a node named aText in before the node at aIndex (Count() for the end), in place: the
    // nodes from there on move one place on with their state, children and items, so their
    // addresses and indices change. Only where HasRoomFor.
    TTreeNode& Insert(std::uint32_t aIndex, std::string_view aText, bool aIsFolder, bool aMayHaveChildren);

    std::string_view TextOf(const TTreeNode& aNode) const
    {
        return aNode.FTextAside ? AsideTextOf(aNode) : std::string_view(Texts() + aNode.FTextOffset, aNode.FTextLength);
    }
    void SetTextOf(TTreeNode& aNode, std::string_view aText);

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
    // The COM folder of the parent, shared by every child's shell item; bound when the first item
    // asks for it.
    host::ComPtr<host::IShellFolder> ShellFolder;
    // The watch on the parent's folder, while the tree refreshes itself; it goes with the block.
    std::unique_ptr<TWatchedFolder> Watch;
    // Why the parent's folder could not be read (the block is then empty); empty when it was.
    const std::string& Notice() const;
    void SetNotice(std::string aNotice);

    TTreeNodeBlock* ChildrenOf(std::uint32_t aIndex) const;
    void SetChildrenOf(std::uint32_t aIndex, TTreeNodeBlockPtr aChildren);
    // The shell item of a node: its own (SetFolderOf), or one made from the block's prefix and the
    // parent's item, which the block holds only while the tree keeps it (TShellTreeView::KeepItem).
    std::shared_ptr<TShellFolder> FolderOf(std::uint32_t aIndex);
    void SetFolderOf(std::uint32_t aIndex, std::shared_ptr<TShellFolder> aFolder);
    // The item made for a node that the tree still keeps; none when there is none.
    std::shared_ptr<TShellFolder> HeldFolderOf(std::uint32_t aIndex) const;

private:
    struct TChild {
        std::uint32_t Index;
        TTreeNodeBlockPtr Block;
    };
    struct TItem {
        std::uint32_t Index;
        std::shared_ptr<TShellFolder> Own;
        std::weak_ptr<TShellFolder> Made;
        std::string Text; // a text set later, for a node with FTextAside
    };

    struct TItems {
        std::vector<TItem> Entries;
        // The size at which items the tree let go are taken out.
        std::size_t CompactAt = 64;
    };

    TTreeNodeBlock(TShellTreeView& aTree, TTreeNode* aParent, std::uint32_t aCapacity, std::uint32_t aTextCapacity)
        : FTree(aTree), FParent(aParent), FCapacity(aCapacity), FTextCapacity(aTextCapacity)
    {
    }
    ~TTreeNodeBlock();
    // The nodes start after the header, aligned as nodes are; their texts follow them.
    static constexpr std::size_t NodesOffset()
    {
        return (sizeof(TTreeNodeBlock) + alignof(TTreeNode) - 1) / alignof(TTreeNode) * alignof(TTreeNode);
    }
    TTreeNode* Nodes() { return std::launder(reinterpret_cast<TTreeNode*>(reinterpret_cast<char*>(this) + NodesOffset())); }
    const TTreeNode* Nodes() const
    {
        return std::launder(reinterpret_cast<const TTreeNode*>(reinterpret_cast<const char*>(this) + NodesOffset()));
    }
    char* Texts() { return reinterpret_cast<char*>(Nodes() + FCapacity); }
    const char* Texts() const { return reinterpret_cast<const char*>(Nodes() + FCapacity); }
    std::string_view AsideTextOf(const TTreeNode& aNode) const;
    // Stores a node's text: in the room for texts, or aside when it is too long for a node.
    void PlaceText(TTreeNode& aNode, std::string_view aText);
    const TItem* FindItem(std::uint32_t aIndex) const;
    TItem& Item(std::uint32_t aIndex);

    // A folder of many small folders has a block for each: the header stays small, what few
    // blocks have is made when needed.
    TShellTreeView& FTree;
    TTreeNode* FParent;
    std::uint32_t FCapacity;
    std::uint32_t FCount = 0;
    std::uint32_t FTextCapacity;
    std::uint32_t FTextSize = 0;
    std::vector<TChild> FChildren;
    std::unique_ptr<TItems> FItems;
    std::unique_ptr<std::string> FNotice;
};

} // namespace shellctrls

#pragma once
// A node of the shell tree: its text, its shell item (Data), its children in the order the shell
// lists them, and whether it is expanded or selected. A folder node is filled once, the first time
// it is expanded or refreshed; until then it shows that it may hold items.
//
// A folder may hold a million nodes, so a node is small: where its text lies, its place among its
// siblings and a few flags, twelve bytes. The children of one folder lie side by side in one block
// with their texts, which knows their parent and the folder's path (TTreeNodeBlock); an item's
// path and ID lists are made only when Data() is asked for, and the tree lets them go again.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace shellctrls {

class TShellFolder;
class TShellTreeView;
class TTreeNodeBlock;

class TTreeNode {
public:
    std::string Text() const { return std::string(TextView()); }
    // The text where it lies, valid while the node stays in its place (for reading many).
    std::string_view TextView() const;
    // Whether the node's item is a folder, told without making the item.
    bool IsFolder() const { return FIsFolder; }
    void SetText(const std::string& aText);
    // The node's shell item, made when asked for. The tree keeps it at least while a thousand
    // more items are asked of it (an array of the selection or a menu keeps those it holds), then
    // lets it go and makes it again when asked: ask again rather than keeping the pointer.
    TShellFolder* Data() const;
    TShellTreeView* TreeView() const;

    TTreeNode* Parent() const;
    int Count() const;
    TTreeNode* Item(int aIndex) const; // none out of range
    TTreeNode* GetFirstChild() const { return Item(0); }
    TTreeNode* GetNextSibling() const;
    TTreeNode* GetPrevSibling() const;
    int Index() const { return static_cast<int>(FIndex); } // among its siblings
    int AbsoluteIndex() const;                             // in the tree's depth-first order (Items)
    int Level() const;                                     // 0 for the root node

    // Children held, or a folder not read yet that may hold some: the node shows an expand button.
    bool HasChildren() const;
    // Why the node's folder could not be read when it was filled ("Permission denied"), empty
    // when it was read. A view shows it as one disabled row under the node, which is no item.
    const std::string& Notice() const;
    bool Expanded() const { return FExpanded; }
    void SetExpanded(bool aValue);
    // Expanding fills the node first if it was never filled; a node found to hold nothing stays
    // collapsed. With aRecurse the whole branch is filled and expanded.
    void Expand(bool aRecurse);
    void Collapse(bool aRecurse);
    bool Selected() const { return FSelected; }
    // Whether the node sits inside aAncestor's branch (not counting aAncestor itself).
    bool HasAsParent(const TTreeNode* aAncestor) const;

    // Takes every child out; the next expansion reads the folder again. The selection leaves the
    // deleted nodes.
    void DeleteChildren();

private:
    friend class TShellTreeView;
    friend class TTreeNodes;
    friend class TTreeNodeBlock;

    TTreeNode(std::uint32_t aIndex, std::uint32_t aTextOffset, std::uint16_t aTextLength, bool aIsFolder,
              bool aMayHaveChildren)
        : FIndex(aIndex), FTextOffset(aTextOffset), FTextLength(aTextLength), FIsFolder(aIsFolder),
          FMayHaveChildren(aMayHaveChildren)
    {
    }
    ~TTreeNode() = default;
    // Copied only by its block, which moves nodes as bytes.
    TTreeNode(const TTreeNode&) = default;
    TTreeNode& operator=(const TTreeNode&) = default;

    TTreeNodeBlock& Block() const;
    // The block of the node's children; none when it holds none or was never filled.
    TTreeNodeBlock* Children() const;
    // Data(), shared with the arrays and menus that hold it past the node.
    std::shared_ptr<TShellFolder> SharedData() const;

    std::uint32_t FIndex;
    // The text: FTextLength bytes at FTextOffset of the block's texts, or the block's text aside
    // for this node (a text set later, longer than the room it had).
    std::uint32_t FTextOffset;
    std::uint16_t FTextLength;
    bool FExpanded : 1 = false;
    bool FFilled : 1 = false;
    bool FSelected : 1 = false;
    bool FIsFolder : 1;
    bool FMayHaveChildren : 1;
    bool FTextAside : 1 = false;
    // Whether the block holds a shell item of the node's own, which its text and folder would not
    // make again: items the namespace described in full (places), and a node whose text was set.
    bool FHasFolder : 1 = false;
};

} // namespace shellctrls

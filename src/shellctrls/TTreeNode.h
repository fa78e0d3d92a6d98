#pragma once
// A node of the shell tree: its text, its shell item (Data), its children in the order the shell
// lists them, and whether it is expanded or selected. A folder node is filled once, the first time
// it is expanded or refreshed; until then it shows that it may hold items.
//
// A folder may hold a million nodes, so a node is small: its text, its place among its siblings
// and a few flags. The children of one folder lie side by side in one block that knows their
// parent and the folder's path (TTreeNodeBlock); an item's path and ID lists are made only when
// Data() is first asked for.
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
    TTreeNode(const TTreeNode&) = delete;
    TTreeNode& operator=(const TTreeNode&) = delete;

    const std::string& Text() const { return FText; }
    // Whether the node's item is a folder, told without making the item.
    bool IsFolder() const { return FIsFolder; }
    void SetText(const std::string& aText);
    // The node's shell item, made when first asked for; the pointer stays valid while the node
    // lives.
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

    TTreeNode(std::string_view aText, std::uint32_t aIndex, bool aIsFolder, bool aMayHaveChildren)
        : FText(aText), FIndex(aIndex), FIsFolder(aIsFolder), FMayHaveChildren(aMayHaveChildren)
    {
    }
    ~TTreeNode() = default;

    TTreeNodeBlock& Block() const;
    // The block of the node's children; none when it holds none or was never filled.
    TTreeNodeBlock* Children() const;
    // Data(), shared with the arrays and menus that hold it past the node.
    const std::shared_ptr<TShellFolder>& SharedData() const;

    std::string FText;
    std::uint32_t FIndex;
    bool FExpanded : 1 = false;
    bool FFilled : 1 = false;
    bool FSelected : 1 = false;
    bool FIsFolder : 1;
    bool FMayHaveChildren : 1;
    // Whether the block holds the node's shell item: always for items the namespace described in
    // full (places), else once Data() was asked for.
    mutable bool FHasFolder : 1 = false;
};

} // namespace shellctrls

#pragma once
// A node of the shell tree: its text, its shell item (Data), its children in the order the shell
// lists them, and whether it is expanded or selected. A folder node is filled once, the first time
// it is expanded or refreshed; until then it shows that it may hold items.
#include <memory>
#include <string>
#include <vector>

namespace shellctrls {

class TShellFolder;
class TShellTreeView;

class TTreeNode {
public:
    ~TTreeNode();
    TTreeNode(const TTreeNode&) = delete;
    TTreeNode& operator=(const TTreeNode&) = delete;

    const std::string& Text() const { return FText; }
    void SetText(const std::string& aText);
    TShellFolder* Data() const { return FFolder.get(); }
    TShellTreeView* TreeView() const { return &FTree; }

    TTreeNode* Parent() const { return FParent; }
    int Count() const { return static_cast<int>(FChildren.size()); }
    TTreeNode* Item(int aIndex) const; // none out of range
    TTreeNode* GetFirstChild() const { return Item(0); }
    TTreeNode* GetNextSibling() const;
    TTreeNode* GetPrevSibling() const;
    int Index() const { return FIndex; }   // among its siblings
    int AbsoluteIndex() const;             // in the tree's depth-first order (Items)
    int Level() const;                     // 0 for the root node

    // Children held, or a folder not read yet that may hold some: the node shows an expand button.
    bool HasChildren() const;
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
    TTreeNode(TShellTreeView& aTree, TTreeNode* aParent, std::shared_ptr<TShellFolder> aFolder);

    TShellTreeView& FTree;
    TTreeNode* FParent;
    std::shared_ptr<TShellFolder> FFolder;
    std::string FText;
    std::vector<std::unique_ptr<TTreeNode>> FChildren;
    int FIndex = 0;
    int FAbsoluteIndex = 0; // kept by TTreeNodes
    bool FExpanded = false;
    bool FFilled = false;
    bool FSelected = false;
};

} // namespace shellctrls

#pragma once
// The nodes of the shell tree (its Items): the root node and, through it, every node held,
// collapsed branches included, indexed in depth-first order from the root. The index is rebuilt
// once after each change of the tree's shape, so walking it by index stays linear.
#include <memory>
#include <string_view>
#include <vector>

namespace shellctrls {

class TTreeNode;
class TTreeNodeBlock;

// Frees a block of nodes with everything under it.
struct TTreeNodeBlockDeleter {
    void operator()(TTreeNodeBlock* aBlock) const;
};
using TTreeNodeBlockPtr = std::unique_ptr<TTreeNodeBlock, TTreeNodeBlockDeleter>;

class TTreeNodes {
public:
    TTreeNodes();
    ~TTreeNodes();
    TTreeNodes(const TTreeNodes&) = delete;
    TTreeNodes& operator=(const TTreeNodes&) = delete;

    int Count() const { return static_cast<int>(Flat().size()); }
    TTreeNode* Item(int aIndex) const; // none out of range
    TTreeNode* operator[](int aIndex) const { return Item(aIndex); }
    TTreeNode* GetFirstNode() const { return FFirst; }
    // The first node, in the order of Item, whose text begins with aPrefix without regard to
    // case; none when no text does. One look at each text, where it lies.
    TTreeNode* FindTextStarting(std::string_view aPrefix) const;

private:
    friend class TShellTreeView;
    friend class TTreeNode;
    // aRoot: a block of the one root node, or none.
    void SetRoot(TTreeNodeBlockPtr aRoot);
    void Changed() { FStale = true; }
    const std::vector<TTreeNode*>& Flat() const;
    // A node's place in Flat(), found by its siblings' indices from the root down.
    int IndexOf(const TTreeNode& aNode) const;

    TTreeNodeBlockPtr FRoot;
    TTreeNode* FFirst = nullptr;
    mutable std::vector<TTreeNode*> FFlat;
    mutable bool FStale = false;
};

} // namespace shellctrls

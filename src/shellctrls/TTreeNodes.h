#pragma once
// The nodes of the shell tree (its Items): the root node and, through it, every node held,
// collapsed branches included, indexed in depth-first order from the root. The index is rebuilt
// once after each change of the tree's shape, so walking it by index stays linear.
#include <memory>
#include <vector>

namespace shellctrls {

class TTreeNode;

class TTreeNodes {
public:
    TTreeNodes();
    ~TTreeNodes();
    TTreeNodes(const TTreeNodes&) = delete;
    TTreeNodes& operator=(const TTreeNodes&) = delete;

    int Count() const { return static_cast<int>(Flat().size()); }
    TTreeNode* Item(int aIndex) const; // none out of range
    TTreeNode* operator[](int aIndex) const { return Item(aIndex); }
    TTreeNode* GetFirstNode() const { return FRoot.get(); }

private:
    friend class TShellTreeView;
    friend class TTreeNode;
    void SetRoot(std::unique_ptr<TTreeNode> aRoot);
    void Changed() { FStale = true; }
    const std::vector<TTreeNode*>& Flat() const;

    std::unique_ptr<TTreeNode> FRoot;
    mutable std::vector<TTreeNode*> FFlat;
    mutable bool FStale = false;
};

} // namespace shellctrls

#pragma once
// The tree widget of a shell tree view: a QTreeView over the tree's model with uniform row
// heights, whose input goes to the component: clicks select through the component (with the
// Shift and Ctrl rules it keeps; a press on a selected node clicks on the release, so that a drag
// from it carries the whole selection), mouse presses, moves and releases in client coordinates,
// double clicks, keys with virtual-key codes, and the shell's context menu (from the keyboard,
// the Menu key or Shift+F10, the selected node's). Branches the user opens or closes are opened
// or closed in the component, which reads a folder when first opened. Rows too long for the view
// are elided in the middle. Every call into the component is an event delivered through
// Application: an error a handler raises is shown and the widget carries on.
#include "vcl/Types.h"

#include <QPersistentModelIndex>
#include <QTreeView>

#include <vector>

namespace shellctrls {
class TShellTreeView;
class TTreeNode;
} // namespace shellctrls

namespace workbench {

class BranchStyle;
class ShellTreeModel;

class ShellTreeWidget : public QTreeView {
    Q_OBJECT

public:
    ShellTreeWidget(shellctrls::TShellTreeView& tree, QWidget* parent);

    ShellTreeModel* shellModel() const { return m_model; }
    // Puts the tree's expanded branches and selection on the view; the view's own signals are
    // not turned back into the component meanwhile.
    void syncExpanded();
    // Selects in the view what the tree has selected, scrolling the current node into view
    // unless told not to.
    void syncSelection(bool scrollToCurrent = true);
    void resetModel();
    // The tree's ShowRoot, ShowLines and ShowButtons.
    void setBranches(bool showRoot, bool showLines, bool showButtons);

    // Called when the widget is asked where the drag it starts comes from.
    static ShellTreeWidget* lastPressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void expandedByUser(const QModelIndex& index, bool expanded);
    // Opens in the tree the branches the view opened to show its current node (outermost last).
    void openInTree(std::vector<const shellctrls::TTreeNode*> branches);
    bool onBranchIndicator(const QModelIndex& index, const QPoint& point) const;
    // The shell's context menu of a row, at a point of the screen; from the keyboard, the
    // selected node's.
    void popupMenu(const QModelIndex& index, const QPoint& globalPos);
    void popupSelectedMenu();

    shellctrls::TShellTreeView& m_tree;
    ShellTreeModel* m_model;
    BranchStyle* m_branchStyle;
    bool m_syncing = false;
    // A left press on a selected node whose click waits for the release: none once a drag
    // took the press.
    QPersistentModelIndex m_pendingClick;
    vcl::TShiftState m_pendingShift;
    // The root node the model showed at its last reset (compared only, never followed).
    const shellctrls::TTreeNode* m_shownRoot = nullptr;
};

} // namespace workbench

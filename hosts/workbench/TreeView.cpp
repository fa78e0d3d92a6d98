#include "TreeView.h"

#include "ShellTreeWidget.h"
#include "shellctrls/TShellTreeView.h"

namespace workbench {

TreeView::TreeView(Renderer& renderer, shellctrls::TShellTreeView& tree, QWidget* parent)
    : ComponentView(renderer, tree), m_tree(tree)
{
    auto* widget = new ShellTreeWidget(tree, parent);
    widget->setObjectName(QString::fromStdString(tree.Name()));
    setWidget(widget);
    applySettings();
    applyControlState();
    widget->resetModel();
}

ShellTreeWidget* TreeView::treeWidget() const
{
    return static_cast<ShellTreeWidget*>(widget());
}

void TreeView::applySettings()
{
    ShellTreeWidget* w = treeWidget();
    w->setBranches(m_tree.ShowRoot(), m_tree.ShowLines(), m_tree.ShowButtons());
    w->setIndentation(std::max(m_tree.Indent(), 8));
}

void TreeView::changed(std::string_view property)
{
    ComponentView::changed(property);
    if (property == "Items")
        treeWidget()->resetModel();
    else if (property == "Expanded")
        treeWidget()->syncExpanded();
    else if (property == "Selected")
        treeWidget()->syncSelection();
    else if (property == "ShowRoot" || property == "ShowLines" || property == "ShowButtons" || property == "Indent")
        applySettings();
    else if (property == "UseShellImages" || property == "ItemStatus")
        treeWidget()->viewport()->update();
}

} // namespace workbench

#pragma once
// The view of a shell tree view: a ShellTreeWidget kept in step with the component's shape,
// expanded branches, selection and settings.
#include "ComponentView.h"

namespace shellctrls {
class TShellTreeView;
}

namespace workbench {

class ShellTreeWidget;

class TreeView : public ComponentView {
public:
    TreeView(Renderer& renderer, shellctrls::TShellTreeView& tree, QWidget* parent);

    void changed(std::string_view property) override;
    ShellTreeWidget* treeWidget() const;

private:
    void applySettings();

    shellctrls::TShellTreeView& m_tree;
};

} // namespace workbench

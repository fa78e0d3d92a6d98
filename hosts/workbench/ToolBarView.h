#pragma once
// The view of a tool bar: a QToolBar whose items are the views of the bar's controls in order
// (tool buttons, separators, edits). A control shows and hides through the bar's action for it.
#include "ComponentView.h"

class QToolBar;

namespace vcl {
class TToolBar;
}

namespace workbench {

class ToolBarView : public ComponentView {
public:
    ToolBarView(Renderer& renderer, vcl::TToolBar& toolBar, QWidget* parent);

    void changed(std::string_view property) override;
    void childInserted(vcl::TComponent* child) override;
    void childRemoved(vcl::TComponent* child) override;
    void imagesChanged() override;
    // As high as its buttons need.
    QSize preferredSize() const override;

    QToolBar* toolBar() const;

protected:
    void childViewRemoved(ComponentView* child) override;

private:
    vcl::TToolBar& m_toolBar;
};

} // namespace workbench

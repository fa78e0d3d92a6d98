#pragma once
// The view of a windowed control that holds other controls (a panel, and the base of the form's
// view): a widget whose child controls are laid out as the model aligns them.
#include "AlignLayout.h"
#include "ComponentView.h"

namespace vcl {
class TWinControl;
}

namespace workbench {

class ContainerView : public ComponentView {
public:
    // The widget is made here unless a derived view brings its own.
    ContainerView(Renderer& renderer, vcl::TWinControl& control, QWidget* parent, QWidget* widget = nullptr);

    void changed(std::string_view property) override;
    void childInserted(vcl::TComponent* child) override;
    void childRemoved(vcl::TComponent* child) override;

    AlignLayout* alignLayout() const { return m_layout; }

protected:
    void childViewRemoved(ComponentView* child) override;
    // Makes the views of the controls the model holds now.
    void createChildViews();

private:
    vcl::TWinControl& m_control;
    AlignLayout* m_layout;
};

} // namespace workbench

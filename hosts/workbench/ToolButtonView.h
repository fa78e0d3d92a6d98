#pragma once
// The view of a tool button: a button showing the component's (or its action's) image from the
// bar's image list, caption, hint, enabled, down and visible state; a click clicks the component
// and the drop-down arrow pops up its menu. Its tool tip is the hint, or the action's caption when
// neither the button nor its action has a hint, or for a drop-down button of no action the caption
// of its menu's default item; a button showing only its image has it even without ShowHint.
// Separators are a thin line of the button's width.
#include "ComponentView.h"

namespace vcl {
class TToolButton;
}

namespace workbench {

class ToolButtonView : public ComponentView {
public:
    ToolButtonView(Renderer& renderer, vcl::TToolButton& button, QWidget* parent);

    void changed(std::string_view property) override;
    void imagesChanged() override;
    QSize preferredSize() const override;

private:
    bool separator() const;
    QString toolTip() const;
    void apply();

    vcl::TToolButton& m_button;
};

} // namespace workbench

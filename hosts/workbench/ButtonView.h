#pragma once
// The view of a push button: its caption, the default button's look, and clicks.
#include "ComponentView.h"

namespace vcl {
class TButton;
}

namespace workbench {

class ButtonView : public ComponentView {
public:
    ButtonView(Renderer& renderer, vcl::TButton& button, QWidget* parent);
    void changed(std::string_view property) override;

private:
    vcl::TButton& m_button;
};

} // namespace workbench

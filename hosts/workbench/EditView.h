#pragma once
// The view of an edit box: what the user types sets the component's text (raising OnChange),
// text set in code shows in the box, and key presses reach OnKeyDown with virtual-key codes; a
// key the handler clears goes no further.
#include "ComponentView.h"

#include <QObject>

namespace vcl {
class TEdit;
}

namespace workbench {

class EditView : public QObject, public ComponentView {
    Q_OBJECT

public:
    EditView(Renderer& renderer, vcl::TEdit& edit, QWidget* parent);

    void changed(std::string_view property) override;
    QSize preferredSize() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    vcl::TEdit& m_edit;
};

} // namespace workbench

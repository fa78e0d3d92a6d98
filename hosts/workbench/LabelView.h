#pragma once
// The view of a label: its caption in the label's font and colour (its own, or its parent's while
// it follows the parent's); its cursor; a left click raises OnClick.
#include "ComponentView.h"

#include <QObject>

namespace vcl {
class TLabel;
}

namespace workbench {

class LabelView : public QObject, public ComponentView {
    Q_OBJECT

public:
    LabelView(Renderer& renderer, vcl::TLabel& label, QWidget* parent);
    void changed(std::string_view property) override;
    QSize preferredSize() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyFont();

    vcl::TLabel& m_label;
    QFont m_styleFont;
};

} // namespace workbench

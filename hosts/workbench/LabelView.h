#pragma once
// The view of a label: its caption; a click raises OnClick.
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
    vcl::TLabel& m_label;
};

} // namespace workbench

#pragma once
// A tool button that tells a click on its drop-down arrow apart from a click on the button, so
// that the arrow can pop up the component's own menu.
#include <QToolButton>

namespace workbench {

class ToolButtonWidget : public QToolButton {
    Q_OBJECT

public:
    explicit ToolButtonWidget(QWidget* parent);
    // Shows the arrow of a drop-down button.
    void setDropDown(bool dropDown);
    bool dropDown() const { return m_dropDown; }

signals:
    void arrowClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool m_dropDown = false;
    QMenu* m_arrowMenu = nullptr;
};

} // namespace workbench

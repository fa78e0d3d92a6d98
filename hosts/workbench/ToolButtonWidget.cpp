#include "ToolButtonWidget.h"
#include "QtCompat.h"

#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionToolButton>

namespace workbench {

ToolButtonWidget::ToolButtonWidget(QWidget* parent) : QToolButton(parent)
{
    setAutoRaise(true);
}

void ToolButtonWidget::setDropDown(bool dropDown)
{
    if (dropDown == m_dropDown)
        return;
    m_dropDown = dropDown;
    if (dropDown) {
        // A menu of its own only makes the style draw the arrow; the arrow's clicks never open it.
        if (!m_arrowMenu)
            m_arrowMenu = new QMenu(this);
        setMenu(m_arrowMenu);
        setPopupMode(QToolButton::MenuButtonPopup);
    } else {
        setMenu(nullptr);
        setPopupMode(QToolButton::DelayedPopup);
    }
}

void ToolButtonWidget::mousePressEvent(QMouseEvent* event)
{
    if (m_dropDown && event->button() == Qt::LeftButton) {
        QStyleOptionToolButton option;
        initStyleOption(&option);
        const QRect arrow = style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, this);
        if (arrow.contains(mousePoint(event))) {
            event->accept();
            emit arrowClicked();
            return;
        }
    }
    QToolButton::mousePressEvent(event);
}

} // namespace workbench

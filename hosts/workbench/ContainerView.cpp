#include "ContainerView.h"

#include "Renderer.h"
#include "vcl/TWinControl.h"

namespace workbench {

ContainerView::ContainerView(Renderer& renderer, vcl::TWinControl& control, QWidget* parent, QWidget* widget)
    : ComponentView(renderer, control), m_control(control)
{
    if (!widget)
        widget = new QWidget(parent);
    widget->setObjectName(QString::fromStdString(control.Name()));
    setWidget(widget);
    m_layout = new AlignLayout(widget);
}

void ContainerView::childViewRemoved(ComponentView* child)
{
    m_layout->removeView(child);
}

void ContainerView::createChildViews()
{
    for (int i = 0; i < m_control.ControlCount(); ++i)
        childInserted(m_control.Controls(i));
}

void ContainerView::changed(std::string_view property)
{
    ComponentView::changed(property);
    if (property == "Bounds" || property == "Align")
        m_layout->invalidate();
}

void ContainerView::childInserted(vcl::TComponent* child)
{
    auto* c = dynamic_cast<vcl::TControl*>(child);
    if (!c || renderer().view(c))
        return;
    if (ComponentView* v = renderer().createView(*c, widget(), this)) {
        m_layout->addView(v);
        if (v->widget())
            v->widget()->setVisible(c->Visible());
    }
}

void ContainerView::childRemoved(vcl::TComponent* child)
{
    renderer().removeView(child);
}

} // namespace workbench

#include "ToolBarView.h"

#include "Renderer.h"
#include "vcl/TToolBar.h"
#include "vcl/TToolButton.h"

#include <QAction>
#include <QLayout>
#include <QToolBar>

namespace workbench {

ToolBarView::ToolBarView(Renderer& renderer, vcl::TToolBar& toolBar, QWidget* parent)
    : ComponentView(renderer, toolBar), m_toolBar(toolBar)
{
    auto* bar = new QToolBar(parent);
    bar->setObjectName(QString::fromStdString(toolBar.Name()));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(16, 16));
    bar->setContentsMargins(0, 0, 0, 0);
    bar->layout()->setContentsMargins(0, 0, 0, 0);
    bar->layout()->setSpacing(1);
    setWidget(bar);
    for (int i = 0; i < toolBar.ControlCount(); ++i)
        childInserted(toolBar.Controls(i));
    applyControlState();
}

void ToolBarView::childViewRemoved(ComponentView* child)
{
    if (QAction* action = child->toolBarAction())
        toolBar()->removeAction(action);
}

QToolBar* ToolBarView::toolBar() const
{
    return static_cast<QToolBar*>(widget());
}

void ToolBarView::changed(std::string_view property)
{
    ComponentView::changed(property);
    if (property == "Images" || property == "ShowCaptions")
        imagesChanged();
}

void ToolBarView::childInserted(vcl::TComponent* child)
{
    auto* c = dynamic_cast<vcl::TControl*>(child);
    if (!c || renderer().view(c))
        return;
    ComponentView* v = renderer().createView(*c, toolBar(), this);
    if (!v || !v->widget())
        return;
    // Controls join at the end of the bar, as they join the bar's controls.
    // A control that is no button keeps the width it was designed with (the search edit).
    if (!dynamic_cast<vcl::TToolButton*>(c) && c->Width() > 0)
        v->widget()->setFixedWidth(c->Width());
    QAction* action = toolBar()->addWidget(v->widget());
    action->setObjectName(QString::fromStdString(c->Name()));
    v->setToolBarAction(action);
    action->setVisible(c->Visible());
}

void ToolBarView::childRemoved(vcl::TComponent* child)
{
    renderer().removeView(child);
}

void ToolBarView::imagesChanged()
{
    for (int i = 0; i < m_toolBar.ControlCount(); ++i)
        if (ComponentView* v = renderer().view(m_toolBar.Controls(i)))
            v->imagesChanged();
}

QSize ToolBarView::preferredSize() const
{
    return {m_toolBar.Width(), std::max(m_toolBar.ButtonHeight() + 4, toolBar()->sizeHint().height())};
}

} // namespace workbench

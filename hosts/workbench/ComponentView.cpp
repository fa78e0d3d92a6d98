#include "ComponentView.h"

#include "Appearance.h"
#include "vcl/TControl.h"

#include <QAction>
#include <QLayout>

namespace workbench {

ComponentView::~ComponentView()
{
    delete m_widget.data();
}

void ComponentView::attachChild(ComponentView* child)
{
    child->m_parentView = this;
    m_childViews.push_back(child);
}

void ComponentView::detachChild(ComponentView* child)
{
    std::erase(m_childViews, child);
    child->m_parentView = nullptr;
    childViewRemoved(child);
}

vcl::TControl* ComponentView::control() const
{
    return dynamic_cast<vcl::TControl*>(&m_component);
}

void ComponentView::changed(std::string_view property)
{
    if (property == "Visible" || property == "Enabled" || property == "Hint" || property == "ShowHint" ||
        property == "ParentShowHint" || property == "Cursor")
        applyControlState();
    if ((property == "Bounds" || property == "Align" || property == "Margins" || property == "AlignWithMargins") &&
        m_widget && m_widget->parentWidget() && m_widget->parentWidget()->layout())
        m_widget->parentWidget()->layout()->invalidate();
}

QSize ComponentView::preferredSize() const
{
    const vcl::TControl* c = control();
    return c ? QSize(c->Width(), c->Height()) : QSize();
}

void ComponentView::applyControlState()
{
    const vcl::TControl* c = control();
    if (!c || !m_widget)
        return;
    if (m_toolBarAction)
        m_toolBarAction->setVisible(c->Visible());
    else if (m_widget->parentWidget())
        m_widget->setVisible(c->Visible());
    m_widget->setEnabled(c->Enabled());
    m_widget->setToolTip(c->ShowHint() ? QString::fromStdString(c->Hint()) : QString());
    if (c->Cursor() == vcl::crDefault)
        m_widget->unsetCursor();
    else
        m_widget->setCursor(cursorShape(c->Cursor()));
}

} // namespace workbench

#include "Renderer.h"

#include "ButtonView.h"
#include "ContainerView.h"
#include "EditView.h"
#include "FormView.h"
#include "GridView.h"
#include "LabelView.h"
#include "ToolBarView.h"
#include "ToolButtonView.h"
#include "TreeView.h"
#include "shellctrls/TShellTreeView.h"
#include "vcl/TApplication.h"
#include "vcl/TButton.h"
#include "vcl/TCustomForm.h"
#include "vcl/TEdit.h"
#include "vcl/TImageList.h"
#include "vcl/TLabel.h"
#include "vcl/TPopupMenu.h"
#include "vcl/TStringGrid.h"
#include "vcl/TToolBar.h"
#include "vcl/TToolButton.h"

#include <QApplication>
#include <QCursor>
#include <QTimer>

namespace workbench {

namespace {
// The view of a control the workbench has no widget for: an empty, unobtrusive widget that
// keeps its place.
class PlainView : public ComponentView {
public:
    PlainView(Renderer& renderer, vcl::TControl& control, QWidget* parent) : ComponentView(renderer, control)
    {
        auto* widget = new QWidget(parent);
        widget->setObjectName(QString::fromStdString(control.Name()));
        setWidget(widget);
        applyControlState();
    }
};
} // namespace

Renderer::Renderer()
{
    connect(qApp, &QApplication::focusChanged, this, &Renderer::focusChanged);
}

Renderer::~Renderer()
{
    // Widgets go before the map that refers to them, parents with their children.
    while (!m_views.empty()) {
        const vcl::TComponent* top = m_views.begin()->first;
        for (ComponentView* v = m_views.begin()->second.get(); v->parentView(); v = v->parentView())
            top = &v->parentView()->component();
        removeView(top);
    }
}

ComponentView* Renderer::view(const vcl::TComponent* component) const
{
    const auto it = m_views.find(component);
    return it == m_views.end() ? nullptr : it->second.get();
}

FormView* Renderer::findFormView(const vcl::TCustomForm& form) const
{
    return dynamic_cast<FormView*>(view(&form));
}

FormView& Renderer::formView(vcl::TCustomForm& form)
{
    if (FormView* existing = findFormView(form))
        return *existing;
    auto created = std::make_unique<FormView>(*this, form);
    FormView& result = *created;
    m_views[&form] = std::move(created);
    return result;
}

ComponentView* Renderer::createView(vcl::TControl& control, QWidget* parent, ComponentView* parentView)
{
    if (ComponentView* existing = view(&control))
        return existing;
    std::unique_ptr<ComponentView> created;
    if (auto* bar = dynamic_cast<vcl::TToolBar*>(&control))
        created = std::make_unique<ToolBarView>(*this, *bar, parent);
    else if (auto* button = dynamic_cast<vcl::TToolButton*>(&control))
        created = std::make_unique<ToolButtonView>(*this, *button, parent);
    else if (auto* edit = dynamic_cast<vcl::TEdit*>(&control))
        created = std::make_unique<EditView>(*this, *edit, parent);
    else if (auto* label = dynamic_cast<vcl::TLabel*>(&control))
        created = std::make_unique<LabelView>(*this, *label, parent);
    else if (auto* push = dynamic_cast<vcl::TButton*>(&control))
        created = std::make_unique<ButtonView>(*this, *push, parent);
    else if (auto* grid = dynamic_cast<vcl::TStringGrid*>(&control))
        created = std::make_unique<GridView>(*this, *grid, parent);
    else if (auto* tree = dynamic_cast<shellctrls::TShellTreeView*>(&control))
        created = std::make_unique<TreeView>(*this, *tree, parent);
    else if (auto* container = dynamic_cast<vcl::TWinControl*>(&control); container && container->ControlCount() > 0)
        created = std::make_unique<ContainerView>(*this, *container, parent);
    else
        created = std::make_unique<PlainView>(*this, control, parent);
    ComponentView* result = created.get();
    m_views[&control] = std::move(created);
    if (parentView)
        parentView->attachChild(result);
    return result;
}

void Renderer::removeView(const vcl::TComponent* component)
{
    const auto it = m_views.find(component);
    if (it == m_views.end())
        return;
    std::unique_ptr<ComponentView> gone = std::move(it->second);
    m_views.erase(it);
    const std::vector<ComponentView*> children = gone->childViews();
    for (ComponentView* child : children)
        removeView(&child->component());
    if (ComponentView* parent = gone->parentView())
        parent->detachChild(gone.get());
}

void Renderer::Changed(vcl::TComponent* aComponent, std::string_view aProperty)
{
    if (m_menus.changed(aComponent, aProperty))
        return;
    if (dynamic_cast<vcl::TImageList*>(aComponent)) {
        for (const auto& entry : m_views)
            entry.second->imagesChanged();
        m_menus.changed(nullptr, aProperty);
        return;
    }
    if (ComponentView* v = view(aComponent))
        v->changed(aProperty);
}

void Renderer::ChildInserted(vcl::TComponent* aParent, vcl::TComponent* aChild)
{
    if (m_menus.childInserted(aParent, aChild))
        return;
    if (ComponentView* v = view(aParent))
        v->childInserted(aChild);
}

void Renderer::ChildRemoved(vcl::TComponent* aParent, vcl::TComponent* aChild)
{
    if (m_menus.childRemoved(aParent, aChild))
        return;
    if (ComponentView* v = view(aParent))
        v->childRemoved(aChild);
    else
        removeView(aChild);
}

void Renderer::Destroying(vcl::TComponent* aComponent)
{
    m_menus.destroying(aComponent);
    if (m_dropDownButton && aComponent == static_cast<vcl::TComponent*>(m_dropDownButton))
        m_dropDownButton = nullptr;
    if (auto* form = dynamic_cast<FormView*>(view(aComponent)))
        emit formDestroying(&form->form());
    removeView(aComponent);
}

void Renderer::setDropDownAnchor(vcl::TToolButton* button, QWidget* widget)
{
    m_dropDownButton = button;
    m_dropDownWidget = widget;
}

QPoint Renderer::popupPosition(vcl::TPopupMenu& menu, int x, int y)
{
    if (m_dropDownButton && m_dropDownWidget && m_dropDownButton->DropdownMenu() == &menu)
        return m_dropDownWidget->mapToGlobal(QPoint(0, m_dropDownWidget->height()));
    for (vcl::TComponent* owner = menu.Owner(); owner; owner = owner->Owner())
        if (auto* form = dynamic_cast<vcl::TCustomForm*>(owner))
            if (FormView* v = findFormView(*form); v && v->widget()->isVisible())
                return v->widget()->mapToGlobal(QPoint(x, y));
    return QCursor::pos();
}

FormView* Renderer::formViewContaining(QWidget* widget) const
{
    for (QWidget* w = widget; w; w = w->parentWidget())
        for (const auto& entry : m_views)
            if (entry.second->widget() == w)
                if (auto* form = dynamic_cast<FormView*>(entry.second.get()))
                    return form;
    return nullptr;
}

void Renderer::focusChanged(QWidget* old, QWidget* now)
{
    FormView* from = old ? formViewContaining(old) : nullptr;
    FormView* to = now ? formViewContaining(now) : nullptr;
    if (from == to)
        return;
    // Told once the focus has settled: a focus change also happens while a form's widgets are
    // being destroyed with the form, which must hear nothing then.
    const vcl::TComponent* fromKey = from ? &from->form() : nullptr;
    const vcl::TComponent* toKey = to ? &to->form() : nullptr;
    QTimer::singleShot(0, this, [this, fromKey, toKey] {
        if (auto* v = dynamic_cast<FormView*>(view(fromKey)))
            vcl::Application().DeliverEvent([v] { v->form().Deactivate(); });
        // The deactivation may have freed the other form.
        if (auto* v = dynamic_cast<FormView*>(view(toKey)))
            vcl::Application().DeliverEvent([v] { v->form().Activate(); });
    });
}

} // namespace workbench

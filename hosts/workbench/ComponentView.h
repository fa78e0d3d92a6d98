#pragma once
// What the renderer keeps for one component it shows: the widget (if any) and the reactions to
// the component's changes. One small class per kind of component derives from it.
#include <QAction>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <string_view>
#include <vector>

namespace vcl {
class TComponent;
class TControl;
} // namespace vcl

namespace workbench {

class Renderer;

class ComponentView {
public:
    ComponentView(Renderer& renderer, vcl::TComponent& component) : m_renderer(renderer), m_component(component) {}
    virtual ~ComponentView();
    ComponentView(const ComponentView&) = delete;
    ComponentView& operator=(const ComponentView&) = delete;

    vcl::TComponent& component() const { return m_component; }
    QWidget* widget() const { return m_widget; }

    // A property of the component shows another value.
    virtual void changed(std::string_view property);
    // A child control (or item) joined or left the component.
    virtual void childInserted(vcl::TComponent* child) { static_cast<void>(child); }
    virtual void childRemoved(vcl::TComponent* child) { static_cast<void>(child); }
    // An image list changed: views that show images take them again.
    virtual void imagesChanged() {}
    // The size a parent's layout gives the control: by default the model's bounds.
    virtual QSize preferredSize() const;

    // The views made for the child controls, which go before this one goes. A view never reads
    // its component once the component is being destroyed.
    ComponentView* parentView() const { return m_parentView; }
    const std::vector<ComponentView*>& childViews() const { return m_childViews; }
    void attachChild(ComponentView* child);
    void detachChild(ComponentView* child);

    // In a tool bar a control is shown and hidden through the bar's action for it.
    void setToolBarAction(QAction* action) { m_toolBarAction = action; }
    QAction* toolBarAction() const { return m_toolBarAction; }

protected:
    // A child's view is going: take it out of the layout or bar that holds its widget.
    virtual void childViewRemoved(ComponentView* child) { static_cast<void>(child); }
    Renderer& renderer() const { return m_renderer; }
    // Takes the widget (owned by its Qt parent, or by this view while it has none).
    void setWidget(QWidget* widget) { m_widget = widget; }
    vcl::TControl* control() const;
    // Shows the control's visibility, enabled state, hint and cursor on the widget.
    void applyControlState();

private:
    Renderer& m_renderer;
    vcl::TComponent& m_component;
    QPointer<QWidget> m_widget;
    QPointer<QAction> m_toolBarAction;
    ComponentView* m_parentView = nullptr;
    std::vector<ComponentView*> m_childViews;
};

} // namespace workbench

#pragma once
// Turns the component model into widgets and keeps them in step: the observer installed in
// Application. A form gets its widgets when it is first shown (or docked); from then on every
// change of one of its components reaches that component's view, children joining and leaving
// make and drop views, and a destroyed component takes its view with it. Menus are the menu
// builder's. User input goes back through the views into the components' events.
#include "MenuBuilder.h"
#include "vcl/IComponentObserver.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <unordered_map>

namespace vcl {
class TComponent;
class TControl;
class TCustomForm;
class TPopupMenu;
class TToolButton;
} // namespace vcl

namespace workbench {

class ComponentView;
class FormView;

class Renderer : public QObject, public vcl::IComponentObserver {
    Q_OBJECT

public:
    Renderer();
    ~Renderer() override;

    // IComponentObserver
    void Changed(vcl::TComponent* aComponent, std::string_view aProperty) override;
    void ChildInserted(vcl::TComponent* aParent, vcl::TComponent* aChild) override;
    void ChildRemoved(vcl::TComponent* aParent, vcl::TComponent* aChild) override;
    void Destroying(vcl::TComponent* aComponent) override;

    // The view of a form, made with the views of all its controls when there is none yet.
    FormView& formView(vcl::TCustomForm& form);
    FormView* findFormView(const vcl::TCustomForm& form) const;
    ComponentView* view(const vcl::TComponent* component) const;
    // Makes the view of a control (and of the controls inside it) under a parent widget, as a
    // child of the parent control's view.
    ComponentView* createView(vcl::TControl& control, QWidget* parent, ComponentView* parentView);
    // Drops the view of a component and the views of its child controls; only the address of
    // the component is used.
    void removeView(const vcl::TComponent* component);
    int viewCount() const { return static_cast<int>(m_views.size()); }

    MenuBuilder& menus() { return m_menus; }

    // Whether a window of its own is made a child of the active window (so that it stays above
    // it), or only transient for it: where the host's windows are another toolkit's, whose focus
    // handling takes focus moves in its widgets' children for its own (the Lazarus IDE's LCL).
    void setWindowsTransientOnly(bool transientOnly) { m_windowsTransientOnly = transientOnly; }
    bool windowsTransientOnly() const { return m_windowsTransientOnly; }

    // A drop-down arrow was clicked: the menu it pops up shows below that button.
    void setDropDownAnchor(vcl::TToolButton* button, QWidget* widget);
    // Where to show a popup menu asked for at client coordinates of a form, in global
    // coordinates: below the button whose arrow asked for it, else at the point mapped from
    // the form that owns the menu, else at the mouse.
    QPoint popupPosition(vcl::TPopupMenu& menu, int x, int y);

signals:
    // A form's caption changed (a dock shows it as its title).
    void formCaptionChanged(vcl::TCustomForm* form);
    // A form's icon changed (a dock shows it too).
    void formIconChanged(vcl::TCustomForm* form);
    // A form is being destroyed; its widgets go now.
    void formDestroying(vcl::TCustomForm* form);

private:
    void focusChanged(QWidget* old, QWidget* now);
    FormView* formViewContaining(QWidget* widget) const;

    std::unordered_map<const vcl::TComponent*, std::unique_ptr<ComponentView>> m_views;
    MenuBuilder m_menus;
    vcl::TToolButton* m_dropDownButton = nullptr;
    QPointer<QWidget> m_dropDownWidget;
    bool m_windowsTransientOnly = false;
};

} // namespace workbench

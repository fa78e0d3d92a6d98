#pragma once
// The one interface through which the component model tells a renderer what changed. The model
// draws nothing; a renderer installs one observer in Application and mirrors the components.
#include <string_view>

namespace vcl {

class TComponent;

class IComponentObserver {
public:
    virtual ~IComponentObserver() = default;

    // A property of aComponent now shows another value; aProperty is its name ("Caption", "Font").
    // A setter that stores an unchanged value does not call this.
    virtual void Changed(TComponent* aComponent, std::string_view aProperty) = 0;
    // aChild joined or left the children of aParent: the sub-items of a menu item, the controls of
    // a windowed control, the actions of an action list.
    virtual void ChildInserted(TComponent* aParent, TComponent* aChild) = 0;
    virtual void ChildRemoved(TComponent* aParent, TComponent* aChild) = 0;
    // aComponent is being destroyed; the pointer identifies it but must not be used any more.
    virtual void Destroying(TComponent* aComponent) = 0;
};

} // namespace vcl

#pragma once
// The classes a form description may name: for each, how to create a component of it and the
// properties it publishes, chaining to its base class's. The standard classes of the model are
// registered on first use by RegisterStandardClasses; other libraries register theirs with
// Register, explicitly, from their own start-up.
#include "vcl/TPropertyInfo.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

class TComponent;

struct TClassInfo {
    std::string Name;
    // The registered base class, empty for a root.
    std::string BaseName;
    // Makes a component that aOwner holds; empty for a class that a description cannot create
    // (forms, sub-objects such as TFont).
    std::function<TComponent*(TComponent& aOwner)> Create;
    std::vector<TPropertyInfo> Properties;
};

// The factory of TClassInfo::Create for a component class.
template <class T>
TComponent* CreateOwnedComponent(TComponent& aOwner)
{
    return new T(&aOwner); // aOwner holds it from here on
}

class TClassRegistry {
public:
    // Adds a class, or replaces the one of the same name (a library registering again after a
    // reload). Raises rtl::Exception when the base class is not registered.
    void Register(TClassInfo aInfo);
    // Takes a class out again, as a library must before it is unloaded (the entry refers to its
    // code); false when it was not registered. Classes derived from it go too.
    bool Unregister(std::string_view aName);
    // Lookups compare names without regard to ASCII case.
    const TClassInfo* Find(std::string_view aName) const;
    const TClassInfo* Base(const TClassInfo& aClass) const;
    // The property of that name on the class or one of its bases, the nearest first.
    const TPropertyInfo* FindProperty(const TClassInfo& aClass, std::string_view aName) const;
    // Whether aName is the class or one of its bases.
    bool InheritsFrom(const TClassInfo& aClass, std::string_view aName) const;

private:
    std::vector<std::unique_ptr<TClassInfo>> FClasses;
};

// The registry of this program, holding the standard classes from the first call on.
TClassRegistry& ClassRegistry();
void RegisterStandardClasses(TClassRegistry& aRegistry);

} // namespace vcl

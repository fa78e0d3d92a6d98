#include "vcl/TClassRegistry.h"

#include "rtl/Exception.h"
#include "vcl/AsciiText.h"

namespace vcl {

bool TClassRegistry::Unregister(std::string_view aName)
{
    const TClassInfo* info = Find(aName);
    if (info == nullptr)
        return false;
    const std::string name = info->Name;
    // Derived classes first, so that no entry is left with a base that is gone.
    std::vector<std::string> derived;
    for (const auto& entry : FClasses)
        if (SameIdent(entry->BaseName, name))
            derived.push_back(entry->Name);
    for (const std::string& child : derived)
        Unregister(child);
    std::erase_if(FClasses, [&](const std::unique_ptr<TClassInfo>& entry) { return SameIdent(entry->Name, name); });
    return true;
}

void TClassRegistry::Register(TClassInfo aInfo)
{
    if (!aInfo.BaseName.empty()) {
        const TClassInfo* base = Find(aInfo.BaseName);
        if (base == nullptr)
            throw rtl::Exception("Class " + aInfo.BaseName + " not registered (base of " + aInfo.Name + ")");
        if (InheritsFrom(*base, aInfo.Name))
            throw rtl::Exception("Class " + aInfo.Name + " cannot derive from itself");
    }
    for (auto& existing : FClasses)
        if (SameIdent(existing->Name, aInfo.Name)) {
            *existing = std::move(aInfo);
            return;
        }
    FClasses.push_back(std::make_unique<TClassInfo>(std::move(aInfo)));
}

const TClassInfo* TClassRegistry::Find(std::string_view aName) const
{
    for (const auto& info : FClasses)
        if (SameIdent(info->Name, aName))
            return info.get();
    return nullptr;
}

const TClassInfo* TClassRegistry::Base(const TClassInfo& aClass) const
{
    return aClass.BaseName.empty() ? nullptr : Find(aClass.BaseName);
}

const TPropertyInfo* TClassRegistry::FindProperty(const TClassInfo& aClass, std::string_view aName) const
{
    for (const TClassInfo* c = &aClass; c != nullptr; c = Base(*c))
        for (const TPropertyInfo& property : c->Properties)
            if (SameIdent(property.Name, aName))
                return &property;
    return nullptr;
}

bool TClassRegistry::InheritsFrom(const TClassInfo& aClass, std::string_view aName) const
{
    for (const TClassInfo* c = &aClass; c != nullptr; c = Base(*c))
        if (SameIdent(c->Name, aName))
            return true;
    return false;
}

TClassRegistry& ClassRegistry()
{
    static TClassRegistry registry = [] {
        TClassRegistry standard;
        RegisterStandardClasses(standard);
        return standard;
    }();
    return registry;
}

} // namespace vcl

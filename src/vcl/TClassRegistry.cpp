#include "vcl/TClassRegistry.h"

#include "rtl/Exception.h"
#include "vcl/AsciiText.h"

namespace vcl {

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

#pragma once
// Making forms. A form's create event must see the whole object, so forms are constructed and
// then completed by AfterConstruction (which raises OnCreate) through these creators, never by
// a bare constructor call. TFormClassOf<TBase> is a class reference: a value naming a form class
// derived from TBase that constructs forms of that class, so that code can create "a form of
// the class it was given" as with a virtual constructor.
#include "vcl/TCustomForm.h"

#include <concepts>
#include <memory>
#include <string_view>

namespace vcl {

// A form without an owner, held by the caller.
template <class T>
    requires std::derived_from<T, TCustomForm>
std::unique_ptr<T> CreateForm()
{
    auto form = std::make_unique<T>(nullptr);
    form->AfterConstruction();
    return form;
}

// A form that aOwner holds and destroys.
template <class T>
    requires std::derived_from<T, TCustomForm>
T& CreateForm(TComponent& aOwner)
{
    T* form = new T(&aOwner); // aOwner holds it from here on
    form->AfterConstruction();
    return *form;
}

template <class TBase>
    requires std::derived_from<TBase, TCustomForm>
class TFormClassOf {
public:
    TFormClassOf() = default;

    template <class T>
        requires std::derived_from<T, TBase>
    static TFormClassOf Of()
    {
        return TFormClassOf(&Construct<T>, T::StaticClassName());
    }

    // A reference to a derived class is also a reference to the base.
    template <class TDerived>
        requires std::derived_from<TDerived, TBase>
    TFormClassOf(const TFormClassOf<TDerived>& aOther) : FConstruct(aOther.FConstruct), FClassName(aOther.FClassName)
    {
    }

    explicit operator bool() const { return FConstruct != nullptr; }
    std::string_view ClassName() const { return FClassName; }

    // A new form of the referenced class without an owner, completed (OnCreate has run).
    std::unique_ptr<TBase> Create() const
    {
        std::unique_ptr<TBase> form(static_cast<TBase*>(FConstruct(nullptr)));
        form->AfterConstruction();
        return form;
    }
    // A new form of the referenced class that aOwner holds, completed.
    TBase& Create(TComponent& aOwner) const
    {
        auto* form = static_cast<TBase*>(FConstruct(&aOwner));
        form->AfterConstruction();
        return *form;
    }

    friend bool operator==(const TFormClassOf& a, const TFormClassOf& b) { return a.FClassName == b.FClassName; }

private:
    template <class T>
    static TCustomForm* Construct(TComponent* aOwner)
    {
        return new T(aOwner);
    }
    TFormClassOf(TCustomForm* (*aConstruct)(TComponent*), std::string_view aClassName)
        : FConstruct(aConstruct), FClassName(aClassName)
    {
    }
    template <class TOther>
        requires std::derived_from<TOther, TCustomForm>
    friend class TFormClassOf;

    TCustomForm* (*FConstruct)(TComponent*) = nullptr;
    std::string_view FClassName;
};

using TFormClass = TFormClassOf<TCustomForm>;

} // namespace vcl

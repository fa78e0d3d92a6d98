#pragma once
// Builders of property tables: each takes the property's name and the setter (or, for events,
// the event member) that applies it, and checks the description's value by the setter's type.
//
//     IntegerProperty("Left", &TControl::SetLeft)
//     EnumProperty("Align", &TControl::SetAlign, AlignIdents)
//     ReferenceProperty("DropdownMenu", &TToolButton::SetDropdownMenu)
//     EventProperty("OnClick", &TControl::OnClick)
#include "rtl/Assert.h"
#include "vcl/Events.h"
#include "vcl/TLoadContext.h"
#include "vcl/TPropertyInfo.h"
#include "vcl/TSet.h"

#include <any>
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace vcl {

namespace detail {

template <class C>
C* Instance(TObject& aInstance)
{
    auto* instance = dynamic_cast<C*>(&aInstance);
    KAVRIN_ASSERT(instance != nullptr, return nullptr);
    return instance;
}

template <class V>
V Narrow(std::int64_t aNumber, const TDfmValue& aValue, TLoadContext& aContext)
{
    if (!std::in_range<V>(aNumber))
        aContext.OutOfRange(aValue);
    return static_cast<V>(aNumber);
}

template <class C, class TApply>
TPropertyInfo Make(std::string aName, TPropertyKind aKind, TApply aApply)
{
    TPropertyInfo info;
    info.Name = std::move(aName);
    info.Kind = aKind;
    info.Apply = [aApply](TObject& aInstance, const TDfmValue& aValue, TLoadContext& aContext) {
        if (C* instance = Instance<C>(aInstance))
            aApply(*instance, aValue, aContext);
    };
    return info;
}

} // namespace detail

// An integer; aIdents lists identifiers that may stand for numbers (crHandPoint, mrOk).
template <class C, class V>
TPropertyInfo IntegerProperty(std::string aName, void (C::*aSetter)(V), std::span<const TIdentValue> aIdents = {})
{
    return detail::Make<C>(std::move(aName), TPropertyKind::Integer,
                           [aSetter, aIdents](C& aInstance, const TDfmValue& aValue, TLoadContext& aContext) {
                               using TNumber = std::remove_cvref_t<V>;
                               (aInstance.*aSetter)(
                                   detail::Narrow<TNumber>(IntegerValue(aValue, aContext, aIdents), aValue, aContext));
                           });
}

template <class C>
TPropertyInfo StringProperty(std::string aName, void (C::*aSetter)(const std::string&))
{
    return detail::Make<C>(std::move(aName), TPropertyKind::String,
                           [aSetter](C& aInstance, const TDfmValue& aValue, TLoadContext& aContext) {
                               (aInstance.*aSetter)(StringValue(aValue, aContext));
                           });
}

template <class C>
TPropertyInfo BooleanProperty(std::string aName, void (C::*aSetter)(bool))
{
    return detail::Make<C>(std::move(aName), TPropertyKind::Boolean,
                           [aSetter](C& aInstance, const TDfmValue& aValue, TLoadContext& aContext) {
                               (aInstance.*aSetter)(BooleanValue(aValue, aContext));
                           });
}

template <class C, class E>
TPropertyInfo EnumProperty(std::string aName, void (C::*aSetter)(E), std::span<const TIdentValue> aIdents)
{
    return detail::Make<C>(std::move(aName), TPropertyKind::Enumeration,
                           [aSetter, aIdents](C& aInstance, const TDfmValue& aValue, TLoadContext& aContext) {
                               (aInstance.*aSetter)(static_cast<E>(EnumValue(aValue, aContext, aIdents)));
                           });
}

template <class C, class E>
TPropertyInfo SetProperty(std::string aName, void (C::*aSetter)(TSet<E>), std::span<const TIdentValue> aIdents)
{
    return detail::Make<C>(std::move(aName), TPropertyKind::Set,
                           [aSetter, aIdents](C& aInstance, const TDfmValue& aValue, TLoadContext& aContext) {
                               (aInstance.*aSetter)(TSet<E>::FromBits(SetBits(aValue, aContext, aIdents)));
                           });
}

template <class C>
TPropertyInfo ColorProperty(std::string aName, void (C::*aSetter)(TColor))
{
    return detail::Make<C>(std::move(aName), TPropertyKind::Color,
                           [aSetter](C& aInstance, const TDfmValue& aValue, TLoadContext& aContext) {
                               (aInstance.*aSetter)(ColorValue(aValue, aContext));
                           });
}

// A reference to another component of the form, resolved after the whole description is built.
template <class C, class R>
TPropertyInfo ReferenceProperty(std::string aName, void (C::*aSetter)(R*))
{
    return detail::Make<C>(
        std::move(aName), TPropertyKind::Reference,
        [aSetter](C& aInstance, const TDfmValue& aValue, TLoadContext& aContext) {
            C* instance = &aInstance;
            aContext.AddReference(aValue, R::StaticClassName(), [instance, aSetter](TComponent* aTarget) {
                R* target = nullptr;
                if (aTarget != nullptr) {
                    target = dynamic_cast<R*>(aTarget);
                    if (target == nullptr)
                        return false;
                }
                (instance->*aSetter)(target);
                return true;
            });
        });
}

// An event member (a std::function), bound to the form's handler of the name written.
template <class C, class F>
TPropertyInfo EventProperty(std::string aName, F C::*aEvent)
{
    return detail::Make<C>(std::move(aName), TPropertyKind::Event,
                           [aEvent](C& aInstance, const TDfmValue& aValue, TLoadContext& aContext) {
                               std::any handler = aContext.BindHandler(aValue, std::type_index(typeid(F)));
                               if (F* bound = std::any_cast<F>(&handler))
                                   aInstance.*aEvent = std::move(*bound);
                           });
}

// An event with a setter (a timer registers itself when it gets a handler).
template <class C, class F>
TPropertyInfo EventSetterProperty(std::string aName, void (C::*aSetter)(F))
{
    using TEvent = std::remove_cvref_t<F>;
    return detail::Make<C>(std::move(aName), TPropertyKind::Event,
                           [aSetter](C& aInstance, const TDfmValue& aValue, TLoadContext& aContext) {
                               std::any handler = aContext.BindHandler(aValue, std::type_index(typeid(TEvent)));
                               if (TEvent* bound = std::any_cast<TEvent>(&handler))
                                   (aInstance.*aSetter)(std::move(*bound));
                           });
}

template <class C>
TPropertyInfo StringListProperty(std::string aName, void (C::*aSetter)(const std::vector<std::string>&))
{
    return detail::Make<C>(std::move(aName), TPropertyKind::StringList,
                           [aSetter](C& aInstance, const TDfmValue& aValue, TLoadContext& aContext) {
                               (aInstance.*aSetter)(StringListValue(aValue, aContext));
                           });
}

// A list of integers, applied one by one with its index (column widths).
template <class C>
TPropertyInfo IntegerListProperty(std::string aName, void (C::*aSetter)(int, int))
{
    return detail::Make<C>(std::move(aName), TPropertyKind::IntegerList,
                           [aSetter](C& aInstance, const TDfmValue& aValue, TLoadContext& aContext) {
                               const std::vector<std::int64_t> numbers = IntegerListValue(aValue, aContext);
                               for (std::size_t i = 0; i < numbers.size(); ++i)
                                   (aInstance.*aSetter)(static_cast<int>(i),
                                                        detail::Narrow<int>(numbers[i], aValue, aContext));
                           });
}

template <class C>
TPropertyInfo BinaryProperty(std::string aName, void (C::*aSetter)(const std::vector<std::uint8_t>&))
{
    return detail::Make<C>(std::move(aName), TPropertyKind::Binary,
                           [aSetter](C& aInstance, const TDfmValue& aValue, TLoadContext& aContext) {
                               (aInstance.*aSetter)(BinaryValue(aValue, aContext));
                           });
}

// A sub-object (Font, Margins) of the registered class aSubClass, set through dotted names.
template <class C, class S>
TPropertyInfo ObjectProperty(std::string aName, S& (C::*aGetter)(), std::string aSubClass)
{
    TPropertyInfo info;
    info.Name = std::move(aName);
    info.Kind = TPropertyKind::Object;
    info.SubClass = std::move(aSubClass);
    info.SubObject = [aGetter](TObject& aInstance) -> TObject& {
        return (dynamic_cast<C&>(aInstance).*aGetter)();
    };
    return info;
}

// A property applied by a function of one's own.
template <class C>
TPropertyInfo CustomProperty(std::string aName, TPropertyKind aKind,
                             std::function<void(C& aInstance, const TDfmValue& aValue, TLoadContext& aContext)> aApply)
{
    return detail::Make<C>(std::move(aName), aKind, std::move(aApply));
}

} // namespace vcl

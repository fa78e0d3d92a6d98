#pragma once
// What a form class declares for its description: its class name, the registered class whose
// properties its top-level object takes (TForm unless said otherwise), its handler table (names
// to member functions) and its field table (names to members that point at components). Each
// form class builds one in a function-local static:
//
//     const vcl::TFormBinding<TfrmTest>& TfrmTest::Binding()
//     {
//         static const vcl::TFormBinding<TfrmTest> binding{
//             "TfrmTest", "TForm",
//             {{"btSearchClick", &TfrmTest::btSearchClick}, {"edSearchKeyDown", &TfrmTest::edSearchKeyDown}},
//             {{"edSearch", &TfrmTest::edSearch}}};
//         return binding;
//     }
//
// A handler keeps the type of its member function, so that an event accepts only a handler of
// its own signature.
#include "rtl/Assert.h"
#include "vcl/TComponent.h"

#include <any>
#include <concepts>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace vcl {

struct THandlerInfo {
    std::string Name;
    // The event type the handler fits: std::function of the member function's parameters.
    std::type_index Signature = std::type_index(typeid(void));
    // The handler bound to a form, as an event of type Signature.
    std::function<std::any(TComponent& aForm)> Bind;
};

struct TFieldInfo {
    std::string Name;
    std::string_view ClassName;
    // Stores aComponent in the form's member; false when it is not of the member's class.
    std::function<bool(TComponent& aForm, TComponent* aComponent)> Bind;
};

class TFormBindingBase {
public:
    TFormBindingBase(std::string aClassName, std::string aBaseClassName, std::vector<THandlerInfo> aHandlers,
                     std::vector<TFieldInfo> aFields)
        : FClassName(std::move(aClassName)), FBaseClassName(std::move(aBaseClassName)),
          FHandlers(std::move(aHandlers)), FFields(std::move(aFields))
    {
    }
    virtual ~TFormBindingBase() = default;

    const std::string& ClassName() const { return FClassName; }
    const std::string& BaseClassName() const { return FBaseClassName; }
    // The description is the resource named after the class.
    const std::string& ResourceName() const { return FClassName; }
    // Names compare without regard to ASCII case.
    const THandlerInfo* FindHandler(std::string_view aName) const;
    const std::vector<TFieldInfo>& Fields() const { return FFields; }

private:
    std::string FClassName;
    std::string FBaseClassName;
    std::vector<THandlerInfo> FHandlers;
    std::vector<TFieldInfo> FFields;
};

// A handler table entry of the form class TF: a member function of TF or of one of its bases.
template <class TF>
struct THandler : THandlerInfo {
    template <class TB, class... TArgs>
        requires std::derived_from<TF, TB>
    THandler(std::string aName, void (TB::*aMethod)(TArgs...))
    {
        using TEvent = std::function<void(TArgs...)>;
        Name = std::move(aName);
        Signature = std::type_index(typeid(TEvent));
        Bind = [aMethod](TComponent& aForm) -> std::any {
            auto* form = dynamic_cast<TB*>(&aForm);
            KAVRIN_ASSERT(form != nullptr, return {});
            return TEvent([form, aMethod](TArgs... aArgs) { (form->*aMethod)(std::forward<TArgs>(aArgs)...); });
        };
    }
};

// A field table entry of the form class TF: a member of TF (or a base) pointing at a component.
template <class TF>
struct TField : TFieldInfo {
    template <class TB, class TC>
        requires std::derived_from<TF, TB> && std::derived_from<TC, TComponent>
    TField(std::string aName, TC* TB::*aMember)
    {
        Name = std::move(aName);
        ClassName = TC::StaticClassName();
        Bind = [aMember](TComponent& aForm, TComponent* aComponent) {
            auto* form = dynamic_cast<TB*>(&aForm);
            auto* component = dynamic_cast<TC*>(aComponent);
            KAVRIN_ASSERT(form != nullptr, return false);
            if (component == nullptr)
                return false;
            form->*aMember = component;
            return true;
        };
    }
};

template <class TF>
class TFormBinding : public TFormBindingBase {
public:
    TFormBinding(std::string aClassName, std::string aBaseClassName, std::initializer_list<THandler<TF>> aHandlers,
                 std::initializer_list<TField<TF>> aFields = {})
        : TFormBindingBase(std::move(aClassName), std::move(aBaseClassName),
                           std::vector<THandlerInfo>(aHandlers.begin(), aHandlers.end()),
                           std::vector<TFieldInfo>(aFields.begin(), aFields.end()))
    {
    }
};

} // namespace vcl

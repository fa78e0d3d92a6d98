#pragma once
// What the loader of a form description offers the properties it applies: the faults they
// raise (EFormDescriptionError naming the description, the line, the property and its class),
// the resources of the module the description comes from, references to other components
// resolved once the whole tree exists, and the handlers of the form's handler table.
#include "vcl/DfmTree.h"
#include "vcl/EFormDescriptionError.h"

#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>

namespace rtl {
class TResourceTable;
}

namespace vcl {

class TComponent;

class TLoadContext {
public:
    virtual ~TLoadContext() = default;

    [[noreturn]] void Fail(int aLine, const std::string& aReason) const
    {
        throw EFormDescriptionError(SourceName(), aLine, aReason);
    }
    [[noreturn]] void WrongKind(const TDfmValue& aValue, std::string_view aExpected) const
    {
        Fail(aValue.Line, CurrentProperty() + " expects " + std::string(aExpected));
    }
    [[noreturn]] void UnknownValue(const TDfmValue& aValue, std::string_view aName) const
    {
        Fail(aValue.Line, "unknown value '" + std::string(aName) + "' for " + CurrentProperty());
    }
    [[noreturn]] void OutOfRange(const TDfmValue& aValue) const
    {
        Fail(aValue.Line, "value " + std::to_string(aValue.Integer) + " out of range for " + CurrentProperty());
    }

    virtual const rtl::TResourceTable& Resources() const = 0;
    // Remembers a reference to the component named by the identifier aValue; once the tree is
    // built, aAssign gets it (none for nil) and answers false when it is not of aExpectedClass.
    virtual void AddReference(const TDfmValue& aValue, std::string_view aExpectedClass,
                              std::function<bool(TComponent*)> aAssign) = 0;
    // The form's handler named by the identifier aValue, bound to the form, as an event of type
    // aSignature (a std::function type) in a std::any.
    virtual std::any BindHandler(const TDfmValue& aValue, std::type_index aSignature) = 0;

protected:
    virtual std::string SourceName() const = 0;
    // "property 'Font.Name' of class TLabel": the property being applied, for messages.
    virtual std::string CurrentProperty() const = 0;
};

} // namespace vcl

#pragma once
// A property that a form description may set on a class: its name, its kind and how a value
// read from the description is applied. Values are checked strictly: a value of the wrong kind,
// an unknown identifier or a number out of range is an error. PropertyBuilders.h makes these
// from setters and event members.
#include "vcl/DfmTree.h"
#include "vcl/Graphics.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

class TLoadContext;
class TObject;

enum class TPropertyKind : std::uint8_t {
    Integer,
    String,
    Boolean,
    Enumeration,
    Set,
    Color,
    Reference,   // another component, by name
    Event,       // a handler of the form, by name
    Object,      // a sub-object whose properties are written dotted (Font.Name)
    StringList,  // ( 'a' 'b' )
    IntegerList, // ( 1 2 )
    Binary,      // { hex }
};

// An identifier that stands for a number: an enumeration value, a set member, a named constant.
struct TIdentValue {
    std::string_view Name;
    std::int64_t Value;
};

struct TPropertyInfo {
    std::string Name;
    TPropertyKind Kind = TPropertyKind::Integer;
    // Applies aValue to aInstance, an object of the class the property belongs to.
    std::function<void(TObject& aInstance, const TDfmValue& aValue, TLoadContext& aContext)> Apply;
    // Object kind: the registered class of the sub-object, and how to reach it.
    std::string SubClass;
    std::function<TObject&(TObject& aInstance)> SubObject;
};

// Reading values of each kind; each raises through aContext when the value does not fit.
std::int64_t IntegerValue(const TDfmValue& aValue, TLoadContext& aContext, std::span<const TIdentValue> aIdents = {});
const std::string& StringValue(const TDfmValue& aValue, TLoadContext& aContext);
bool BooleanValue(const TDfmValue& aValue, TLoadContext& aContext);
std::int64_t EnumValue(const TDfmValue& aValue, TLoadContext& aContext, std::span<const TIdentValue> aIdents);
std::uint64_t SetBits(const TDfmValue& aValue, TLoadContext& aContext, std::span<const TIdentValue> aIdents);
TColor ColorValue(const TDfmValue& aValue, TLoadContext& aContext);
std::vector<std::string> StringListValue(const TDfmValue& aValue, TLoadContext& aContext);
std::vector<std::int64_t> IntegerListValue(const TDfmValue& aValue, TLoadContext& aContext);
const std::vector<std::uint8_t>& BinaryValue(const TDfmValue& aValue, TLoadContext& aContext);

} // namespace vcl

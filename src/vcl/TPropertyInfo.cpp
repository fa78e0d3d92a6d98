#include "vcl/TPropertyInfo.h"

#include "vcl/AsciiText.h"
#include "vcl/TLoadContext.h"

#include <limits>

namespace vcl {

namespace {

const TIdentValue* FindIdent(std::span<const TIdentValue> aIdents, std::string_view aName)
{
    for (const TIdentValue& ident : aIdents)
        if (SameIdent(ident.Name, aName))
            return &ident;
    return nullptr;
}

} // namespace

std::int64_t IntegerValue(const TDfmValue& aValue, TLoadContext& aContext, std::span<const TIdentValue> aIdents)
{
    if (aValue.Kind == TDfmValueKind::Integer)
        return aValue.Integer;
    if (aValue.Kind == TDfmValueKind::Identifier && !aIdents.empty()) {
        if (const TIdentValue* ident = FindIdent(aIdents, aValue.Text))
            return ident->Value;
        aContext.UnknownValue(aValue, aValue.Text);
    }
    aContext.WrongKind(aValue, "an integer");
}

const std::string& StringValue(const TDfmValue& aValue, TLoadContext& aContext)
{
    if (aValue.Kind != TDfmValueKind::String)
        aContext.WrongKind(aValue, "a string");
    return aValue.Text;
}

bool BooleanValue(const TDfmValue& aValue, TLoadContext& aContext)
{
    if (aValue.Kind != TDfmValueKind::Boolean)
        aContext.WrongKind(aValue, "True or False");
    return aValue.Boolean;
}

std::int64_t EnumValue(const TDfmValue& aValue, TLoadContext& aContext, std::span<const TIdentValue> aIdents)
{
    if (aValue.Kind != TDfmValueKind::Identifier)
        aContext.WrongKind(aValue, "an identifier");
    if (const TIdentValue* ident = FindIdent(aIdents, aValue.Text))
        return ident->Value;
    aContext.UnknownValue(aValue, aValue.Text);
}

std::uint64_t SetBits(const TDfmValue& aValue, TLoadContext& aContext, std::span<const TIdentValue> aIdents)
{
    if (aValue.Kind != TDfmValueKind::Set)
        aContext.WrongKind(aValue, "a set");
    std::uint64_t bits = 0;
    for (const std::string& item : aValue.SetItems) {
        const TIdentValue* ident = FindIdent(aIdents, item);
        if (ident == nullptr)
            aContext.UnknownValue(aValue, item);
        bits |= std::uint64_t{1} << ident->Value;
    }
    return bits;
}

TColor ColorValue(const TDfmValue& aValue, TLoadContext& aContext)
{
    if (aValue.Kind == TDfmValueKind::Identifier) {
        if (std::optional<TColor> color = IdentToColor(aValue.Text))
            return *color;
        aContext.UnknownValue(aValue, aValue.Text);
    }
    if (aValue.Kind != TDfmValueKind::Integer)
        aContext.WrongKind(aValue, "a colour");
    // Colours are 32-bit patterns; $FF00000F and -16777201 both name the button face.
    if (aValue.Integer < std::numeric_limits<std::int32_t>::min() || aValue.Integer > 0xFFFFFFFFLL)
        aContext.OutOfRange(aValue);
    return static_cast<TColor>(static_cast<std::uint32_t>(aValue.Integer));
}

std::vector<std::string> StringListValue(const TDfmValue& aValue, TLoadContext& aContext)
{
    if (aValue.Kind != TDfmValueKind::List)
        aContext.WrongKind(aValue, "a list of strings");
    std::vector<std::string> result;
    result.reserve(aValue.ListItems.size());
    for (const TDfmValue& item : aValue.ListItems)
        result.push_back(StringValue(item, aContext));
    return result;
}

std::vector<std::int64_t> IntegerListValue(const TDfmValue& aValue, TLoadContext& aContext)
{
    if (aValue.Kind != TDfmValueKind::List)
        aContext.WrongKind(aValue, "a list of integers");
    std::vector<std::int64_t> result;
    result.reserve(aValue.ListItems.size());
    for (const TDfmValue& item : aValue.ListItems) {
        if (item.Kind != TDfmValueKind::Integer)
            aContext.WrongKind(item, "a list of integers");
        result.push_back(item.Integer);
    }
    return result;
}

const std::vector<std::uint8_t>& BinaryValue(const TDfmValue& aValue, TLoadContext& aContext)
{
    if (aValue.Kind != TDfmValueKind::Binary)
        aContext.WrongKind(aValue, "binary data");
    return aValue.Binary;
}

} // namespace vcl

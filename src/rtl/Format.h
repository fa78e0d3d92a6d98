#pragma once
// Format(fmt, args): the message formatting of resource strings. Specs: %s (a string argument),
// %d (an integer argument) and %% (a percent sign), taken in order; extra arguments are ignored.
// A missing argument, an argument of the other kind, or any other spec raises rtl::Exception
// "Format '<fmt>' invalid or incompatible with argument".
#include <concepts>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace rtl {

class TFormatArg {
public:
    TFormatArg(const char* aText) : FText(aText ? aText : ""), FInteger(false) {}
    TFormatArg(std::string aText) : FText(std::move(aText)), FInteger(false) {}
    TFormatArg(std::string_view aText) : FText(aText), FInteger(false) {}

    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char>)
    TFormatArg(T aValue) : FText(std::to_string(aValue)), FInteger(true)
    {
    }
    TFormatArg(bool) = delete;

    // The text of a string argument, or the decimal digits of an integer argument.
    const std::string& Text() const { return FText; }
    bool IsInteger() const { return FInteger; }

private:
    std::string FText;
    bool FInteger;
};

std::string Format(std::string_view aFormat, std::span<const TFormatArg> aArgs);

inline std::string Format(std::string_view aFormat, std::initializer_list<TFormatArg> aArgs)
{
    return Format(aFormat, std::span<const TFormatArg>(aArgs.begin(), aArgs.size()));
}

} // namespace rtl

#include "rtl/Format.h"

#include "rtl/Exception.h"

namespace rtl {

namespace {
[[noreturn]] void Invalid(std::string_view aFormat)
{
    throw Exception("Format '" + std::string(aFormat) + "' invalid or incompatible with argument");
}
} // namespace

std::string Format(std::string_view aFormat, std::span<const TFormatArg> aArgs)
{
    std::string out;
    out.reserve(aFormat.size());
    std::size_t next = 0;
    for (std::size_t i = 0; i < aFormat.size(); ++i) {
        const char c = aFormat[i];
        if (c != '%') {
            out += c;
            continue;
        }
        if (++i == aFormat.size())
            Invalid(aFormat);
        // Spec letters are read without regard to case, as resource strings may carry either.
        const char spec = aFormat[i];
        if (spec == '%') {
            out += '%';
            continue;
        }
        const bool wantInteger = spec == 'd' || spec == 'D';
        if (!wantInteger && spec != 's' && spec != 'S')
            Invalid(aFormat);
        if (next >= aArgs.size() || aArgs[next].IsInteger() != wantInteger)
            Invalid(aFormat);
        out += aArgs[next++].Text();
    }
    return out;
}

} // namespace rtl

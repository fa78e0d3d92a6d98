#include "rtl/Assert.h"

#include <cstdio>
#include <string>
#include <utility>

namespace rtl {

namespace {
TAssertHandler& CurrentHandler()
{
    static TAssertHandler handler;
    return handler;
}
} // namespace

TAssertHandler SetAssertHandler(TAssertHandler aHandler)
{
    return std::exchange(CurrentHandler(), std::move(aHandler));
}

void ReportAssert(std::string_view aCondition, std::string_view aFile, int aLine)
{
    if (const TAssertHandler& h = CurrentHandler()) {
        h(aCondition, aFile, aLine);
        return;
    }
    std::fprintf(stderr, "Kavrin: check failed: %.*s at %.*s:%d\n", static_cast<int>(aCondition.size()),
                 aCondition.data(), static_cast<int>(aFile.size()), aFile.data(), aLine);
}

} // namespace rtl

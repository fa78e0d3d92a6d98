#pragma once
// KAVRIN_ASSERT(cond, action): the one check for "cannot happen" paths. A failed check is
// reported through the current report handler and then `action` runs (typically `return`),
// so the host keeps running. It never aborts.
#include <functional>
#include <string_view>

namespace rtl {

using TAssertHandler = std::function<void(std::string_view aCondition, std::string_view aFile, int aLine)>;

// Installs the handler that receives failed checks; returns the previous one. The default
// writes one line to standard error.
TAssertHandler SetAssertHandler(TAssertHandler aHandler);
void ReportAssert(std::string_view aCondition, std::string_view aFile, int aLine);

} // namespace rtl

#define KAVRIN_ASSERT(cond, action)                                                                \
    if (cond) {                                                                                    \
    } else {                                                                                       \
        ::rtl::ReportAssert(#cond, __FILE__, __LINE__);                                            \
        action;                                                                                    \
    }                                                                                              \
    do {                                                                                           \
    } while (false)

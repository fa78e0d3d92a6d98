#pragma once
// A fault in a form description, or in applying one: names the description, its line and what
// is wrong, in the form "SOURCE(LINE): MESSAGE".
#include "rtl/Exception.h"

#include <string>

namespace vcl {

class EFormDescriptionError : public rtl::Exception {
public:
    EFormDescriptionError(std::string aSourceName, int aLine, const std::string& aMessage)
        : rtl::Exception(aSourceName + "(" + std::to_string(aLine) + "): " + aMessage),
          FSourceName(std::move(aSourceName)), FLine(aLine), FReason(aMessage)
    {
    }
    const std::string& SourceName() const { return FSourceName; }
    int Line() const { return FLine; }
    const std::string& Reason() const { return FReason; }

private:
    std::string FSourceName;
    int FLine;
    std::string FReason;
};

} // namespace vcl

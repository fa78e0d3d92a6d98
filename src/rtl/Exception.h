#pragma once
// The error raised by commands and loaders. Its message is what the host shows the user.
#include <stdexcept>
#include <string>

namespace rtl {

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& aMessage) : std::runtime_error(aMessage) {}
    std::string Message() const { return what(); }
};

} // namespace rtl

#pragma once
// Text at the boundary to the Windows API: our UTF-8 and the API's UTF-16.
#include <optional>
#include <string>
#include <string_view>

namespace win32 {

// aText in UTF-16; a byte that is not part of valid UTF-8 becomes U+FFFD.
std::wstring ToWide(std::string_view aText);
// aText in UTF-16, or none when it is not valid UTF-8.
std::optional<std::wstring> ToWideExact(std::string_view aText);
// aText in UTF-8; a lone surrogate becomes U+FFFD.
std::string ToUtf8(std::wstring_view aText);

// The system's message for an error number (GetLastError, a registry call's result), without the
// final line break.
std::string SystemErrorText(unsigned long aError);

} // namespace win32

#include "platform/win32/WideText.h"

#include "platform/win32/WinApi.h"

#include <climits>

namespace win32 {

namespace {

std::optional<std::wstring> Convert(std::string_view aText, DWORD aFlags)
{
    if (aText.empty())
        return std::wstring();
    if (aText.size() > static_cast<std::size_t>(INT_MAX))
        return std::nullopt;
    const int size = static_cast<int>(aText.size());
    const int length = ::MultiByteToWideChar(CP_UTF8, aFlags, aText.data(), size, nullptr, 0);
    if (length <= 0)
        return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, aFlags, aText.data(), size, wide.data(), length);
    return wide;
}

} // namespace

std::wstring ToWide(std::string_view aText)
{
    return Convert(aText, 0).value_or(std::wstring());
}

std::optional<std::wstring> ToWideExact(std::string_view aText)
{
    return Convert(aText, MB_ERR_INVALID_CHARS);
}

std::string ToUtf8(std::wstring_view aText)
{
    if (aText.empty() || aText.size() > static_cast<std::size_t>(INT_MAX))
        return {};
    const int size = static_cast<int>(aText.size());
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, aText.data(), size, nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return {};
    std::string text(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, aText.data(), size, text.data(), length, nullptr, nullptr);
    return text;
}

std::string SystemErrorText(unsigned long aError)
{
    wchar_t* buffer = nullptr;
    const DWORD length =
        ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, aError, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = length && buffer ? std::wstring(buffer, length) : std::wstring();
    if (buffer)
        ::LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' '))
        text.pop_back();
    if (text.empty())
        return "error " + std::to_string(aError);
    return ToUtf8(text);
}

} // namespace win32

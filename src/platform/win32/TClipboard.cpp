#include "platform/win32/TClipboard.h"

#include "platform/win32/WideText.h"

#include "platform/win32/WinApi.h"

#include <cstring>

namespace win32 {

namespace {

// The clipboard opened for this thread, closed when it goes.
class TOpenClipboard {
public:
    TOpenClipboard()
    {
        for (int attempt = 0; attempt < 50 && !FOpen; ++attempt) {
            FOpen = ::OpenClipboard(nullptr) != FALSE;
            if (!FOpen)
                ::Sleep(10);
        }
    }
    ~TOpenClipboard()
    {
        if (FOpen)
            ::CloseClipboard();
    }
    TOpenClipboard(const TOpenClipboard&) = delete;
    TOpenClipboard& operator=(const TOpenClipboard&) = delete;
    explicit operator bool() const { return FOpen; }

private:
    bool FOpen = false;
};

} // namespace

void TClipboard::Clear()
{
    if (const TOpenClipboard clipboard; clipboard)
        ::EmptyClipboard();
}

std::string TClipboard::AsText() const
{
    const TOpenClipboard clipboard;
    if (!clipboard)
        return {};
    const HANDLE data = ::GetClipboardData(CF_UNICODETEXT);
    if (!data)
        return {};
    const auto* text = static_cast<const wchar_t*>(::GlobalLock(data));
    if (!text)
        return {};
    // The text ends at its NUL or at the end of its memory, whichever comes first.
    const std::size_t capacity = ::GlobalSize(data) / sizeof(wchar_t);
    std::size_t length = 0;
    while (length < capacity && text[length] != L'\0')
        ++length;
    std::string result = ToUtf8(std::wstring_view(text, length));
    ::GlobalUnlock(data);
    return result;
}

void TClipboard::SetAsText(const std::string& aText)
{
    const std::wstring text = ToWide(aText);
    const TOpenClipboard clipboard;
    if (!clipboard)
        return;
    ::EmptyClipboard();
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    const HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!memory)
        return;
    if (void* target = ::GlobalLock(memory)) {
        std::memcpy(target, text.c_str(), bytes);
        ::GlobalUnlock(memory);
        if (::SetClipboardData(CF_UNICODETEXT, memory))
            return; // the clipboard owns it now
    }
    ::GlobalFree(memory);
}

} // namespace win32

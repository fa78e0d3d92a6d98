// A program for the Windows launcher's tests: it records how it was started. KAVRIN_RECORD_FILE
// names the record, written whole (a temporary file, then a move) in UTF-8: the command line the
// program received (GetCommandLineW), a line break, and its working directory.
#include <windows.h>

#include <string>

namespace {
std::string Utf8(const std::wstring& aText)
{
    const int length =
        ::WideCharToMultiByte(CP_UTF8, 0, aText.data(), static_cast<int>(aText.size()), nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, aText.data(), static_cast<int>(aText.size()), text.data(), length, nullptr,
                          nullptr);
    return text;
}
} // namespace

int main()
{
    wchar_t record[MAX_PATH] = {};
    if (!::GetEnvironmentVariableW(L"KAVRIN_RECORD_FILE", record, MAX_PATH))
        return 1;
    wchar_t directory[MAX_PATH] = {};
    ::GetCurrentDirectoryW(MAX_PATH, directory);
    const std::string text = Utf8(::GetCommandLineW()) + "\n" + Utf8(directory);
    const std::wstring part = std::wstring(record) + L".part";
    const HANDLE file = ::CreateFileW(part.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    DWORD written = 0;
    ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    ::CloseHandle(file);
    return ::MoveFileExW(part.c_str(), record, MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}

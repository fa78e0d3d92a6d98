#include "platform/win32/TLauncher.h"

#include "platform/win32/WideText.h"
#include "rtl/Text.h"

#include "platform/win32/WinApi.h"

#include <vector>

namespace win32 {

namespace {

constexpr unsigned Started = 33;

// The program name at the start of a line: up to the first blank, or what the quotes hold.
std::string_view TakeProgram(std::string_view& aText)
{
    aText = rtl::TrimBlanks(aText);
    std::size_t end = 0;
    std::string_view program;
    if (!aText.empty() && aText.front() == '"') {
        end = aText.find('"', 1);
        program = aText.substr(1, end == std::string_view::npos ? std::string_view::npos : end - 1);
        end = end == std::string_view::npos ? aText.size() : end + 1;
    } else {
        while (end < aText.size() && !rtl::IsSpaceOrTab(aText[end]))
            ++end;
        program = aText.substr(0, end);
    }
    aText = rtl::TrimBlanks(aText.substr(end));
    return program;
}

bool IsCommandPrompt(std::string_view aProgram)
{
    const std::size_t slash = aProgram.find_last_of("\\/:");
    const std::string_view base = slash == std::string_view::npos ? aProgram : aProgram.substr(slash + 1);
    return rtl::AnsiSameText(base, "cmd") || rtl::AnsiSameText(base, "cmd.exe");
}

} // namespace

std::optional<std::string> CommandPromptFolder(std::string_view aCommandLine)
{
    std::string_view rest = aCommandLine;
    if (!IsCommandPrompt(TakeProgram(rest)) || !rtl::TakeWord(rest, "/k") ||
        !(rtl::TakeWord(rest, "cd") || rtl::TakeWord(rest, "chdir")))
        return std::nullopt;
    rtl::TakeWord(rest, "/d");
    if (rest.empty() || rest.front() != '"')
        return std::string(rest);
    std::string folder;
    for (std::size_t i = 1; i < rest.size(); ++i) {
        if (rest[i] == '"') {
            if (i + 1 < rest.size() && rest[i + 1] == '"') {
                folder += '"';
                ++i;
                continue;
            }
            break;
        }
        folder += rest[i];
    }
    return folder;
}

unsigned TLauncher::WinExec(const std::string& aCommandLine, int aShowMode)
{
    std::wstring line = ToWide(aCommandLine);
    if (rtl::TrimBlanks(aCommandLine).empty())
        return ERROR_FILE_NOT_FOUND;
    std::wstring folder;
    if (const std::optional<std::string> prompt = CommandPromptFolder(aCommandLine)) {
        const std::wstring wide = ToWide(*prompt);
        const DWORD attributes = ::GetFileAttributesW(wide.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            folder = wide;
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(aShowMode);
    PROCESS_INFORMATION process{};
    std::vector<wchar_t> buffer(line.begin(), line.end()); // CreateProcessW may write into the line
    buffer.push_back(L'\0');
    if (!::CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, FALSE,
                          CREATE_NEW_CONSOLE | CREATE_DEFAULT_ERROR_MODE | CREATE_UNICODE_ENVIRONMENT, nullptr,
                          folder.empty() ? nullptr : folder.c_str(), &startup, &process)) {
        const DWORD error = ::GetLastError();
        return error < 32 ? static_cast<unsigned>(error) : 0u;
    }
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return Started;
}

} // namespace win32

#include "RunProgram.h"

#include "platform/win32/WideText.h"
#include "rtl/Exception.h"

#include "platform/win32/WinApi.h"

#include <vector>

namespace sim {

namespace {

// One argument as the C runtime reads it back (CommandLineToArgvW's rules): quoted when it holds
// a blank or a quote, with the backslashes before a quote doubled.
std::wstring Quoted(const std::wstring& aArgument)
{
    if (!aArgument.empty() && aArgument.find_first_of(L" \t\"") == std::wstring::npos)
        return aArgument;
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : aArgument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(2 * backslashes, L'\\');
    return quoted + L"\"";
}

class THandle {
public:
    explicit THandle(HANDLE aHandle = nullptr) : FHandle(aHandle) {}
    ~THandle() { Close(); }
    THandle(const THandle&) = delete;
    THandle& operator=(const THandle&) = delete;
    HANDLE Get() const { return FHandle; }
    HANDLE* Put() { return &FHandle; }
    void Close()
    {
        if (FHandle && FHandle != INVALID_HANDLE_VALUE)
            ::CloseHandle(FHandle);
        FHandle = nullptr;
    }

private:
    HANDLE FHandle;
};

} // namespace

std::string RunProgram(const std::vector<std::string>& aArguments, const std::string& aFolder)
{
    if (aArguments.empty())
        throw rtl::Exception("no program to run");
    std::wstring line;
    for (const std::string& argument : aArguments)
        line += (line.empty() ? L"" : L" ") + Quoted(win32::ToWide(argument));
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    THandle reader, writer;
    if (!::CreatePipe(reader.Put(), writer.Put(), &inherited, 0) ||
        !::SetHandleInformation(reader.Get(), HANDLE_FLAG_INHERIT, 0))
        throw rtl::Exception("cannot run " + aArguments[0] + ": " + win32::SystemErrorText(::GetLastError()));
    THandle input(
        ::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, OPEN_EXISTING, 0, nullptr));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input.Get();
    startup.hStdOutput = writer.Get();
    startup.hStdError = writer.Get();
    PROCESS_INFORMATION process{};
    std::vector<wchar_t> buffer(line.begin(), line.end());
    buffer.push_back(L'\0');
    const std::wstring folder = win32::ToWide(aFolder);
    if (!::CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                          folder.empty() ? nullptr : folder.c_str(), &startup, &process))
        throw rtl::Exception("cannot run " + aArguments[0] + ": " + win32::SystemErrorText(::GetLastError()));
    THandle child(process.hProcess);
    ::CloseHandle(process.hThread);
    writer.Close(); // the child holds the only writing end now, so the reads below end with it
    std::string output;
    char chunk[4096];
    DWORD got = 0;
    while (::ReadFile(reader.Get(), chunk, sizeof chunk, &got, nullptr) && got > 0)
        output.append(chunk, got);
    ::WaitForSingleObject(child.Get(), INFINITE);
    DWORD code = 1;
    ::GetExitCodeProcess(child.Get(), &code);
    if (code != 0)
        throw rtl::Exception(aArguments[0] + " failed: " + output);
    return output;
}

} // namespace sim

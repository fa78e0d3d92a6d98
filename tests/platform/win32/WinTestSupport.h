#pragma once
// Shared by the Windows platform tests: a temporary folder that goes with the test (its path in
// UTF-8 with Windows delimiters), whole-file reads and writes by such paths, and OLE for the test's
// thread. Include it after the headers of ours under test: it brings in the Windows API.
#include "platform/win32/WideText.h"

#include "platform/win32/WinApi.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace win32_test {

inline std::filesystem::path PathOf(const std::string& aUtf8)
{
    return std::filesystem::path(win32::ToWide(aUtf8));
}

class TTempFolder {
public:
    // aTail ends the folder's name (a test may want characters outside the ANSI code page there).
    explicit TTempFolder(const std::string& aTail = {})
    {
        static std::atomic<unsigned> counter{0};
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        for (;;) {
            const std::filesystem::path candidate =
                base / (L"kavrin-win32-" + std::to_wstring(++counter) + L"-" +
                        std::to_wstring(std::chrono::steady_clock::now().time_since_epoch().count() % 100000) +
                        win32::ToWide(aTail));
            if (std::filesystem::create_directory(candidate)) {
                FPath = win32::ToUtf8(candidate.wstring());
                break;
            }
        }
    }
    ~TTempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(PathOf(FPath), ignored);
    }
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    // The folder, or aRelative inside it ('/' written as '\').
    std::string Path(const std::string& aRelative = {}) const
    {
        if (aRelative.empty())
            return FPath;
        std::string path = FPath + "\\";
        for (const char c : aRelative)
            path += c == '/' ? '\\' : c;
        return path;
    }
    std::string File(const std::string& aRelative, const std::string& aText = {}) const
    {
        const std::string path = Path(aRelative);
        std::filesystem::create_directories(PathOf(path).parent_path());
        std::ofstream(PathOf(path), std::ios::binary) << aText;
        return path;
    }
    std::string Folder(const std::string& aRelative) const
    {
        const std::string path = Path(aRelative);
        std::filesystem::create_directories(PathOf(path));
        return path;
    }

private:
    std::string FPath;
};

// A program built beside the running test program, by its file name.
inline std::string BesideThisProgram(const std::string& aName)
{
    wchar_t self[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    return win32::ToUtf8((std::filesystem::path(self).parent_path() / win32::ToWide(aName)).wstring());
}

inline std::string ReadText(const std::string& aPath)
{
    std::ifstream in(PathOf(aPath), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline bool Exists(const std::string& aPath)
{
    std::error_code ignored;
    return std::filesystem::exists(PathOf(aPath), ignored);
}

} // namespace win32_test

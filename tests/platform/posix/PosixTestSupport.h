#pragma once
// Shared by the platform tests: a temporary folder that goes with the test, whole-file reads
// and writes, and the recorder program that the launch tests start.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace posix_test {

class TTempFolder {
public:
    TTempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kavrin-posix-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        FPath = pattern;
    }
    ~TTempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(FPath, ignored);
    }
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    std::string Path(const std::string& aName = {}) const { return aName.empty() ? FPath : FPath + "/" + aName; }

private:
    std::string FPath;
};

inline std::string ReadText(const std::string& aPath)
{
    std::ifstream in(aPath, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteText(const std::string& aPath, const std::string& aText)
{
    std::ofstream(aPath, std::ios::binary) << aText;
}

// What the recorder wrote: its working directory and its argument vector.
struct TRecord {
    std::string Directory;
    std::vector<std::string> Arguments;
};

// Waits (up to ten seconds) for the recorder's record and reads it.
inline TRecord WaitForRecord(const std::string& aPath)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!std::filesystem::exists(aPath) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const std::string text = ReadText(aPath);
    TRecord record;
    std::size_t start = 0;
    bool first = true;
    while (start < text.size()) {
        const std::size_t end = text.find('\0', start);
        std::string item = text.substr(start, end - start);
        if (first)
            record.Directory = std::move(item);
        else
            record.Arguments.push_back(std::move(item));
        first = false;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return record;
}

// Points the recorder at a record file inside aFolder for the programs started next.
inline std::string RecordInto(const TTempFolder& aFolder)
{
    const std::string record = aFolder.Path("record");
    ::setenv("KAVRIN_RECORD_FILE", record.c_str(), 1);
    ::unsetenv("KAVRIN_RECORD_GATE");
    return record;
}

} // namespace posix_test

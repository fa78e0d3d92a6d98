#pragma once
// Shared by the platform tests: a temporary folder that goes with the test, whole-file reads
// and writes, the records of the program that the launch tests start, and running a program
// to its end with its output.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h> // environ

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace posix_test {

class TTempFolder {
public:
    // A new folder in aBase, the temporary folder unless told otherwise.
    explicit TTempFolder(const std::filesystem::path& aBase = std::filesystem::temp_directory_path())
    {
        std::string pattern = (aBase / "kavrin-posix-XXXXXX").string();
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

// A folder in memory (tmpfs) where there is one: saves there cost no disk flush, for tests that
// save thousands of times and are about processes, not disks.
inline std::filesystem::path MemoryFolder()
{
    std::error_code error;
    if (std::filesystem::is_directory("/dev/shm", error) && ::access("/dev/shm", W_OK) == 0)
        return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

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

// What the recorder wrote: its session, its working directory and its argument vector.
struct TRecord {
    long Session = 0;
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
    std::vector<std::string> fields;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\0', start), text.size());
        fields.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    TRecord record;
    if (fields.size() >= 2) {
        record.Session = std::atol(fields[0].c_str());
        record.Directory = fields[1];
        record.Arguments.assign(fields.begin() + 2, fields.end());
    }
    return record;
}

// Whether a process of the session aSession is still running (a zombie has ended, whether or
// not anybody reaps it).
inline bool SessionRuns(long aSession)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string stat = ReadText(entry.path().string() + "/stat");
        const std::size_t close = stat.rfind(')'); // the program's name may hold anything
        if (close == std::string::npos)
            continue;
        std::istringstream fields(stat.substr(close + 1));
        char state = 0;
        long parent = 0, group = 0, session = 0;
        if (fields >> state >> parent >> group >> session && session == aSession && state != 'Z')
            return true;
    }
    return false;
}

// Waits (up to ten seconds) until every process of a launch has ended: the launcher starts
// each command line in a session of its own, so the recorder's session holds the watcher and
// every program it started.
inline bool WaitForSessionEnd(long aSession)
{
    if (aSession <= 0)
        return false; // no record; session 0 holds the kernel's threads
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (SessionRuns(aSession)) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Points the recorder at a record file inside aFolder for the programs started next, none of
// them held or failing.
inline std::string RecordInto(const TTempFolder& aFolder)
{
    const std::string record = aFolder.Path("record");
    ::setenv("KAVRIN_RECORD_FILE", record.c_str(), 1);
    ::unsetenv("KAVRIN_RECORD_GATE");
    ::unsetenv("KAVRIN_RECORD_FAIL");
    return record;
}

// Sets environment variables for one test and puts the old values back.
class TScopedEnvironment {
public:
    TScopedEnvironment() = default;
    TScopedEnvironment(const TScopedEnvironment&) = delete;
    TScopedEnvironment& operator=(const TScopedEnvironment&) = delete;
    ~TScopedEnvironment()
    {
        for (auto it = FSaved.rbegin(); it != FSaved.rend(); ++it) {
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
    }

    // aValue nullptr unsets the variable.
    void Set(const char* aName, const char* aValue)
    {
        const char* old = std::getenv(aName);
        FSaved.emplace_back(aName, old ? std::optional<std::string>(old) : std::nullopt);
        if (aValue)
            ::setenv(aName, aValue, 1);
        else
            ::unsetenv(aName);
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> FSaved;
};

// What a program run to its end did: its exit status (128 + the signal when one ended it, -1
// when it could not start) and what it wrote.
struct TProgramResult {
    int Status = -1;
    std::string Out;
    std::string Err;
};

// Runs aProgram with aArguments after its name, this process's environment changed by aChanges
// (none: unset) and aInput on its standard input (none: nothing); its input and output go
// through files in aFolder.
inline TProgramResult RunAndWait(const TTempFolder& aFolder, const std::string& aProgram,
                                 const std::vector<std::string>& aArguments,
                                 const std::map<std::string, std::optional<std::string>>& aChanges = {},
                                 const std::optional<std::string>& aInput = std::nullopt)
{
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const std::size_t equals = text.find('=');
        variables[text.substr(0, equals)] = equals == std::string::npos ? std::string() : text.substr(equals + 1);
    }
    for (const auto& [name, value] : aChanges) {
        if (value)
            variables[name] = *value;
        else
            variables.erase(name);
    }
    std::vector<std::string> strings{aProgram};
    strings.insert(strings.end(), aArguments.begin(), aArguments.end());
    const std::size_t argumentCount = strings.size();
    for (const auto& [name, value] : variables)
        strings.push_back(name + "=" + value);
    std::vector<char*> argv, envp;
    for (std::size_t i = 0; i < strings.size(); ++i)
        (i < argumentCount ? argv : envp).push_back(strings[i].data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);

    const std::string out = aFolder.Path("program.out"), err = aFolder.Path("program.err");
    const std::string input = aInput ? aFolder.Path("program.in") : std::string("/dev/null");
    if (aInput)
        WriteText(input, *aInput);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    TProgramResult result;
    const int error = ::posix_spawn(&child, aProgram.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return result;
    int status = 0;
    ::waitpid(child, &status, 0);
    result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.Out = ReadText(out);
    result.Err = ReadText(err);
    return result;
}

} // namespace posix_test

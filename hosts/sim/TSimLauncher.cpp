#include "TSimLauncher.h"

#include "rtl/Text.h"

#include <filesystem>

namespace sim {

namespace {

// The program of a command line as a start finds it: the first word (or what its quotes hold),
// its folder and ".exe" taken off, in lower case.
std::string ProgramName(const std::string& aCommandLine)
{
    std::size_t begin = aCommandLine.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return {};
    std::size_t end = 0;
    if (aCommandLine[begin] == '"') {
        ++begin;
        end = aCommandLine.find('"', begin);
    } else {
        end = aCommandLine.find_first_of(" \t", begin);
    }
    std::string program = aCommandLine.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    program = program.substr(program.find_last_of("/\\") + 1);
    program = rtl::AnsiLowerCase(program);
    if (program.size() > 4 && program.ends_with(".exe"))
        program.resize(program.size() - 4);
    return program;
}

bool IsAddress(const std::string& aText)
{
    const std::size_t colon = aText.find(':');
    return colon != std::string::npos && colon >= 2 && aText.find_first_of("/\\") > colon;
}

bool Exists(const std::filesystem::path& aPath)
{
    std::error_code ignored;
    return std::filesystem::exists(aPath, ignored);
}

} // namespace

void TSimLauncher::SetMissing(const std::string& aProgram)
{
    FMissing.insert(ProgramName(aProgram));
}

unsigned TSimLauncher::WinExec(const std::string& aCommandLine, int aShowMode)
{
    Launches.push_back({aCommandLine, aShowMode});
    FLastError.clear();
    const std::string program = ProgramName(aCommandLine);
    if (FMissing.count(program)) {
        FLastError = program + " is not installed.";
        return 2;
    }
    return 33;
}

long TSimLauncher::ShellExecute(const std::string& aVerb, const std::string& aFile, const std::string& aParameters,
                                const std::string& aDirectory, int aShowCmd)
{
    ShellCalls.push_back({aVerb, aFile, aParameters, aDirectory, aShowCmd});
    if (!IsAddress(aFile)) {
        const std::filesystem::path path = std::filesystem::u8path(aFile);
        if (!Exists(path.is_relative() && !aDirectory.empty() ? std::filesystem::u8path(aDirectory) / path : path))
            return 2;
    }
    return FMissing.count(ShellOpener) ? 31 : 42;
}

bool TSimLauncher::ShellExecuteEx(const host::TShellExecuteInfo& aInfo)
{
    std::string file = aInfo.File;
    if ((aInfo.Mask & host::SEE_MASK_INVOKEIDLIST) != 0)
        file = ShellItemPath(aInfo.IDList).value_or(std::string());
    ShellCalls.push_back({aInfo.Verb, file, {}, {}, aInfo.Show});
    return !file.empty() && Exists(std::filesystem::u8path(file)) && !FMissing.count(ShellOpener);
}

} // namespace sim

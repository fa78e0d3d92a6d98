#pragma once
// What the benchmarks of working copies share: the version-control programs run to their end to
// make and change working copies, their output thrown away.
#include "platform/posix/Spawn.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace kavrin_bench {

// Runs a program found on PATH to its end, in aDirectory when one is given; raises when it
// cannot be started or fails.
inline void RunQuietly(std::vector<std::string> aArguments, const std::string& aDirectory = {})
{
    const std::string program = posix::FindInPath(aArguments.front());
    if (program.empty())
        throw std::runtime_error(aArguments.front() + " is missing: scripts/setup installs it");
    std::vector<char*> argv;
    for (std::string& argument : aArguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (!aDirectory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, aDirectory.c_str());
    pid_t child = 0;
    const int error = ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (error != 0 || ::waitpid(child, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(aArguments.front() + " " + aArguments[1] + " failed");
}

inline void WriteText(const std::string& aPath, const std::string& aText)
{
    std::ofstream(aPath, std::ios::binary) << aText;
}

} // namespace kavrin_bench

#include "RunProgram.h"

#include "rtl/Exception.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace sim {

std::string RunProgram(const std::vector<std::string>& aArguments, const std::string& aFolder)
{
    if (aArguments.empty())
        throw rtl::Exception("no program to run");
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0)
        throw rtl::Exception("cannot run " + aArguments[0] + ": " + std::strerror(errno));
    std::vector<char*> argv;
    for (const std::string& argument : aArguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDERR_FILENO);
    if (!aFolder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, aFolder.c_str());
    pid_t child = 0;
    const int error = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    std::string output;
    if (error == 0) {
        char buffer[4096];
        for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) != 0;) {
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                break;
            output.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(pipe[0]);
    if (error != 0)
        throw rtl::Exception("cannot run " + aArguments[0] + ": " + std::strerror(error));
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw rtl::Exception(aArguments[0] + " failed: " + output);
    return output;
}

} // namespace sim

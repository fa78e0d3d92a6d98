#include "platform/posix/Spawn.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace posix {

namespace {

bool IsExecutableFile(const std::string& aPath)
{
    struct stat info {};
    return ::stat(aPath.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(aPath.c_str(), X_OK) == 0;
}

// The spawn settings, made before the fork so that the child only makes system calls.
class TSpawnSetup {
public:
    explicit TSpawnSetup(bool aDiscardOutput)
    {
        posix_spawn_file_actions_init(&FActions);
        posix_spawnattr_init(&FAttributes);
        posix_spawn_file_actions_addopen(&FActions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        if (aDiscardOutput)
            posix_spawn_file_actions_addopen(&FActions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
        posix_spawn_file_actions_addclosefrom_np(&FActions, STDERR_FILENO + 1);
#endif
        sigset_t none;
        sigemptyset(&none);
        sigset_t all;
        sigfillset(&all);
        posix_spawnattr_setsigmask(&FAttributes, &none);
        posix_spawnattr_setsigdefault(&FAttributes, &all);
        posix_spawnattr_setflags(&FAttributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~TSpawnSetup()
    {
        posix_spawnattr_destroy(&FAttributes);
        posix_spawn_file_actions_destroy(&FActions);
    }
    TSpawnSetup(const TSpawnSetup&) = delete;
    TSpawnSetup& operator=(const TSpawnSetup&) = delete;

    const posix_spawn_file_actions_t* Actions() const { return &FActions; }
    const posix_spawnattr_t* Attributes() const { return &FAttributes; }

private:
    posix_spawn_file_actions_t FActions;
    posix_spawnattr_t FAttributes;
};

} // namespace

std::string FindInPath(const std::string& aName)
{
    if (aName.empty())
        return {};
    if (aName.find('/') != std::string::npos)
        return IsExecutableFile(aName) ? aName : std::string();
    const char* variable = std::getenv("PATH");
    const std::string path = variable ? variable : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t colon = std::min(path.find(':', start), path.size());
        std::string folder = path.substr(start, colon - start);
        if (folder.empty())
            folder = "."; // an empty entry means the working directory
        const std::string candidate = folder + "/" + aName;
        if (IsExecutableFile(candidate))
            return candidate;
        start = colon + 1;
    }
    return {};
}

int SpawnDetached(const TSpawnRequest& aRequest)
{
    if (aRequest.Program.empty() || aRequest.Arguments.empty())
        return ENOENT;
    std::vector<char*> argv;
    for (const std::string& argument : aRequest.Arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const char* program = aRequest.Program.c_str();
    const char* directory = aRequest.Directory.empty() ? nullptr : aRequest.Directory.c_str();
    char** environment = environ;
    const TSpawnSetup setup(aRequest.DiscardOutput);

    const pid_t child = ::fork();
    if (child < 0)
        return errno;
    if (child == 0) {
        // Only system calls from here: the parent may have threads whose locks we copied.
        ::setsid();
        if (directory && ::chdir(directory) != 0)
            ::_exit(ENOTDIR);
        pid_t started = 0;
        ::_exit(posix_spawn(&started, program, setup.Actions(), setup.Attributes(), argv.data(), environment));
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno == ECHILD)
            return 0; // the host reaps children itself; the start cannot be told, assume it went
        if (errno != EINTR)
            return errno;
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return ECHILD;
}

unsigned WindowsErrorOf(int aErrno)
{
    switch (aErrno) {
    case ENOENT:
        return 2;
    case ENOTDIR:
        return 3;
    case EACCES:
    case EPERM:
        return 5;
    case ENOEXEC:
        return 11;
    default:
        return 0;
    }
}

} // namespace posix

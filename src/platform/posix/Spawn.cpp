#include "platform/posix/Spawn.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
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

// One request as the watcher needs it, made before the fork so that the watcher only reads it.
struct TPrepared {
    const char* Program = nullptr;
    const char* Directory = nullptr; // nullptr: the caller's
    std::vector<char*> Argv;
    std::unique_ptr<TSpawnSetup> Setup;
};

// Writes aValue whole: write(2) alone, so that it may run after the fork. A pipe takes an int
// in one piece, so a short write is not expected.
void WriteInt(int aDescriptor, int aValue)
{
    while (::write(aDescriptor, &aValue, sizeof aValue) < 0 && errno == EINTR) {
    }
}

// Reads an int written by WriteInt; false when the writer went without one.
bool ReadInt(int aDescriptor, int& aValue)
{
    char* data = reinterpret_cast<char*>(&aValue);
    std::size_t got = 0;
    while (got < sizeof aValue) {
        const ssize_t count = ::read(aDescriptor, data + got, sizeof aValue - got);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        got += static_cast<std::size_t>(count);
    }
    return true;
}

// A fork in the child of a threaded process: _Fork runs no atfork handlers, so it stays
// async-signal-safe there; older C libraries have only fork.
pid_t ForkInChild()
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    return ::_Fork();
#else
    return ::fork();
#endif
}

// The process that starts the chain, in the detached session, after the fork.
struct TWatcher {
    const std::vector<TPrepared>* Chain = nullptr;
    char** Environment = nullptr;
    struct sigaction DefaultChild {};
    int Report = -1; // the pipe's end that takes the first start's result
    int Home = -1;   // the caller's working directory, when a request may leave it

    void Close() const
    {
        ::close(Report);
        if (Home >= 0)
            ::close(Home);
    }

    [[noreturn]] void Run() const
    {
        // The host may ignore SIGCHLD or reap in a handler; either would hide the exit status.
        ::sigaction(SIGCHLD, &DefaultChild, nullptr);
        int error = ENOENT;
        bool reported = false;
        bool moved = false;
        for (std::size_t i = 0; i < Chain->size(); ++i) {
            const TPrepared& request = (*Chain)[i];
            if (request.Directory) {
                if (::chdir(request.Directory) != 0) {
                    error = ENOTDIR;
                    continue;
                }
                moved = true;
            } else if (moved) {
                if (Home < 0 || ::fchdir(Home) != 0) {
                    error = ENOTDIR;
                    continue;
                }
                moved = false;
            }
            pid_t started = 0;
            error = posix_spawn(&started, request.Program, request.Setup->Actions(), request.Setup->Attributes(),
                                request.Argv.data(), Environment);
            if (error != 0)
                continue;
            if (!reported) {
                WriteInt(Report, 0);
                ::close(Report);
                reported = true;
            }
            if (i + 1 == Chain->size())
                break; // the last one is left to init
            int status = 0;
            pid_t waited = 0;
            while ((waited = ::waitpid(started, &status, 0)) < 0 && errno == EINTR) {
            }
            // Exit status 0 is success; so is an end we cannot see, rather than a second window.
            if (waited != started || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
                break;
        }
        if (!reported)
            WriteInt(Report, error);
        ::_exit(0);
    }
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

std::vector<std::string> TerminalCandidates()
{
    std::vector<std::string> candidates;
    if (const char* terminal = std::getenv("TERMINAL"); terminal && *terminal)
        candidates.emplace_back(terminal);
    for (const char* known : {"x-terminal-emulator", "gnome-terminal", "konsole", "xfce4-terminal", "mate-terminal",
                              "lxterminal", "kitty", "alacritty", "foot", "xterm"})
        candidates.emplace_back(known);
    return candidates;
}

int SpawnDetached(const TSpawnRequest& aRequest)
{
    return SpawnDetachedChain({aRequest});
}

int SpawnDetachedChain(const std::vector<TSpawnRequest>& aChain)
{
    if (aChain.empty())
        return ENOENT;
    std::vector<TPrepared> chain;
    chain.reserve(aChain.size());
    for (const TSpawnRequest& request : aChain) {
        if (request.Program.empty() || request.Arguments.empty())
            return ENOENT;
        TPrepared& prepared = chain.emplace_back();
        prepared.Program = request.Program.c_str();
        prepared.Directory = request.Directory.empty() ? nullptr : request.Directory.c_str();
        for (const std::string& argument : request.Arguments)
            prepared.Argv.push_back(const_cast<char*>(argument.c_str()));
        prepared.Argv.push_back(nullptr);
        prepared.Setup = std::make_unique<TSpawnSetup>(request.DiscardOutput);
    }
    TWatcher watcher;
    watcher.Chain = &chain;
    watcher.Environment = environ;
    watcher.DefaultChild.sa_handler = SIG_DFL;
    sigemptyset(&watcher.DefaultChild.sa_mask);

    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return errno;
    watcher.Report = report[1];
    // A request with a folder moves the watcher; one after it without a folder starts where we are.
    watcher.Home = aChain.size() > 1 ? ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;

    const pid_t child = ::fork();
    if (child < 0) {
        const int error = errno;
        watcher.Close();
        ::close(report[0]);
        return error;
    }
    if (child == 0) {
        // Only async-signal-safe calls from here: the parent may have threads whose locks we
        // copied.
        ::close(report[0]);
        ::setsid();
        const pid_t grandchild = ForkInChild();
        if (grandchild < 0)
            WriteInt(report[1], errno);
        else if (grandchild == 0)
            watcher.Run();
        ::_exit(0);
    }
    watcher.Close();
    // The child exits at once. ECHILD means the host reaps children itself; the report still
    // says how the start went.
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    int result = 0;
    if (!ReadInt(report[0], result))
        result = ECHILD; // the watcher ended without a word
    ::close(report[0]);
    return result;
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

#include "Process.h"

#include "platform/posix/Spawn.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kavrinsvn {

namespace {

std::vector<char*> ArgvOf(const TArguments& aArguments)
{
    std::vector<char*> argv;
    for (const std::string& argument : aArguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// A pipe whose ends are closed when it goes; neither end is inherited by accident.
class TPipe {
public:
    TPipe()
    {
        if (::pipe2(FEnds, O_CLOEXEC) != 0)
            throw EStartError(std::string("cannot make a pipe: ") + std::strerror(errno));
    }
    ~TPipe()
    {
        CloseRead();
        CloseWrite();
    }
    TPipe(const TPipe&) = delete;
    TPipe& operator=(const TPipe&) = delete;

    int Read() const { return FEnds[0]; }
    int Write() const { return FEnds[1]; }
    void CloseRead() { Close(FEnds[0]); }
    void CloseWrite() { Close(FEnds[1]); }

private:
    int FEnds[2] = {-1, -1};

    static void Close(int& aEnd)
    {
        if (aEnd >= 0)
            ::close(aEnd);
        aEnd = -1;
    }
};

// Ignores the terminal's interrupt and quit keys while it lives, so that they end the program
// we wait for and not us.
class TIgnoreInterrupts {
public:
    TIgnoreInterrupts()
    {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGINT, &ignore, &FInterrupt);
        ::sigaction(SIGQUIT, &ignore, &FQuit);
    }
    ~TIgnoreInterrupts()
    {
        ::sigaction(SIGINT, &FInterrupt, nullptr);
        ::sigaction(SIGQUIT, &FQuit, nullptr);
    }
    TIgnoreInterrupts(const TIgnoreInterrupts&) = delete;
    TIgnoreInterrupts& operator=(const TIgnoreInterrupts&) = delete;

private:
    struct sigaction FInterrupt {};
    struct sigaction FQuit {};
};

// Starts aCommand, its standard input read from aInput and its output written to aOutput
// when they are not -1, its errors to /dev/null with aDiscardErrors; answers its process id.
pid_t Start(const TArguments& aCommand, int aInput, int aOutput, bool aDiscardErrors = false)
{
    const std::string program = aCommand.empty() ? std::string() : posix::FindInPath(aCommand.front());
    if (program.empty())
        throw EStartError((aCommand.empty() ? std::string("(nothing)") : aCommand.front()) +
                          ": not found on PATH");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (aInput >= 0)
        posix_spawn_file_actions_adddup2(&actions, aInput, STDIN_FILENO);
    if (aOutput >= 0)
        posix_spawn_file_actions_adddup2(&actions, aOutput, STDOUT_FILENO);
    if (aDiscardErrors)
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t all;
    sigfillset(&all);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    std::vector<char*> argv = ArgvOf(aCommand);
    pid_t started = 0;
    const int error = posix_spawn(&started, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        throw EStartError(program + ": cannot be started: " + std::strerror(error));
    return started;
}

int Wait(pid_t aProcess)
{
    int status = 0;
    while (::waitpid(aProcess, &status, 0) < 0) {
        if (errno != EINTR)
            return 128; // cannot happen for our own child; counted as a failure
    }
    return StatusOf(status);
}

} // namespace

int StatusOf(int aWaitStatus)
{
    if (WIFEXITED(aWaitStatus))
        return WEXITSTATUS(aWaitStatus);
    if (WIFSIGNALED(aWaitStatus))
        return 128 + WTERMSIG(aWaitStatus);
    return 128;
}

int Run(const TArguments& aCommand)
{
    TIgnoreInterrupts quiet;
    return Wait(Start(aCommand, -1, -1));
}

int RunPaged(const std::vector<TArguments>& aCommands, const TArguments& aPager)
{
    TIgnoreInterrupts quiet;
    TPipe pipe;
    pid_t pager = -1;
    if (!aPager.empty()) {
        try {
            pager = Start(aPager, pipe.Read(), -1);
        } catch (const EStartError&) {
            pager = -1; // no pager to read through: the output comes to us as it is
        }
    }
    // Only the pager reads: when it quits early, svn's next write ends svn rather than blocking.
    pipe.CloseRead();
    int result = 0;
    for (const TArguments& command : aCommands) {
        int status = 0;
        try {
            status = Wait(Start(command, -1, pager >= 0 ? pipe.Write() : -1));
        } catch (const EStartError&) {
            pipe.CloseWrite();
            if (pager >= 0)
                Wait(pager);
            throw;
        }
        if (result == 0)
            result = status;
    }
    pipe.CloseWrite(); // the pager sees the end of its input
    if (pager >= 0)
        Wait(pager);
    return result;
}

TCaptured Capture(const TArguments& aCommand, bool aDiscardErrors)
{
    TIgnoreInterrupts quiet;
    TPipe pipe;
    const pid_t process = Start(aCommand, -1, pipe.Write(), aDiscardErrors);
    pipe.CloseWrite();
    TCaptured captured;
    char buffer[4096];
    while (true) {
        const ssize_t count = ::read(pipe.Read(), buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        captured.Output.append(buffer, static_cast<std::size_t>(count));
    }
    captured.Status = Wait(process);
    return captured;
}

void Become(const std::string& aProgram, const TArguments& aArguments)
{
    std::vector<char*> argv = ArgvOf(aArguments);
    ::execv(aProgram.c_str(), argv.data());
    throw EStartError(aProgram + ": cannot be started: " + std::strerror(errno));
}

} // namespace kavrinsvn

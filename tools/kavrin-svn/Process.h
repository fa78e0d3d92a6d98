#pragma once
// Running svn and the pager: each program is started with posix_spawn from an argument
// vector, never through a shell, found through $PATH by its name (argv[0]), and waited for.
// While one runs, Ctrl-C and Ctrl-\ in the terminal go to it alone: this process ignores them
// and every program starts with the default signal handling.
#include <stdexcept>
#include <string>
#include <vector>

namespace kavrinsvn {

using TArguments = std::vector<std::string>;

// A program that could not be started; the message names it and why.
class EStartError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How a program ended: its exit code, or 128 and the number of the signal that ended it.
int StatusOf(int aWaitStatus);

// Runs aCommand on our own standard streams and answers how it ended.
int Run(const TArguments& aCommand);

// Runs each of aCommands in turn, their standard output piped into aPager, and answers the
// first status other than 0, else 0. With no pager, or one that cannot be started, the output
// comes straight to ours.
int RunPaged(const std::vector<TArguments>& aCommands, const TArguments& aPager);

struct TCaptured {
    int Status = 0;
    std::string Output;
};

// Runs aCommand and keeps what it writes to standard output; what it writes to standard error
// comes to ours, or with aDiscardErrors nowhere.
TCaptured Capture(const TArguments& aCommand, bool aDiscardErrors = false);

// Replaces this process with aProgram (the file to start) given aArguments; returns only by
// throwing EStartError.
[[noreturn]] void Become(const std::string& aProgram, const TArguments& aArguments);

} // namespace kavrinsvn

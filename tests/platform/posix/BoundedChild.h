#pragma once
// Runs a call in a child process that is stopped after a few seconds and, where no sanitizer
// reserves the address space, may not grow past 1 GB: a call that blocks or reads without end
// fails the test instead of holding it or filling the machine's memory.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <exception>
#include <functional>
#include <string>

namespace posix_test {

struct TBoundedOutcome {
    bool Ended = false;  // the child ran to its end within the time
    std::string Thrown;  // what the call threw; "no error" when it returned
    double Seconds = 0;
};

inline TBoundedOutcome RunBounded(const std::function<void()>& aCall, unsigned aSeconds = 10)
{
    int report[2];
    if (::pipe(report) != 0)
        throw std::runtime_error("pipe failed");
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        ::alarm(aSeconds);
#if !defined(__SANITIZE_ADDRESS__)
        const rlimit memory{1UL << 30, 1UL << 30};
        ::setrlimit(RLIMIT_AS, &memory);
#endif
        std::string thrown = "no error";
        try {
            aCall();
        } catch (const std::exception& e) {
            thrown = e.what();
        }
        [[maybe_unused]] const ssize_t put = ::write(report[1], thrown.data(), thrown.size());
        ::_exit(0);
    }
    ::close(report[1]);
    TBoundedOutcome outcome;
    char buffer[4096];
    for (ssize_t got; (got = ::read(report[0], buffer, sizeof buffer)) > 0;)
        outcome.Thrown.append(buffer, static_cast<std::size_t>(got));
    ::close(report[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    outcome.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    outcome.Ended = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return outcome;
}

} // namespace posix_test

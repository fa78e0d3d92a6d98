// A program for the launcher's tests: it records how it was started and can be held running.
//
// KAVRIN_RECORD_FILE names the record: the session id, the working directory and then each
// argument, every one followed by a zero byte, written whole (temporary file, then rename).
// When KAVRIN_RECORD_FAIL is the name it was started as (its argv[0]), it writes the record to
// "<record>.failed" instead and exits with 1, as a D-Bus call that nobody answered does. When
// KAVRIN_RECORD_GATE names a file, the program then waits up to ten seconds for that file to
// appear and writes "released" or "timed out" to "<record>.done", so a test can tell whether its
// caller waited.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

int main(int argc, char** argv)
{
    const char* variable = std::getenv("KAVRIN_RECORD_FILE");
    if (!variable)
        return 1;
    const char* failAs = std::getenv("KAVRIN_RECORD_FAIL");
    const bool fail = failAs && argc > 0 && std::strcmp(argv[0], failAs) == 0;
    const std::string record = std::string(variable) + (fail ? ".failed" : "");
    const std::string temp = record + ".part";
    {
        std::ofstream out(temp, std::ios::binary);
        out << ::getsid(0) << '\0' << std::filesystem::current_path().string() << '\0';
        for (int i = 0; i < argc; ++i)
            out << argv[i] << '\0';
    }
    std::filesystem::rename(temp, record);

    const char* gate = std::getenv("KAVRIN_RECORD_GATE");
    if (gate) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        bool released = false;
        while (!(released = std::filesystem::exists(gate)) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ofstream(record + ".done") << (released ? "released" : "timed out");
    }
    return fail ? 1 : 0;
}

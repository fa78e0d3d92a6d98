// A program for the launcher's tests: it records how it was started and can be held running.
//
// KAVRIN_RECORD_FILE names the record: the working directory and then each argument, every one
// followed by a zero byte, written whole (temporary file, then rename). When KAVRIN_RECORD_GATE
// names a file, the program then waits up to ten seconds for that file to appear and writes
// "released" or "timed out" to "<record>.done", so a test can tell whether its caller waited.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

int main(int argc, char** argv)
{
    const char* record = std::getenv("KAVRIN_RECORD_FILE");
    if (!record)
        return 1;
    const std::string temp = std::string(record) + ".part";
    {
        std::ofstream out(temp, std::ios::binary);
        out << std::filesystem::current_path().string() << '\0';
        for (int i = 0; i < argc; ++i)
            out << argv[i] << '\0';
    }
    std::filesystem::rename(temp, record);

    const char* gate = std::getenv("KAVRIN_RECORD_GATE");
    if (!gate)
        return 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool released = false;
    while (!(released = std::filesystem::exists(gate)) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ofstream(std::string(record) + ".done") << (released ? "released" : "timed out");
    return 0;
}

#pragma once
// What the benchmarks share: the floor most of them are measured against (listing a folder's
// names and kinds with std::filesystem, as a listing program reads them) and the console
// reporter that keeps each benchmark's time per iteration, so that a program can print its
// figures as ratios to that floor measured in the same run; the heap in use and the resident
// memory, for figures of memory; and the kernel's count of system calls.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <linux/perf_event.h>
#include <malloc.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kavrin_bench {

// The command line without the program's own size option (aOption is its "--name=" part), whose
// number, at least aLeast, goes to aValue; what is left is Qt's and Google Benchmark's.
inline std::vector<char*> TakeSizeOption(int argc, char** argv, const char* aOption, int& aValue, int aLeast)
{
    const std::size_t length = std::strlen(aOption);
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], aOption, length) == 0)
            aValue = std::max(aLeast, std::atoi(argv[i] + length));
        else
            rest.push_back(argv[i]);
    }
    return rest;
}

// One listing of the folder, as a listing program makes it.
inline void ListFolderOnce(const std::filesystem::path& aFolder)
{
    std::vector<std::pair<std::string, bool>> entries;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(aFolder))
        entries.emplace_back(entry.path().filename().string(), entry.is_directory());
    benchmark::DoNotOptimize(entries.data());
}

// The shapes of names the fill is measured with: short ASCII names ("unit000123.pas"), names of
// 32 bytes that share their first 17 ("kavrin_workbench_unit_000123.pas") and names with letters
// outside ASCII in both cases, several scripts side by side ("Überprüfung_000123.pas").
enum class TNameShape { Short, SharedPrefix, NonAscii };

inline const char* ShapeLabel(TNameShape aShape)
{
    switch (aShape) {
    case TNameShape::SharedPrefix:
        return "prefix32";
    case TNameShape::NonAscii:
        return "nonascii";
    default:
        return "short";
    }
}

// The name of entry aIndex of a folder of that shape; every thousandth entry is a folder.
inline std::string ShapedName(TNameShape aShape, int aIndex)
{
    const bool folder = aIndex % 1000 == 0;
    char name[64];
    switch (aShape) {
    case TNameShape::SharedPrefix:
        std::snprintf(name, sizeof name, folder ? "kavrin_workbench_fold_%06d.dir" : "kavrin_workbench_unit_%06d.pas",
                      aIndex);
        break;
    case TNameShape::NonAscii: {
        static const char* const Stems[] = {"Überprüfung", "übersicht", "Ελληνικά", "КИРИЛЛИЦА", "Ünïcödé", "éTÉ"};
        std::snprintf(name, sizeof name, folder ? "%s_%06d" : "%s_%06d.pas", Stems[aIndex % 6], aIndex);
        break;
    }
    default:
        std::snprintf(name, sizeof name, folder ? "folder%06d" : "unit%06d.pas", aIndex);
        break;
    }
    return name;
}

// A folder of aEntries empty entries of that shape (every thousandth a folder), made once and
// kept in the temporary folder for later runs. It is made under another name and renamed into
// place, so that runs side by side (ctest's smoke runs of several builds) never see half a
// folder.
inline std::filesystem::path ShapedFolder(int aEntries, TNameShape aShape = TNameShape::Short)
{
    namespace fs = std::filesystem;
    const std::string shape = aShape == TNameShape::Short ? std::string() : std::string(ShapeLabel(aShape)) + "-";
    const fs::path folder = fs::temp_directory_path() / ("kavrin-fill-bench-" + shape + std::to_string(aEntries));
    if (fs::exists(folder))
        return folder;
    const fs::path making = folder.string() + ".making-" + std::to_string(::getpid());
    fs::remove_all(making);
    fs::create_directories(making);
    for (int i = 0; i < aEntries; ++i) {
        const std::string path = (making / ShapedName(aShape, i)).string();
        if (i % 1000 == 0) {
            fs::create_directory(path);
        } else if (const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644); fd >= 0) {
            ::close(fd);
        }
    }
    std::error_code taken;
    fs::rename(making, folder, taken);
    if (taken)
        fs::remove_all(making);
    return folder;
}

// The bytes the heap holds now (mallinfo2): what a piece of work keeps is its growth.
inline std::size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// A line of /proc/self/status in bytes ("RssAnon", "VmHWM"); -1 when there is none.
inline long StatusBytes(const std::string& aField)
{
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == aField + ":") {
            long kilobytes = -1;
            status >> kilobytes;
            return kilobytes < 0 ? -1 : kilobytes * 1024;
        }
    return -1;
}

// The process's anonymous resident memory once the allocator has given back what is free: what
// a piece of work keeps is its growth.
inline long ResidentAnon()
{
    ::malloc_trim(0);
    return StatusBytes("RssAnon");
}

// The kernel's count of this thread's system calls (the raw_syscalls:sys_enter tracepoint).
class TSystemCalls {
public:
    TSystemCalls()
    {
        std::ifstream id("/sys/kernel/tracing/events/raw_syscalls/sys_enter/id");
        long config = -1;
        if (!(id >> config)) {
            std::ifstream old("/sys/kernel/debug/tracing/events/raw_syscalls/sys_enter/id");
            if (!(old >> config))
                return;
        }
        perf_event_attr attr{};
        attr.type = PERF_TYPE_TRACEPOINT;
        attr.size = sizeof attr;
        attr.config = static_cast<std::uint64_t>(config);
        attr.disabled = 0;
        FFd = static_cast<int>(::syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
    }
    ~TSystemCalls()
    {
        if (FFd >= 0)
            ::close(FFd);
    }
    TSystemCalls(const TSystemCalls&) = delete;
    TSystemCalls& operator=(const TSystemCalls&) = delete;
    bool Counting() const { return FFd >= 0; }
    // The count so far; reading it is one call, which the next count includes.
    long Count() const
    {
        long long count = 0;
        return FFd >= 0 && ::read(FFd, &count, sizeof count) == sizeof count ? static_cast<long>(count) : -1;
    }

private:
    int FFd = -1;
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                Times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    // Time per iteration by benchmark name, in the unit each benchmark reports.
    std::map<std::string, double> Times;
};

} // namespace kavrin_bench

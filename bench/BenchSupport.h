#pragma once
// What the benchmarks share: the floor most of them are measured against (listing a folder's
// names and kinds with std::filesystem, as a listing program reads them) and the console
// reporter that keeps each benchmark's time per iteration, so that a program can print its
// figures as ratios to that floor measured in the same run; and the heap in use, for figures of
// memory.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kavrin_bench {

// One listing of the folder, as a listing program makes it.
inline void ListFolderOnce(const std::filesystem::path& aFolder)
{
    std::vector<std::pair<std::string, bool>> entries;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(aFolder))
        entries.emplace_back(entry.path().filename().string(), entry.is_directory());
    benchmark::DoNotOptimize(entries.data());
}

// The bytes the heap holds now (mallinfo2): what a piece of work keeps is its growth.
inline std::size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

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

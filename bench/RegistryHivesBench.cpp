// The registry hives with many values in one key (the named filters are one string value
// each), from 1,000 to 64,000 values: reading the file into keys, writing the keys as a file,
// and one WriteValue through TRegistryHives (read, change and save the hive on disk). Each figure
// is the time per value; the ratio of the largest hive's to the smallest's, printed at the end,
// is 1 when the time grows in proportion to the number of values (a search through the values
// for each one read shows as 64x and more). Beside them, the floor of a load: the lines of the
// file kept as strings in a list. Goal: at most 1.5x. With --benchmark_repetitions=N each figure
// is the fastest of the N runs.
//
// Beside them, a hive of 64,000 names chosen to collide in an index keyed by nothing but the names
// (std::hash of the folded name, whose low bits pick the slot) against the same number taken as
// they come: the ratio of their loading times is 1 when no set of names can be chosen to collide.
// Goal: at most 3x.
#include "platform/posix/RegFileReader.h"
#include "platform/posix/RegFileWriter.h"
#include "platform/posix/TRegistryHives.h"
#include "rtl/Text.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* FiltersKey = "Software\\KavrinDelphi2010\\Filters";
constexpr int Smallest = 1000; // the first and the last of the sizes each benchmark runs
constexpr int Largest = 64000;

std::string HiveText(int aValues)
{
    std::string text = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\KavrinDelphi2010\\Filters]\n";
    for (int i = 0; i < aValues; ++i)
        text += "\"Filter " + std::to_string(i) + "\"=\"*.pas;*.dfm;*.r" + std::to_string(i) + "\"\n";
    return text + "\n";
}

// A hive of aValues filters whose names, chosen among "Filter N", all have the low bits of
// std::hash of their folded name below a 64th of a table of 131,072 slots.
std::string CraftedHiveText(int aValues)
{
    constexpr std::size_t TableSize = 1 << 17;
    std::string text = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\KavrinDelphi2010\\Filters]\n";
    for (long long i = 0, chosen = 0; chosen < aValues; ++i) {
        const std::string name = "Filter " + std::to_string(i);
        if ((std::hash<std::string_view>()(rtl::FoldedKey(name)) & (TableSize - 1)) >= TableSize / 64)
            continue;
        text += "\"" + name + "\"=\"*.pas;*.dfm;*.r" + std::to_string(i) + "\"\n";
        ++chosen;
    }
    return text + "\n";
}

void SetPerValue(benchmark::State& aState, int aValues)
{
    aState.counters["per_value"] =
        benchmark::Counter(aValues, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_LoadHive(benchmark::State& aState)
{
    const int values = static_cast<int>(aState.range(0));
    const std::string text = HiveText(values);
    for (auto _ : aState)
        benchmark::DoNotOptimize(posix::ReadRegFile(text, "bench.reg", "HKEY_CURRENT_USER"));
    SetPerValue(aState, values);
}
BENCHMARK(BM_LoadHive)->Arg(1000)->Arg(4000)->Arg(16000)->Arg(64000)->Unit(benchmark::kMillisecond);

void BM_LoadCraftedHive(benchmark::State& aState)
{
    const int values = static_cast<int>(aState.range(0));
    const std::string text = CraftedHiveText(values);
    for (auto _ : aState)
        benchmark::DoNotOptimize(posix::ReadRegFile(text, "bench.reg", "HKEY_CURRENT_USER"));
    SetPerValue(aState, values);
}
BENCHMARK(BM_LoadCraftedHive)->Arg(Largest)->Unit(benchmark::kMillisecond);

// The floor of a load: the file's lines kept as strings of their own, in a list, as the keys keep
// their values, and freed again.
void BM_KeepLines(benchmark::State& aState)
{
    const int values = static_cast<int>(aState.range(0));
    const std::string text = HiveText(values);
    for (auto _ : aState) {
        std::list<std::string> lines;
        for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.emplace_back(text, start, end - start);
        benchmark::DoNotOptimize(lines);
    }
    SetPerValue(aState, values);
}
BENCHMARK(BM_KeepLines)->Arg(1000)->Arg(4000)->Arg(16000)->Arg(64000)->Unit(benchmark::kMillisecond);

void BM_WriteHive(benchmark::State& aState)
{
    const int values = static_cast<int>(aState.range(0));
    const auto tree = posix::ReadRegFile(HiveText(values), "bench.reg", "HKEY_CURRENT_USER");
    for (auto _ : aState)
        benchmark::DoNotOptimize(posix::WriteRegFile(*tree));
    SetPerValue(aState, values);
}
BENCHMARK(BM_WriteHive)->Arg(1000)->Arg(4000)->Arg(16000)->Arg(64000)->Unit(benchmark::kMillisecond);

void BM_WriteValue(benchmark::State& aState)
{
    const int values = static_cast<int>(aState.range(0));
    const fs::path folder = fs::temp_directory_path() / ("kavrin-registry-bench-" + std::to_string(values));
    fs::create_directories(folder);
    const std::string file = (folder / "HKEY_CURRENT_USER.reg").string();
    std::ofstream(file, std::ios::binary) << HiveText(values);
    posix::TRegistryHives hives(file, (folder / "HKEY_LOCAL_MACHINE.reg").string());
    int round = 0;
    for (auto _ : aState)
        hives.WriteValue(host::TRegRootKey::HKEY_CURRENT_USER, FiltersKey, "Filter 0",
                         host::TRegValue::String("*.r" + std::to_string(++round)));
    SetPerValue(aState, values);
    fs::remove_all(folder);
}
BENCHMARK(BM_WriteValue)->Arg(1000)->Arg(4000)->Arg(16000)->Arg(64000)->Unit(benchmark::kMillisecond);

class PerValueReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& aRuns) override
    {
        ConsoleReporter::ReportRuns(aRuns);
        for (const Run& run : aRuns)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.counters.count("per_value"))
                if (auto [slot, added] = PerValue.try_emplace(run.benchmark_name(), run.counters.at("per_value"));
                    !added)
                    slot->second = std::min(slot->second, double(run.counters.at("per_value")));
    }
    std::map<std::string, double> PerValue; // seconds per value
};

void PrintRatio(const PerValueReporter& aReporter, const char* aName, const char* aWhat)
{
    const auto small = aReporter.PerValue.find(std::string(aName) + "/" + std::to_string(Smallest));
    const auto large = aReporter.PerValue.find(std::string(aName) + "/" + std::to_string(Largest));
    if (small == aReporter.PerValue.end() || large == aReporter.PerValue.end() || small->second <= 0)
        return;
    std::printf("  %-30s %8.3f us per value at %d, %8.3f us at %d: %5.2fx (goal at most 1.5x)\n", aWhat,
                small->second * 1e6, Smallest, large->second * 1e6, Largest, large->second / small->second);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    PerValueReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\nOne key with many values, time per value of the largest hive against the smallest:\n");
    PrintRatio(reporter, "BM_KeepLines", "keeping the lines (a floor)");
    PrintRatio(reporter, "BM_LoadHive", "loading the hive");
    PrintRatio(reporter, "BM_WriteHive", "writing the hive");
    PrintRatio(reporter, "BM_WriteValue", "one WriteValue, saved on disk");
    const auto random = reporter.PerValue.find("BM_LoadHive/" + std::to_string(Largest));
    const auto crafted = reporter.PerValue.find("BM_LoadCraftedHive/" + std::to_string(Largest));
    if (random != reporter.PerValue.end() && crafted != reporter.PerValue.end() && random->second > 0)
        std::printf("\n%d names chosen to collide against as many taken as they come, loading the hive:\n"
                    "  %8.3f us per value against %8.3f us: %5.2fx (goal at most 3x)\n",
                    Largest, crafted->second * 1e6, random->second * 1e6, crafted->second / random->second);
    return 0;
}

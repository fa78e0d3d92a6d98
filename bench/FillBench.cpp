// Filling the shell tree (headless, no renderer) with a folder of many entries, against the
// floors of reading the same folder in the same run: raw getdents64 and a lean readdir listing
// into a vector of strings; and its peers: a std::filesystem listing and Qt's QFileSystemModel
// loaded in full. Folders of --entries=N / 10, N and 10 N entries (100,000 unless told otherwise)
// show how the time per entry grows with the folder; tearing the tree down is timed apart from
// filling it. Folders of N entries of the other shapes of names (32 bytes sharing a prefix, names
// outside ASCII: BenchSupport.h) are filled against getdents64 of the same folder. Selecting a
// file made after the folder was filled is timed against the fill. The fill of each shape is
// also paired with getdents64 iteration by iteration (BM_FillPaired), for the ratios to the floor.
//
// Every figure is a Google Benchmark run, so scripts/bench can read them from its JSON report.
// The repetitions of all of them are run interleaved in a random order (unless the command line
// says otherwise), so that a figure and the floor it is divided by are taken over the same span
// of the run: a machine whose load changes from second to second moves both alike, not one.
#include "host/TOSServices.h"
#include "platform/posix/TLargePages.h"
#include "platform/posix/TShellNamespace.h"
#include "shellctrls/TShellFolder.h"
#include "shellctrls/TShellTreeView.h"
#include "shellctrls/TTreeNode.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFileSystemModel>
#include <QGuiApplication>

#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

int g_entries = 100000;

fs::path Folder(int aEntries, kavrin_bench::TNameShape aShape = kavrin_bench::TNameShape::Short)
{
    return kavrin_bench::ShapedFolder(aEntries, aShape);
}

int SizeOf(const benchmark::State& aState)
{
    return static_cast<int>(aState.range(0));
}

void SetEntries(benchmark::State& aState, int aEntries)
{
    aState.counters["entries"] = aEntries;
    aState.SetItemsProcessed(static_cast<std::int64_t>(aState.iterations()) * aEntries);
}

// The floor: every entry's name and type as the kernel hands them out.
void ReadEveryEntry(const std::string& aFolder, std::vector<char>& aBuffer)
{
    const int fd = ::open(aFolder.c_str(), O_RDONLY | O_DIRECTORY);
    std::size_t entries = 0;
    std::size_t nameBytes = 0;
    long read = 0;
    while ((read = ::syscall(SYS_getdents64, fd, aBuffer.data(), aBuffer.size())) > 0)
        for (long offset = 0; offset < read;) {
            const auto* entry = reinterpret_cast<const dirent64*>(aBuffer.data() + offset);
            nameBytes += std::strlen(entry->d_name) + (entry->d_type == DT_DIR);
            ++entries;
            offset += entry->d_reclen;
        }
    ::close(fd);
    benchmark::DoNotOptimize(entries);
    benchmark::DoNotOptimize(nameBytes);
}

void BM_Getdents(benchmark::State& state, kavrin_bench::TNameShape aShape)
{
    const std::string folder = Folder(SizeOf(state), aShape).string();
    std::vector<char> buffer(1 << 16);
    for (auto _ : state)
        ReadEveryEntry(folder, buffer);
    SetEntries(state, SizeOf(state));
}

// The second floor: a lean listing, each entry's name and kind through readdir into a vector.
void BM_ReadDir(benchmark::State& state)
{
    const std::string folder = Folder(SizeOf(state)).string();
    for (auto _ : state) {
        std::vector<std::pair<std::string, bool>> entries;
        if (DIR* dir = ::opendir(folder.c_str())) {
            while (const dirent* entry = ::readdir(dir))
                entries.emplace_back(entry->d_name, entry->d_type == DT_DIR);
            ::closedir(dir);
        }
        benchmark::DoNotOptimize(entries.data());
    }
    SetEntries(state, SizeOf(state));
}

// The peer a listing program is: names and kinds through std::filesystem.
void BM_ListFolder(benchmark::State& state)
{
    const fs::path folder = Folder(SizeOf(state));
    for (auto _ : state)
        kavrin_bench::ListFolderOnce(folder);
    SetEntries(state, SizeOf(state));
}

// The peer: Qt's file-system model with the folder loaded in full (its own thread reads the
// folder and every entry's attributes; the rows are there once it says the folder is loaded).
void BM_QFileSystemModel(benchmark::State& state)
{
    const QString folder = QString::fromStdString(Folder(SizeOf(state)).string());
    for (auto _ : state) {
        QFileSystemModel model;
        const QModelIndex root = model.setRootPath(folder);
        QElapsedTimer timer;
        timer.start();
        while (model.rowCount(root) < SizeOf(state) && timer.elapsed() < 600000) {
            if (model.canFetchMore(root))
                model.fetchMore(root);
            QGuiApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
        if (model.rowCount(root) < SizeOf(state))
            state.SkipWithError("the model did not load the folder");
    }
    SetEntries(state, SizeOf(state));
}

// The tree as the explorer uses it: files and folders, and an OnAddFolder handler that reads
// each item's path and kind as the explorer's filter does.
std::unique_ptr<shellctrls::TShellTreeView> MakeTree(std::size_t& aPathBytes)
{
    auto tree = std::make_unique<shellctrls::TShellTreeView>(nullptr);
    tree->SetObjectTypes({shellctrls::otFolders, shellctrls::otNonFolders});
    tree->OnAddFolder = [&aPathBytes](vcl::TObject*, shellctrls::TShellFolder* aFolder, bool& aCanAdd) {
        aPathBytes += aFolder->PathName().size();
        aCanAdd = aFolder->IsFolder() || !aFolder->PathName().empty();
    };
    return tree;
}

// Ours: rooting a tree at the folder, which reads it and builds a node for every entry.
void BM_FillTree(benchmark::State& state, kavrin_bench::TNameShape aShape)
{
    const std::string folder = Folder(SizeOf(state), aShape).string();
    std::size_t pathBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto tree = MakeTree(pathBytes);
        state.ResumeTiming();
        tree->SetRoot(folder);
        state.PauseTiming();
        if (tree->Items().GetFirstNode()->Count() != SizeOf(state))
            state.SkipWithError("the tree holds another number of entries than the folder");
        tree.reset();
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(pathBytes);
    SetEntries(state, SizeOf(state));
}

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point aStart)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - aStart).count();
}

double Median(std::vector<double> aValues)
{
    std::sort(aValues.begin(), aValues.end());
    const std::size_t middle = aValues.size() / 2;
    return aValues.size() % 2 == 1 ? aValues[middle] : (aValues[middle - 1] + aValues[middle]) / 2;
}

// Ours against the floor, paired: each iteration reads the folder with getdents64 and fills a
// tree from it, each first in turn, so that the two are taken at the same moment of the machine.
// The counters fill_ms and floor_ms are the medians over the pairs, which a burst of other work
// during a few of them does not move; the iteration's time is the fill's.
void BM_FillPaired(benchmark::State& state, kavrin_bench::TNameShape aShape)
{
    const std::string folder = Folder(SizeOf(state), aShape).string();
    std::vector<char> buffer(1 << 16);
    std::size_t pathBytes = 0;
    std::vector<double> fills;
    std::vector<double> floors;
    for (auto _ : state) {
        const bool floorFirst = fills.size() % 2 == 0;
        auto tree = MakeTree(pathBytes);
        double floor = 0;
        if (floorFirst) {
            const auto start = Clock::now();
            ReadEveryEntry(folder, buffer);
            floor = MsSince(start);
        }
        const auto start = Clock::now();
        tree->SetRoot(folder);
        const double fill = MsSince(start);
        if (tree->Items().GetFirstNode()->Count() != SizeOf(state)) {
            state.SkipWithError("the tree holds another number of entries than the folder");
            break;
        }
        tree.reset();
        if (!floorFirst) {
            const auto floorStart = Clock::now();
            ReadEveryEntry(folder, buffer);
            floor = MsSince(floorStart);
        }
        state.SetIterationTime(fill / 1000);
        fills.push_back(fill);
        floors.push_back(floor);
    }
    if (!fills.empty()) {
        state.counters["fill_ms"] = Median(fills);
        state.counters["floor_ms"] = Median(floors);
    }
    benchmark::DoNotOptimize(pathBytes);
    SetEntries(state, SizeOf(state));
}

// The time per entry of a large folder (10 N) against a small one (N / 10), the two taken in
// each iteration, each first in turn, so that both see the machine alike: one fill of the large
// folder, and the median of nine fills of the small one; the same for getdents64 of both. The
// counters are the medians over the iterations, in microseconds per entry.
void BM_PerEntryPaired(benchmark::State& state)
{
    const int large = SizeOf(state);
    const int small = std::max(1, large / 100);
    const std::string largeFolder = Folder(large).string();
    const std::string smallFolder = Folder(small).string();
    std::vector<char> buffer(1 << 16);
    std::size_t pathBytes = 0;
    // A fill's time in ms, or a negative one when the tree lacks entries.
    const auto fill = [&](const std::string& aFolder, int aEntries) {
        auto tree = MakeTree(pathBytes);
        const auto start = Clock::now();
        tree->SetRoot(aFolder);
        const double ms = MsSince(start);
        return tree->Items().GetFirstNode()->Count() == aEntries ? ms : -1.0;
    };
    const auto read = [&](const std::string& aFolder) {
        const auto start = Clock::now();
        ReadEveryEntry(aFolder, buffer);
        return MsSince(start);
    };
    std::vector<double> fillsLarge, fillsSmall, floorsLarge, floorsSmall;
    for (auto _ : state) {
        const bool largeFirst = fillsLarge.size() % 2 == 0;
        const auto start = Clock::now();
        double fillLarge = 0;
        double floorLarge = 0;
        if (largeFirst) {
            fillLarge = fill(largeFolder, large);
            floorLarge = read(largeFolder);
        }
        std::vector<double> smallFills;
        std::vector<double> smallFloors;
        for (int i = 0; i < 9; ++i) {
            smallFills.push_back(fill(smallFolder, small));
            smallFloors.push_back(read(smallFolder));
        }
        if (!largeFirst) {
            fillLarge = fill(largeFolder, large);
            floorLarge = read(largeFolder);
        }
        if (fillLarge < 0 || *std::min_element(smallFills.begin(), smallFills.end()) < 0) {
            state.SkipWithError("the tree holds another number of entries than the folder");
            break;
        }
        state.SetIterationTime(MsSince(start) / 1000);
        fillsLarge.push_back(fillLarge * 1000 / large);
        floorsLarge.push_back(floorLarge * 1000 / large);
        fillsSmall.push_back(Median(smallFills) * 1000 / small);
        floorsSmall.push_back(Median(smallFloors) * 1000 / small);
    }
    if (!fillsLarge.empty()) {
        state.counters["fill_large_us"] = Median(fillsLarge);
        state.counters["fill_small_us"] = Median(fillsSmall);
        state.counters["floor_large_us"] = Median(floorsLarge);
        state.counters["floor_small_us"] = Median(floorsSmall);
    }
    benchmark::DoNotOptimize(pathBytes);
}

// Ours: freeing a filled tree.
void BM_TearDownTree(benchmark::State& state)
{
    const std::string folder = Folder(SizeOf(state)).string();
    std::size_t pathBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto tree = MakeTree(pathBytes);
        tree->SetRoot(folder);
        state.ResumeTiming();
        tree.reset();
    }
    SetEntries(state, SizeOf(state));
}

// Ours: selecting a file made after the folder was filled, as the explorer does when the editor
// saved a new file there.
void BM_SelectNewFile(benchmark::State& state)
{
    const fs::path folder = Folder(SizeOf(state));
    std::size_t pathBytes = 0;
    auto tree = MakeTree(pathBytes);
    tree->SetRoot(folder.string());
    std::vector<fs::path> made;
    for (auto _ : state) {
        state.PauseTiming();
        made.push_back(folder / ("made" + std::to_string(made.size()) + ".pas"));
        ::close(::open(made.back().c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
        state.ResumeTiming();
        tree->SetPath(made.back().string());
        state.PauseTiming();
        if (tree->GetPath() != made.back().string()) {
            state.SkipWithError("the file made is not selected");
            break;
        }
        state.ResumeTiming();
    }
    for (const fs::path& file : made)
        fs::remove(file);
    SetEntries(state, SizeOf(state));
}

} // namespace

int main(int argc, char** argv)
{
    static char interleaved[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> args = kavrin_bench::TakeSizeOption(argc, argv, "--entries=", g_entries, 100);
    const auto asksInterleaving = [](const char* aArgument) { return std::strncmp(aArgument, interleaved, 38) == 0; };
    if (std::none_of(args.begin(), args.end(), asksInterleaving))
        args.push_back(interleaved);
    int count = static_cast<int>(args.size());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(count, args.data());
    benchmark::Initialize(&count, args.data());

    posix::TShellNamespace shell;
    host::TOSServices os;
    os.Namespace = &shell;
    os.Memory = &posix::LargePages();
    const host::TOSServices previous = host::SetOS(os);

    using kavrin_bench::TNameShape;
    for (const int entries : {g_entries / 10, g_entries, g_entries * 10}) {
        Folder(entries);
        for (auto* bench : {benchmark::RegisterBenchmark("BM_Getdents", BM_Getdents, TNameShape::Short),
                            benchmark::RegisterBenchmark("BM_ReadDir", BM_ReadDir),
                            benchmark::RegisterBenchmark("BM_ListFolder", BM_ListFolder),
                            benchmark::RegisterBenchmark("BM_FillTree", BM_FillTree, TNameShape::Short)})
            bench->Arg(entries)->Unit(benchmark::kMillisecond)->UseRealTime();
        // Each timed tear-down needs an untimed fill first: a fixed number of them.
        benchmark::RegisterBenchmark("BM_TearDownTree", BM_TearDownTree)
            ->Arg(entries)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(entries > 100000 ? 3 : 10);
        if (entries == g_entries)
            benchmark::RegisterBenchmark("BM_QFileSystemModel", BM_QFileSystemModel)
                ->Arg(entries)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
    }
    benchmark::RegisterBenchmark("BM_PerEntryPaired", BM_PerEntryPaired)
        ->Arg(g_entries * 10)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(5);
    // The fill paired with its floor, N entries of every shape of names, named by their shape:
    // the ratios of the fill to getdents64.
    for (const TNameShape shape : {TNameShape::Short, TNameShape::SharedPrefix, TNameShape::NonAscii})
        benchmark::RegisterBenchmark((std::string("BM_FillPaired/") + kavrin_bench::ShapeLabel(shape)).c_str(), BM_FillPaired, shape)
            ->Arg(g_entries)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(g_entries > 100000 ? 5 : 30);
    // Each iteration adds a file to the folder; the files go at the end.
    benchmark::RegisterBenchmark("BM_SelectNewFile", BM_SelectNewFile)
        ->Arg(g_entries)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(20);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    host::SetOS(previous);
    return 0;
}

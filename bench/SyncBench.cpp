// Following the editor to a file in a folder of many entries (10,000 unless --entries=N says
// otherwise): each switch between two files in two such folders re-roots the explorer's tree at
// the file's folder and selects the file, as SyncExplorerToFile does when the user switches
// editor tabs. The floor is listing one of the folders with std::filesystem in the same run; the
// figure is printed as a ratio to it.
#include "TSimSession.h"
#include "expert/uExplorerExpert.h"
#include "explorer/uExplorer.h"
#include "notifier/uNotifier.h"
#include "shellctrls/ShellClasses.h"
#include "shellctrls/TShellTreeView.h"
#include "vcl/TClassRegistry.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

int g_entries = 10000;
fs::path g_folders[2];

// Two folders of g_entries files each (a few sub-folders among them), made once per run.
void MakeFolders()
{
    for (int f = 0; f < 2; ++f) {
        fs::path& folder = g_folders[f];
        folder = fs::temp_directory_path() / ("kavrin-sync-bench-" + std::to_string(g_entries) + "-" + std::to_string(f));
        if (fs::exists(folder / "done"))
            continue;
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (int i = 0; i < g_entries; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, i % 1000 == 0 ? "folder%06d" : "unit%06d.pas", i);
            if (i % 1000 == 0)
                fs::create_directory(folder / name);
            else
                std::ofstream(folder / name).put('\n');
        }
        std::ofstream(folder / "done");
    }
}

void BM_ListFolder(benchmark::State& state)
{
    for (auto _ : state)
        kavrin_bench::ListFolderOnce(g_folders[0]);
}
BENCHMARK(BM_ListFolder)->Unit(benchmark::kMillisecond);

// One editor switch per iteration, alternating between a file in each folder.
void BM_SyncToFile(benchmark::State& state)
{
    uExplorer::TfrmExplorer::CreateExplorerDockForm();
    uExplorer::TfrmExplorer& explorer = *uExplorer::frmExplorerInstance;
    auto unit = [](int aIndex) {
        char name[32];
        std::snprintf(name, sizeof name, "unit%06d.pas", aIndex % 1000 == 0 ? aIndex + 1 : aIndex);
        return std::string(name);
    };
    const std::string files[2] = {(g_folders[0] / unit(g_entries / 2)).string(),
                                  (g_folders[1] / unit(g_entries - 2)).string()};
    int next = 0;
    for (auto _ : state) {
        uNotifier::SyncExplorerToFile(files[next]);
        if (explorer.ShellTreeView1->GetPath() != files[next])
            state.SkipWithError("the file is not selected");
        next = 1 - next;
    }
    uExplorer::TfrmExplorer::RemoveExplorerDockForm();
}
BENCHMARK(BM_SyncToFile)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    std::vector<char*> args = kavrin_bench::TakeSizeOption(argc, argv, "--entries=", g_entries, 1000);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    MakeFolders();
    kavrin_bench::RatioReporter reporter;
    {
        sim::TSimSession session;
        shellctrls::RegisterShellClasses(vcl::ClassRegistry());
        uNotifier::Initialize();
        benchmark::RunSpecifiedBenchmarks(&reporter);
        uNotifier::Finalize();
        shellctrls::UnregisterShellClasses(vcl::ClassRegistry());
    }
    benchmark::Shutdown();

    const auto floor = reporter.Times.find("BM_ListFolder");
    const auto sync = reporter.Times.find("BM_SyncToFile");
    if (floor == reporter.Times.end() || sync == reporter.Times.end() || floor->second <= 0)
        return 0;
    std::printf("\n%d entries: an editor switch takes %.2f ms, %.2fx listing the folder with std::filesystem "
                "(%.2f ms)\n",
                g_entries, sync->second, sync->second / floor->second, floor->second);
    return 0;
}

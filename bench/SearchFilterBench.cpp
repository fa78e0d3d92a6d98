// The explorer's search and filter on a folder of many files (100,000 unless --entries=N says
// otherwise), each against its floor in the same run:
//  - one keystroke of type-ahead search, the match near the end of the tree, against a plain loop
//    that folds and compares the same strings;
//  - applying a filter (the tree rebuilt, every item asked for admission), against listing the
//    folder with std::filesystem.
#include "TSimSession.h"
#include "expert/uExplorerExpert.h"
#include "explorer/uExplorer.h"
#include "rtl/Text.h"
#include "shellctrls/ShellClasses.h"
#include "shellctrls/TShellTreeView.h"
#include "shellctrls/TTreeNode.h"
#include "shellctrls/TTreeNodes.h"
#include "vcl/TClassRegistry.h"
#include "vcl/TEdit.h"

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

int g_entries = 100000;
fs::path g_folder;
uExplorer::TfrmExplorer* g_explorer = nullptr;

void MakeFolder()
{
    g_folder = fs::temp_directory_path() / ("kavrin-search-bench-" + std::to_string(g_entries));
    if (fs::exists(g_folder / "done"))
        return;
    fs::remove_all(g_folder);
    fs::create_directories(g_folder);
    for (int i = 0; i < g_entries; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, i % 2 ? "Unit%06d.pas" : "Form%06d.dfm", i);
        std::ofstream(g_folder / name).put('\n');
    }
    std::ofstream(g_folder / "done");
}

// The text whose match sits near the end of the tree.
std::string LateText()
{
    char name[32];
    std::snprintf(name, sizeof name, "unit%06d", g_entries - 3);
    return name;
}

void BM_FoldAndCompareLoop(benchmark::State& state)
{
    std::vector<std::string> texts;
    const shellctrls::TTreeNodes& items = g_explorer->ShellTreeView1->Items();
    for (int i = 0; i < items.Count(); ++i)
        texts.push_back(items[i]->Text());
    const std::string text = LateText();
    for (auto _ : state) {
        int found = -1;
        for (std::size_t i = 0; i < texts.size() && found < 0; ++i)
            if (rtl::StartsText(text, texts[i]))
                found = static_cast<int>(i);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_FoldAndCompareLoop)->Unit(benchmark::kMillisecond);

void BM_SearchKeystroke(benchmark::State& state)
{
    const std::string text = LateText();
    bool flip = false;
    for (auto _ : state) {
        // Each change of the edit's text is one keystroke's search.
        g_explorer->edSearch->SetText(flip ? text : text + "x");
        flip = !flip;
    }
    g_explorer->edSearch->SetText(text);
    if (g_explorer->ShellTreeView1->GetPath().find(text.substr(4)) == std::string::npos)
        state.SkipWithError("the search did not find the late node");
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond);

void BM_ListFolder(benchmark::State& state)
{
    for (auto _ : state)
        kavrin_bench::ListFolderOnce(g_folder);
}
BENCHMARK(BM_ListFolder)->Unit(benchmark::kMillisecond);

void BM_ApplyFilter(benchmark::State& state)
{
    bool flip = false;
    for (auto _ : state) {
        g_explorer->StartFilter(flip ? "*.pas" : "*.dfm", "");
        flip = !flip;
    }
    g_explorer->StartFilter("", "");
}
BENCHMARK(BM_ApplyFilter)->Unit(benchmark::kMillisecond);

void PrintRatio(const kavrin_bench::RatioReporter& aReporter, const char* aOurs, const char* aFloor, const char* aWhat)
{
    const auto ours = aReporter.Times.find(aOurs);
    const auto floor = aReporter.Times.find(aFloor);
    if (ours == aReporter.Times.end() || floor == aReporter.Times.end() || floor->second <= 0)
        return;
    std::printf("  %-34s %8.2f ms  %5.2fx its floor (%.2f ms; goal at most 2x)\n", aWhat, ours->second,
                ours->second / floor->second, floor->second);
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<char*> args = kavrin_bench::TakeSizeOption(argc, argv, "--entries=", g_entries, 100);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    MakeFolder();
    kavrin_bench::RatioReporter reporter;
    {
        sim::TSimSession session;
        shellctrls::RegisterShellClasses(vcl::ClassRegistry());
        uExplorerExpert::Initialize();
        uExplorer::TfrmExplorer::CreateExplorerDockForm();
        g_explorer = uExplorer::frmExplorerInstance.get();
        g_explorer->ShellTreeView1->SetRoot(g_folder.string());
        benchmark::RunSpecifiedBenchmarks(&reporter);
        uExplorerExpert::Finalize();
        shellctrls::UnregisterShellClasses(vcl::ClassRegistry());
    }
    benchmark::Shutdown();
    std::printf("\n%d files:\n", g_entries);
    PrintRatio(reporter, "BM_SearchKeystroke", "BM_FoldAndCompareLoop", "one keystroke of search");
    PrintRatio(reporter, "BM_ApplyFilter", "BM_ListFolder", "applying a filter");
    return 0;
}

// Opening a folder of many entries (100,000 unless --entries=N says otherwise) in the
// workbench's shell tree, against listing the same folder with std::filesystem in the same run.
// The tree's figure covers the whole way to the screen: the namespace reading the folder, the
// tree's nodes, the lazy model's reset and the view's layout and paint of the rows it shows.
// Scrolling to the end of the opened folder shows that the window stays responsive. Each figure
// is printed as a ratio to the listing.
#include "ShellTreeModel.h"
#include "ShellTreeWidget.h"
#include "host/TOSServices.h"
#include "platform/posix/TShellNamespace.h"
#include "shellctrls/TShellTreeView.h"
#include "shellctrls/TTreeNode.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>
#include <QScrollBar>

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

// A folder of g_entries empty files (a few sub-folders among them), made once per run.
void MakeFolder()
{
    g_folder = fs::temp_directory_path() / ("kavrin-tree-bench-" + std::to_string(g_entries));
    if (fs::exists(g_folder / "done"))
        return;
    fs::remove_all(g_folder);
    fs::create_directories(g_folder);
    for (int i = 0; i < g_entries; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, i % 1000 == 0 ? "folder%06d" : "unit%06d.pas", i);
        if (i % 1000 == 0)
            fs::create_directory(g_folder / name);
        else
            std::ofstream(g_folder / name).put('\n');
    }
    std::ofstream(g_folder / "done");
}

// The floor: the names and kinds of the folder's entries, as a listing program reads them.
void BM_ListFolder(benchmark::State& state)
{
    for (auto _ : state)
        kavrin_bench::ListFolderOnce(g_folder);
    state.counters["entries"] = static_cast<double>(g_entries);
}
BENCHMARK(BM_ListFolder)->Unit(benchmark::kMillisecond);

// The tree rooted at the folder, shown: read, built, modelled, laid out and painted.
void BM_OpenInTree(benchmark::State& state)
{
    for (auto _ : state) {
        shellctrls::TShellTreeView tree(nullptr);
        tree.SetObjectTypes({shellctrls::otFolders, shellctrls::otNonFolders});
        workbench::ShellTreeWidget widget(tree, nullptr);
        widget.resize(320, 600);
        tree.SetRoot(g_folder.string());
        widget.resetModel();
        const QPixmap shown = widget.grab();
        benchmark::DoNotOptimize(shown.cacheKey());
        if (tree.Items().GetFirstNode()->Count() < g_entries)
            state.SkipWithError("the tree holds fewer entries than the folder");
    }
}
BENCHMARK(BM_OpenInTree)->Unit(benchmark::kMillisecond);

// With the folder open: a scroll to its end and the paint of what shows there.
void BM_ScrollOpenTree(benchmark::State& state)
{
    shellctrls::TShellTreeView tree(nullptr);
    tree.SetObjectTypes({shellctrls::otFolders, shellctrls::otNonFolders});
    workbench::ShellTreeWidget widget(tree, nullptr);
    widget.resize(320, 600);
    tree.SetRoot(g_folder.string());
    widget.resetModel();
    widget.grab();
    bool top = false;
    for (auto _ : state) {
        widget.verticalScrollBar()->setValue(top ? 0 : widget.verticalScrollBar()->maximum());
        top = !top;
        const QPixmap shown = widget.grab();
        benchmark::DoNotOptimize(shown.cacheKey());
    }
}
BENCHMARK(BM_ScrollOpenTree)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--entries=", 10) == 0)
            g_entries = std::max(1, std::atoi(argv[i] + 10));
        else
            args.push_back(argv[i]);
    }
    int count = static_cast<int>(args.size());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(count, args.data());
    benchmark::Initialize(&count, args.data());
    MakeFolder();
    posix::TShellNamespace shell;
    host::TOSServices os;
    os.Namespace = &shell;
    const host::TOSServices previous = host::SetOS(os);

    kavrin_bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    host::SetOS(previous);

    const auto floor = reporter.Times.find("BM_ListFolder");
    if (floor == reporter.Times.end() || floor->second <= 0)
        return 0;
    std::printf("\n%d entries, against listing them with std::filesystem (%.1f ms):\n", g_entries, floor->second);
    for (const auto& [name, time] : reporter.Times)
        if (name != floor->first)
            std::printf("  %-20s %8.1f ms  %6.1fx the listing\n", name.c_str(), time, time / floor->second);
    return 0;
}

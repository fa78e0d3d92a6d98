// The shell tree's memory, as the process's anonymous resident memory (RssAnon) grows, each
// figure read after the allocator has been asked to give back what is free (malloc_trim), in a
// program of its own so that no other benchmark's heap is in the way:
// - a folder of --entries=N (100,000 unless told otherwise) filled, per node, for short names and
//   for 32-byte names sharing a prefix (BenchSupport.h), and the same folder ten levels down;
// - the same folder with every item's shell data asked for (its path read, as a handler walking
//   the tree does);
// - a bushy tree (ten folders in each folder, five levels: 111,111 folders) fully expanded;
// - the fill's peak against what it keeps (VmHWM, reset before the fill);
// - the workbench's view of the folder, expanded and painted, per row.
// Each is measured after one fill of the same kind, so that what a process sets up once (tables,
// caches, listing buffers kept between fills) is not counted per node; what the first fill of
// the folder leaves behind once its tree is gone is a figure of its own.
//
// Every figure is a counter of a one-iteration Google Benchmark run, so scripts/bench can read
// them from its JSON report.
#include "ShellTreeWidget.h"
#include "host/TOSServices.h"
#include "platform/posix/TLargePages.h"
#include "platform/posix/TShellNamespace.h"
#include "shellctrls/TShellFolder.h"
#include "shellctrls/TShellTreeView.h"
#include "shellctrls/TTreeNode.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using kavrin_bench::TNameShape;

int g_entries = 100000;

// The folder of g_entries reached ten levels below a root: nine nested folders with long names
// and, in the last, a link to that folder, so that every path in it is long.
fs::path DeepParent()
{
    fs::path parent = fs::temp_directory_path() / ("kavrin-fill-bench-deep-" + std::to_string(g_entries));
    for (int level = 1; level < 10; ++level)
        parent /= "a folder at level " + std::to_string(level);
    return parent;
}

fs::path DeepRoot()
{
    const fs::path parent = DeepParent();
    fs::create_directories(parent);
    std::error_code exists;
    fs::create_directory_symlink(kavrin_bench::ShapedFolder(g_entries), parent / "the big folder", exists);
    fs::path root = parent;
    for (int level = 1; level < 10; ++level)
        root = root.parent_path();
    return root;
}

// Ten folders ("dir0" to "dir9") in each folder, five levels down, made once and kept in the
// temporary folder (made under another name and renamed into place).
fs::path BushyFolder()
{
    const fs::path folder = fs::temp_directory_path() / "kavrin-fill-bench-bushy";
    if (fs::exists(folder))
        return folder;
    const fs::path making = folder.string() + ".making-" + std::to_string(::getpid());
    fs::remove_all(making);
    std::function<void(const fs::path&, int)> make = [&](const fs::path& aAt, int aLevel) {
        fs::create_directory(aAt);
        if (aLevel < 5)
            for (int i = 0; i < 10; ++i)
                make(aAt / ("dir" + std::to_string(i)), aLevel + 1);
    };
    make(making, 0);
    std::error_code taken;
    fs::rename(making, folder, taken);
    if (taken)
        fs::remove_all(making);
    return folder;
}

// The tree as the explorer uses it: files and folders, and an OnAddFolder handler that reads
// each item's path and kind as the explorer's filter does.
std::unique_ptr<shellctrls::TShellTreeView> MakeTree()
{
    auto tree = std::make_unique<shellctrls::TShellTreeView>(nullptr);
    tree->SetObjectTypes({shellctrls::otFolders, shellctrls::otNonFolders});
    tree->OnAddFolder = [](vcl::TObject*, shellctrls::TShellFolder* aFolder, bool& aCanAdd) {
        aCanAdd = aFolder->IsFolder() || !aFolder->PathName().empty();
    };
    return tree;
}

// Every node below aNode, depth first.
template <class F>
void ForEachBelow(const shellctrls::TTreeNode& aNode, const F& aVisit)
{
    for (int i = 0; i < aNode.Count(); ++i) {
        const shellctrls::TTreeNode& child = *aNode.Item(i);
        aVisit(child);
        ForEachBelow(child, aVisit);
    }
}

// The growth per node of what a piece of work keeps, with the nodes' mean name length.
void ReportPerNode(benchmark::State& aState, long aGrowth, const shellctrls::TTreeNode& aTop)
{
    std::size_t nodes = 0;
    std::size_t nameBytes = 0;
    ForEachBelow(aTop, [&](const shellctrls::TTreeNode& aNode) {
        ++nodes;
        nameBytes += aNode.Text().size();
    });
    if (nodes == 0 || aGrowth < 0) {
        aState.SkipWithError("nothing was filled, or the resident memory cannot be read");
        return;
    }
    aState.counters["bytes_per_node"] = static_cast<double>(aGrowth) / static_cast<double>(nodes);
    aState.counters["name_bytes"] = static_cast<double>(nameBytes) / static_cast<double>(nodes);
    aState.counters["nodes"] = static_cast<double>(nodes);
}

void BM_MemoryFilled(benchmark::State& state, TNameShape aShape)
{
    const std::string folder = kavrin_bench::ShapedFolder(g_entries, aShape).string();
    MakeTree()->SetRoot(folder);
    for (auto _ : state) {
        auto tree = MakeTree();
        const long before = kavrin_bench::ResidentAnon();
        tree->SetRoot(folder);
        const long after = kavrin_bench::ResidentAnon();
        ReportPerNode(state, after - before, *tree->Items().GetFirstNode());
    }
}

void BM_MemoryTenLevelsDown(benchmark::State& state)
{
    const fs::path root = DeepRoot();
    const fs::path big = DeepParent() / "the big folder";
    const auto open = [&](shellctrls::TShellTreeView& aTree) {
        aTree.SetRoot(root.string());
        aTree.SetPath(big.string());
        shellctrls::TTreeNode* node = aTree.Selected();
        return node && node->Level() == 10 ? node : nullptr;
    };
    {
        auto warm = MakeTree();
        if (shellctrls::TTreeNode* node = open(*warm))
            node->Expand(false);
    }
    for (auto _ : state) {
        auto tree = MakeTree();
        shellctrls::TTreeNode* node = open(*tree);
        if (!node) {
            state.SkipWithError("the big folder is not ten levels down");
            break;
        }
        const long before = kavrin_bench::ResidentAnon();
        node->Expand(false);
        const long after = kavrin_bench::ResidentAnon();
        ReportPerNode(state, after - before, *node);
    }
}

// Every item's shell data asked for, its path read, as a handler walking the tree does.
std::size_t AskEveryItem(const shellctrls::TTreeNode& aTop)
{
    std::size_t pathBytes = 0;
    ForEachBelow(aTop, [&](const shellctrls::TTreeNode& aNode) { pathBytes += aNode.Data()->PathName().size(); });
    return pathBytes;
}

void BM_MemoryDataAsked(benchmark::State& state)
{
    const std::string folder = kavrin_bench::ShapedFolder(g_entries).string();
    {
        auto warm = MakeTree();
        warm->SetRoot(folder);
        AskEveryItem(*warm->Items().GetFirstNode());
    }
    for (auto _ : state) {
        auto tree = MakeTree();
        const long before = kavrin_bench::ResidentAnon();
        tree->SetRoot(folder);
        benchmark::DoNotOptimize(AskEveryItem(*tree->Items().GetFirstNode()));
        const long after = kavrin_bench::ResidentAnon();
        ReportPerNode(state, after - before, *tree->Items().GetFirstNode());
    }
}

void BM_MemoryBushyExpanded(benchmark::State& state)
{
    const std::string folder = BushyFolder().string();
    {
        auto warm = MakeTree();
        warm->SetRoot(folder);
        warm->Items().GetFirstNode()->Expand(true);
    }
    for (auto _ : state) {
        auto tree = MakeTree();
        const long before = kavrin_bench::ResidentAnon();
        tree->SetRoot(folder);
        tree->Items().GetFirstNode()->Expand(true);
        const long after = kavrin_bench::ResidentAnon();
        ReportPerNode(state, after - before, *tree->Items().GetFirstNode());
    }
}

// The resident memory's high-water mark starts again from what is resident now.
bool ResetPeak()
{
    std::ofstream refs("/proc/self/clear_refs");
    refs << "5";
    refs.flush();
    return static_cast<bool>(refs);
}

// The fill's peak against what it keeps: the resident memory at its highest during the fill and
// after it, both beyond what was resident before.
void BM_FillPeak(benchmark::State& state)
{
    const std::string folder = kavrin_bench::ShapedFolder(g_entries).string();
    MakeTree()->SetRoot(folder);
    for (auto _ : state) {
        auto tree = MakeTree();
        const long before = (kavrin_bench::ResidentAnon(), kavrin_bench::StatusBytes("VmRSS"));
        if (!ResetPeak()) {
            state.SkipWithError("the peak of resident memory cannot be reset (/proc/self/clear_refs)");
            break;
        }
        tree->SetRoot(folder);
        const long peak = kavrin_bench::StatusBytes("VmHWM");
        const long after = (kavrin_bench::ResidentAnon(), kavrin_bench::StatusBytes("VmRSS"));
        if (after <= before) {
            state.SkipWithError("the fill kept nothing resident");
            break;
        }
        state.counters["peak_bytes"] = static_cast<double>(peak - before);
        state.counters["steady_bytes"] = static_cast<double>(after - before);
        state.counters["peak_per_steady"] = static_cast<double>(peak - before) / static_cast<double>(after - before);
    }
}

// The workbench's view of the folder: the tree rooted at it, its rows modelled, laid out and
// painted.
struct TShownTree {
    explicit TShownTree(const std::string& aFolder) : Tree(MakeTree()), Widget(*Tree, nullptr)
    {
        Widget.resize(320, 600);
        Tree->SetRoot(aFolder);
        Widget.resetModel();
        const QPixmap shown = Widget.grab();
        benchmark::DoNotOptimize(shown.cacheKey());
    }
    std::unique_ptr<shellctrls::TShellTreeView> Tree;
    workbench::ShellTreeWidget Widget;
};

void BM_WorkbenchMemoryPerRow(benchmark::State& state)
{
    const std::string folder = kavrin_bench::ShapedFolder(g_entries).string();
    std::make_unique<TShownTree>(folder).reset();
    for (auto _ : state) {
        const long before = kavrin_bench::ResidentAnon();
        auto shown = std::make_unique<TShownTree>(folder);
        const long after = kavrin_bench::ResidentAnon();
        if (!shown->Tree->Items().GetFirstNode()->Expanded()) {
            state.SkipWithError("the folder is not expanded in the view");
            break;
        }
        ReportPerNode(state, after - before, *shown->Tree->Items().GetFirstNode());
    }
}

// What the first fill of the folder, in a process that filled none yet, leaves resident once its
// tree is gone: the listing buffers kept between fills, tables made once.
long g_keptBytes = -1;

void BM_KeptBetweenFills(benchmark::State& state)
{
    for (auto _ : state)
        if (g_keptBytes < 0)
            state.SkipWithError("the resident memory cannot be read");
    state.counters["kept_bytes"] = static_cast<double>(g_keptBytes);
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<char*> args = kavrin_bench::TakeSizeOption(argc, argv, "--entries=", g_entries, 100);
    int count = static_cast<int>(args.size());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(count, args.data());
    benchmark::Initialize(&count, args.data());

    posix::TShellNamespace shell;
    host::TOSServices os;
    os.Namespace = &shell;
    os.Memory = &posix::LargePages();
    const host::TOSServices previous = host::SetOS(os);

    {
        const std::string folder = kavrin_bench::ShapedFolder(g_entries).string();
        const long before = kavrin_bench::ResidentAnon();
        MakeTree()->SetRoot(folder);
        const long after = kavrin_bench::ResidentAnon();
        if (before >= 0 && after >= 0)
            g_keptBytes = after - before;
    }
    benchmark::RegisterBenchmark("BM_KeptBetweenFills", BM_KeptBetweenFills)->Iterations(1);
    for (const TNameShape shape : {TNameShape::Short, TNameShape::SharedPrefix})
        benchmark::RegisterBenchmark(("BM_MemoryFilled/" + std::string(kavrin_bench::ShapeLabel(shape))).c_str(),
                                     BM_MemoryFilled, shape)
            ->Iterations(1);
    benchmark::RegisterBenchmark("BM_MemoryTenLevelsDown", BM_MemoryTenLevelsDown)->Iterations(1);
    benchmark::RegisterBenchmark("BM_MemoryDataAsked", BM_MemoryDataAsked)->Iterations(1);
    benchmark::RegisterBenchmark("BM_MemoryBushyExpanded", BM_MemoryBushyExpanded)->Iterations(1);
    benchmark::RegisterBenchmark("BM_FillPeak", BM_FillPeak)->Iterations(1);
    benchmark::RegisterBenchmark("BM_WorkbenchMemoryPerRow", BM_WorkbenchMemoryPerRow)->Iterations(1);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    host::SetOS(previous);
    return 0;
}

// Filling the shell tree (headless, no renderer) with a folder of many entries, against the
// floors of reading the same folder in the same run: raw getdents64, a std::filesystem listing and
// Qt's QFileSystemModel loaded in full. Folders of --entries=N / 10, N and 10 N entries (100,000
// unless told otherwise) show how the time per entry grows with the folder; tearing the tree down
// is timed apart from filling it. Memory per node is the heap's growth (mallinfo2) while a folder
// of N entries fills, divided by its nodes, once at the tree's first level and once ten levels
// down; the entries' names are 14 bytes, as "unit000123.pas".
//
// Every figure is a Google Benchmark run, so scripts/bench can read them from its JSON report;
// the memory figures are counters of one-iteration runs.
#include "host/TOSServices.h"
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

// A folder of aEntries empty files, every thousandth entry a folder instead, made once and kept
// in the temporary folder for later runs. It is made under another name and renamed into place,
// so that runs side by side (ctest's smoke runs of several builds) never see half a folder.
fs::path Folder(int aEntries)
{
    const fs::path folder = fs::temp_directory_path() / ("kavrin-fill-bench-" + std::to_string(aEntries));
    if (fs::exists(folder))
        return folder;
    const fs::path making = folder.string() + ".making-" + std::to_string(::getpid());
    fs::remove_all(making);
    fs::create_directories(making);
    for (int i = 0; i < aEntries; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, i % 1000 == 0 ? "folder%06d" : "unit%06d.pas", i);
        const std::string path = (making / name).string();
        if (i % 1000 == 0) {
            fs::create_directory(path);
        } else if (const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY, 0644); fd >= 0) {
            ::close(fd);
        }
    }
    std::error_code taken;
    fs::rename(making, folder, taken);
    if (taken)
        fs::remove_all(making);
    return folder;
}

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
    fs::create_directory_symlink(Folder(g_entries), parent / "the big folder", exists);
    fs::path root = parent;
    for (int level = 1; level < 10; ++level)
        root = root.parent_path();
    return root;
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
void BM_Getdents(benchmark::State& state)
{
    const std::string folder = Folder(SizeOf(state)).string();
    std::vector<char> buffer(1 << 16);
    for (auto _ : state) {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
        std::size_t entries = 0;
        std::size_t nameBytes = 0;
        long read = 0;
        while ((read = ::syscall(SYS_getdents64, fd, buffer.data(), buffer.size())) > 0)
            for (long offset = 0; offset < read;) {
                const auto* entry = reinterpret_cast<const dirent64*>(buffer.data() + offset);
                nameBytes += std::strlen(entry->d_name) + (entry->d_type == DT_DIR);
                ++entries;
                offset += entry->d_reclen;
            }
        ::close(fd);
        benchmark::DoNotOptimize(entries);
        benchmark::DoNotOptimize(nameBytes);
    }
    SetEntries(state, SizeOf(state));
}

// The floor a listing program meets: names and kinds through std::filesystem.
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
void BM_FillTree(benchmark::State& state)
{
    const std::string folder = Folder(SizeOf(state)).string();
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

// The heap's growth per node while a folder of g_entries fills, and the names' mean length.
void ReportNodeMemory(benchmark::State& aState, std::size_t aGrowth, const shellctrls::TTreeNode& aFolder)
{
    std::size_t nameBytes = 0;
    for (int i = 0; i < aFolder.Count(); ++i)
        nameBytes += aFolder.Item(i)->Text().size();
    const double nodes = aFolder.Count();
    aState.counters["bytes_per_node"] = static_cast<double>(aGrowth) / nodes;
    aState.counters["name_bytes"] = static_cast<double>(nameBytes) / nodes;
    aState.counters["nodes"] = nodes;
}

void BM_NodeMemoryAtFirstLevel(benchmark::State& state)
{
    const std::string folder = Folder(g_entries).string();
    std::size_t pathBytes = 0;
    for (auto _ : state) {
        auto tree = MakeTree(pathBytes);
        const std::size_t before = kavrin_bench::HeapInUse();
        tree->SetRoot(folder);
        const std::size_t after = kavrin_bench::HeapInUse();
        ReportNodeMemory(state, after - before, *tree->Items().GetFirstNode());
    }
}

void BM_NodeMemoryTenLevelsDown(benchmark::State& state)
{
    const fs::path root = DeepRoot();
    const fs::path parent = DeepParent();
    std::size_t pathBytes = 0;
    for (auto _ : state) {
        auto tree = MakeTree(pathBytes);
        tree->SetRoot(root.string());
        tree->SetPath((parent / "the big folder").string());
        shellctrls::TTreeNode* big = tree->Selected();
        if (!big || big->Level() != 10) {
            state.SkipWithError("the big folder is not ten levels down");
            break;
        }
        const std::size_t before = kavrin_bench::HeapInUse();
        big->Expand(false);
        const std::size_t after = kavrin_bench::HeapInUse();
        ReportNodeMemory(state, after - before, *big);
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--entries=", 10) == 0)
            g_entries = std::max(100, std::atoi(argv[i] + 10));
        else
            args.push_back(argv[i]);
    }
    int count = static_cast<int>(args.size());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(count, args.data());
    benchmark::Initialize(&count, args.data());

    posix::TShellNamespace shell;
    host::TOSServices os;
    os.Namespace = &shell;
    const host::TOSServices previous = host::SetOS(os);

    for (const int entries : {g_entries / 10, g_entries, g_entries * 10}) {
        Folder(entries);
        for (auto* bench : {benchmark::RegisterBenchmark("BM_Getdents", BM_Getdents),
                            benchmark::RegisterBenchmark("BM_ListFolder", BM_ListFolder),
                            benchmark::RegisterBenchmark("BM_FillTree", BM_FillTree)})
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
    benchmark::RegisterBenchmark("BM_NodeMemoryAtFirstLevel", BM_NodeMemoryAtFirstLevel)->Iterations(1);
    benchmark::RegisterBenchmark("BM_NodeMemoryTenLevelsDown", BM_NodeMemoryTenLevelsDown)->Iterations(1);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    host::SetOS(previous);
    return 0;
}

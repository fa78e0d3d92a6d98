// The live tree: a shell tree with AutoRefresh over a folder of many entries (100,000 unless
// --entries=N says otherwise), watched through inotify, and what following the disk costs.
//
// - One file made in the watched folder, until the tree holds it, from the end of the coalescing
//   delay (the events delivered, the batch applied): goal 5 ms. With the workbench's view on the
//   tree, until the view has painted it: goal 50 ms with the delay.
// - N / 10 files made at once, applied, against the tree reading the same folder again
//   (Refresh): goal at most 1x.
// - The package's idle step with the watches in place against the same step without them, in
//   system calls (counted by the kernel, raw_syscalls:sys_enter, for this thread): goal 0 more a
//   step; and how often an event loop waiting on the watcher's descriptor wakes in a second of
//   nothing happening, against the same loop without it: goal 0 more.
// - The heap's growth per watched folder against the same folders read without watches: goal at
//   most 1 KB (the kernel's own memory for a watch is not in the heap).
//
// Every figure is a Google Benchmark run, so scripts/bench can read them from its JSON report.
#include "ShellTreeWidget.h"
#include "host/TOSServices.h"
#include "platform/posix/TFileWatcher.h"
#include "platform/posix/TLargePages.h"
#include "platform/posix/TShellNamespace.h"
#include "shellctrls/TAutoRefresh.h"
#include "shellctrls/TShellTreeView.h"
#include "shellctrls/TTreeNode.h"
#include "vcl/IComponentObserver.h"
#include "vcl/TApplication.h"
#include "vcl/THeadlessHost.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QPixmap>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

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
fs::path g_folder;
posix::TFileWatcher* g_watcher = nullptr;

void MakeFile(const fs::path& aPath)
{
    ::close(::open(aPath.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
}

// A folder of g_entries empty files, every thousandth a folder, made for this run.
void MakeFolder()
{
    char pattern[] = "/tmp/kavrin-live-bench-XXXXXX";
    g_folder = ::mkdtemp(pattern);
    for (int i = 0; i < g_entries; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, i % 1000 == 0 ? "folder%06d" : "unit%06d.pas", i);
        if (i % 1000 == 0)
            fs::create_directory(g_folder / name);
        else
            MakeFile(g_folder / name);
    }
}

std::unique_ptr<shellctrls::TShellTreeView> MakeTree(bool aWatched)
{
    auto tree = std::make_unique<shellctrls::TShellTreeView>(nullptr);
    tree->SetObjectTypes({shellctrls::otFolders, shellctrls::otNonFolders});
    tree->SetAutoRefresh(aWatched);
    return tree;
}

// The host's loop after the delay: the events read and handed over, the batch applied.
void Settle()
{
    g_watcher->Deliver();
    vcl::HeadlessHost().AdvanceTimers(shellctrls::TAutoRefresh::Delay);
}

// Puts the tree's changes of shape, expansion and selection on the view, as the workbench's
// renderer does.
class TViewUpdater : public vcl::IComponentObserver {
public:
    explicit TViewUpdater(workbench::ShellTreeWidget& aWidget)
        : FWidget(aWidget), FPrevious(vcl::Application().SetObserver(this))
    {
    }
    ~TViewUpdater() override { vcl::Application().SetObserver(FPrevious); }
    void Changed(vcl::TComponent*, std::string_view aProperty) override
    {
        if (aProperty == "Items")
            FWidget.resetModel();
        else if (aProperty == "Expanded")
            FWidget.syncExpanded();
        else if (aProperty == "Selected")
            FWidget.syncSelection();
    }
    void ChildInserted(vcl::TComponent*, vcl::TComponent*) override {}
    void ChildRemoved(vcl::TComponent*, vcl::TComponent*) override {}
    void Destroying(vcl::TComponent*) override {}

private:
    workbench::ShellTreeWidget& FWidget;
    vcl::IComponentObserver* FPrevious;
};

// One file made, from the end of the delay until the tree holds it.
void BM_OneMadeShown(benchmark::State& state)
{
    auto tree = MakeTree(true);
    tree->SetRoot(g_folder.string());
    shellctrls::TTreeNode* root = tree->Items().GetFirstNode();
    int made = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path file = g_folder / ("unit" + std::to_string(made++) + "x.pas");
        MakeFile(file);
        state.ResumeTiming();
        Settle();
        state.PauseTiming();
        if (root->Count() != g_entries + 1)
            state.SkipWithError("the tree does not hold the file made");
        fs::remove(file);
        Settle();
        state.ResumeTiming();
    }
}

// The same with the workbench's view on the tree, until it has painted what it shows.
void BM_OneMadePainted(benchmark::State& state)
{
    auto tree = MakeTree(true);
    workbench::ShellTreeWidget widget(*tree, nullptr);
    widget.resize(320, 600);
    TViewUpdater updater(widget);
    tree->SetRoot(g_folder.string());
    widget.grab();
    shellctrls::TTreeNode* root = tree->Items().GetFirstNode();
    int made = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Among the rows on view: right after the first file.
        const fs::path file = g_folder / ("unit000001" + std::to_string(made++) + ".pas");
        MakeFile(file);
        state.ResumeTiming();
        Settle();
        const QPixmap shown = widget.grab();
        benchmark::DoNotOptimize(shown.cacheKey());
        state.PauseTiming();
        if (root->Count() != g_entries + 1)
            state.SkipWithError("the tree does not hold the file made");
        fs::remove(file);
        Settle();
        widget.grab();
        state.ResumeTiming();
    }
}

int BurstSize()
{
    return std::max(1, g_entries / 10);
}

// N / 10 files made at once, delivered and applied.
void BM_BurstApplied(benchmark::State& state)
{
    auto tree = MakeTree(true);
    tree->SetRoot(g_folder.string());
    shellctrls::TTreeNode* root = tree->Items().GetFirstNode();
    std::vector<fs::path> files;
    for (int i = 0; i < BurstSize(); ++i)
        files.push_back(g_folder / ("burst" + std::to_string(i) + ".pas"));
    for (auto _ : state) {
        state.PauseTiming();
        for (const fs::path& file : files)
            MakeFile(file);
        state.ResumeTiming();
        Settle();
        state.PauseTiming();
        if (root->Count() != g_entries + BurstSize())
            state.SkipWithError("the tree does not hold the files made");
        for (const fs::path& file : files)
            fs::remove(file);
        Settle();
        state.ResumeTiming();
    }
}

// The floor: the tree reading the folder, with those files in it, again.
void BM_FolderReadAgain(benchmark::State& state)
{
    std::vector<fs::path> files;
    for (int i = 0; i < BurstSize(); ++i) {
        files.push_back(g_folder / ("burst" + std::to_string(i) + ".pas"));
        MakeFile(files.back());
    }
    auto tree = MakeTree(false);
    tree->SetRoot(g_folder.string());
    for (auto _ : state)
        tree->Refresh(tree->Items().GetFirstNode());
    if (tree->Items().GetFirstNode()->Count() != g_entries + BurstSize())
        state.SkipWithError("the tree does not hold the folder");
    for (const fs::path& file : files)
        fs::remove(file);
}

// A tree with a hundred folders filled (and watched while aWatched).
std::unique_ptr<shellctrls::TShellTreeView> TreeOfFolders(bool aWatched)
{
    auto tree = MakeTree(aWatched);
    tree->SetRoot(g_folder.string());
    shellctrls::TTreeNode* root = tree->Items().GetFirstNode();
    int filled = 0;
    for (int i = 0; i < root->Count() && filled < 100; ++i)
        if (root->Item(i)->IsFolder()) {
            root->Item(i)->Expand(false);
            ++filled;
        }
    return tree;
}

// System calls of one idle step, with the folders watched (ours) and not (the floor).
void IdleStep(benchmark::State& state, bool aWatched)
{
    const kavrin_bench::TSystemCalls calls;
    if (!calls.Counting()) {
        state.SkipWithError("the kernel does not count system calls here (perf_event_open)");
        return;
    }
    // The count is the kernel's: ten calls made are ten counted, one read of the count besides.
    const long start = calls.Count();
    for (int i = 0; i < 10; ++i)
        ::syscall(SYS_getppid);
    if (calls.Count() - start != 11) {
        state.SkipWithError("the kernel's count of system calls does not add up");
        return;
    }
    auto tree = TreeOfFolders(aWatched);
    constexpr int Steps = 1000;
    long made = 0;
    for (auto _ : state) {
        const long before = calls.Count();
        for (int i = 0; i < Steps; ++i)
            vcl::Application().Idle();
        made = calls.Count() - before - 1;
    }
    state.counters["calls_per_step"] = static_cast<double>(made) / Steps;
    state.counters["watched"] = static_cast<double>(tree->WatchedFolderCount());
}

void BM_IdleStepWatched(benchmark::State& state)
{
    IdleStep(state, true);
}

void BM_IdleStepUnwatched(benchmark::State& state)
{
    IdleStep(state, false);
}

// How often the event loop wakes in a second of nothing changing: with the watcher's descriptor
// waited on, against the same loop without it.
int QuietWakeUps(bool aWatched)
{
    auto tree = TreeOfFolders(aWatched);
    std::unique_ptr<QSocketNotifier> notifier;
    if (aWatched) {
        notifier = std::make_unique<QSocketNotifier>(g_watcher->Handle(), QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, [] { g_watcher->Deliver(); });
    }
    int wakeUps = 0;
    QAbstractEventDispatcher* dispatcher = QThread::currentThread()->eventDispatcher();
    const QMetaObject::Connection awake =
        QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, [&] { ++wakeUps; });
    QEventLoop loop;
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(awake);
    return wakeUps;
}

void BM_QuietLoopWakeUps(benchmark::State& state)
{
    int unwatched = 0;
    int watched = 0;
    for (auto _ : state) {
        unwatched = QuietWakeUps(false);
        watched = QuietWakeUps(true);
    }
    state.counters["wake_ups"] = watched;
    state.counters["for_the_watch"] = watched - unwatched;
}

// The heap's growth per watched folder, beyond reading the same folders without watches.
void BM_MemoryPerWatch(benchmark::State& state)
{
    for (auto _ : state) {
        const std::size_t start = kavrin_bench::HeapInUse();
        auto unwatched = TreeOfFolders(false);
        const std::size_t read = kavrin_bench::HeapInUse() - start;
        unwatched.reset();
        const std::size_t again = kavrin_bench::HeapInUse();
        auto watched = TreeOfFolders(true);
        const std::size_t readAndWatched = kavrin_bench::HeapInUse() - again;
        const double folders = static_cast<double>(watched->WatchedFolderCount());
        state.counters["bytes_per_watch"] =
            folders > 0 ? (static_cast<double>(readAndWatched) - static_cast<double>(read)) / folders : 0.0;
        state.counters["watched"] = folders;
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<char*> args = kavrin_bench::TakeSizeOption(argc, argv, "--entries=", g_entries, 2000);
    int count = static_cast<int>(args.size());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(count, args.data());
    benchmark::Initialize(&count, args.data());
    MakeFolder();
    posix::TShellNamespace shell;
    posix::TFileWatcher watcher;
    g_watcher = &watcher;
    host::TOSServices os;
    os.Namespace = &shell;
    os.Memory = &posix::LargePages();
    os.Watcher = &watcher;
    const host::TOSServices previous = host::SetOS(os);

    benchmark::RegisterBenchmark("BM_OneMadeShown", BM_OneMadeShown)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_OneMadePainted", BM_OneMadePainted)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_BurstApplied", BM_BurstApplied)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_FolderReadAgain", BM_FolderReadAgain)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_IdleStepWatched", BM_IdleStepWatched)->Unit(benchmark::kMicrosecond)->Iterations(3);
    benchmark::RegisterBenchmark("BM_IdleStepUnwatched", BM_IdleStepUnwatched)
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("BM_QuietLoopWakeUps", BM_QuietLoopWakeUps)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RegisterBenchmark("BM_MemoryPerWatch", BM_MemoryPerWatch)->Iterations(1);
    kavrin_bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    host::SetOS(previous);
    fs::remove_all(g_folder);

    const auto time = [&](const char* aName) {
        const auto found = reporter.Times.find(aName);
        return found == reporter.Times.end() ? -1.0 : found->second;
    };
    std::printf("\nA watched folder of %d entries:\n", g_entries);
    std::printf("  one file made, shown %.2f ms after the delay (goal: at most 5), painted %.2f ms\n",
                time("BM_OneMadeShown"), time("BM_OneMadePainted"));
    if (time("BM_FolderReadAgain") > 0)
        std::printf("  %d files made, applied in %.1f ms, %.2fx reading the folder again (%.1f ms; goal: at most 1x)\n",
                    BurstSize(), time("BM_BurstApplied"), time("BM_BurstApplied") / time("BM_FolderReadAgain"),
                    time("BM_FolderReadAgain"));
    return 0;
}

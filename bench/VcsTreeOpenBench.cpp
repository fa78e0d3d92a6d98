// Opening a folder of many entries (100,000 unless --entries=N says otherwise) in the workbench's
// shell tree inside a working copy, until painted, against the same folder outside any working
// copy in the same run. The rows ask for their items' statuses as they are painted; the marks
// come after, read on the status worker, so the paint waits for none of it: the goal is at most
// 1.05 times the folder outside. Both inside a Git work tree whose files are all committed, 100
// of them modified, and inside a Subversion working copy whose files are all added (svn add: a
// commit of 100,000 files in one folder keeps Subversion's repository busy for over half an
// hour). Each opening starts with a namespace of its own, as a session does, so that the working
// copy is read for the first time while the tree paints; the two openings are paired in each
// iteration. A figure for information: the same opening until the marks of the rows shown have
// arrived and are painted.
//
//   kavrin_vcs_tree_bench [--entries=N]
#include "ShellTreeWidget.h"
#include "host/TOSServices.h"
#include "platform/posix/TLargePages.h"
#include "platform/posix/TShellNamespace.h"
#include "shellctrls/TShellTreeView.h"
#include "shellctrls/TTreeNode.h"

#include "BenchSupport.h"
#include "WorkingCopyBench.h"

#include <benchmark/benchmark.h>

#include <sys/file.h>

#include <QApplication>
#include <QPixmap>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using kavrin_bench::RunQuietly;
using kavrin_bench::WriteText;

int g_entries = 100000;
constexpr int Modified = 100;
fs::path g_base;

// The folder of g_entries entries: empty sub-folders at every thousandth, small sources between.
fs::path Big(const char* aPlace)
{
    return g_base / aPlace / "big";
}

void Fill(const fs::path& aFolder)
{
    fs::create_directories(aFolder);
    for (int i = 0; i < g_entries; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, i % 1000 == 0 ? "folder%06d" : "unit%06d.pas", i);
        if (i % 1000 == 0)
            fs::create_directory(aFolder / name);
        else
            WriteText(aFolder / name, "unit u;\n");
    }
}

void ModifySome(const fs::path& aFolder)
{
    for (int i = 1; i < g_entries; i += std::max(1, g_entries / Modified))
        if (i % 1000 != 0) {
            char name[32];
            std::snprintf(name, sizeof name, "unit%06d.pas", i);
            WriteText(aFolder / name, "unit u; { changed }\n");
        }
}

// The three copies of the folder, made once per size and kept in the temporary folder for later
// runs; runs side by side wait for the one that makes them.
void MakeFolders()
{
    g_base = fs::temp_directory_path() / ("kavrin-vcs-tree-bench-" + std::to_string(g_entries));
    const std::string lock = g_base.string() + ".lock";
    const int handle = ::open(lock.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    if (handle < 0 || ::flock(handle, LOCK_EX) != 0)
        throw std::runtime_error("cannot lock " + lock);
    if (!fs::exists(g_base / "done")) {
        fs::remove_all(g_base);
        Fill(Big("plain"));

        RunQuietly({"svnadmin", "create", (g_base / "repository").string()});
        RunQuietly({"svn", "checkout", "-q", "file://" + (g_base / "repository").string(), (g_base / "svn").string()});
        Fill(Big("svn"));
        RunQuietly({"svn", "add", "-q", Big("svn").string()});

        RunQuietly({"git", "init", "-q", (g_base / "git").string()});
        Fill(Big("git"));
        RunQuietly({"git", "-C", (g_base / "git").string(), "add", "-A"});
        RunQuietly({"git", "-C", (g_base / "git").string(), "-c", "user.name=Bench", "-c",
                    "user.email=bench@example.org", "commit", "-q", "-m", "files"});
        ModifySome(Big("git"));
        WriteText(g_base / "done", "");
    }
    ::close(handle);
    // Each program has looked at the files once, as a user's tree would have: nothing is read for
    // the first time in the measured runs.
    RunQuietly({"svn", "status", (g_base / "svn").string()});
    RunQuietly({"git", "-C", (g_base / "git").string(), "status", "--porcelain"});
}

using Clock = std::chrono::steady_clock;

struct TOpening {
    double Ms = 0;
    bool Complete = false; // every entry in the tree, and with the marks the row's mark there
};

// One opening of the folder by a session of its own: the tree rooted at it, shown (read, built,
// modelled, laid out and painted), and with aMarks until the rows shown carry their marks and
// are painted again. Its time is the opening's alone: the namespace is made before it and its
// reading of the working copy ended after it.
TOpening OpenOnce(const fs::path& aFolder, bool aMarks)
{
    posix::TShellNamespace shell;
    host::TOSServices os;
    os.Namespace = &shell;
    os.Memory = &posix::LargePages();
    const host::TOSServices previous = host::SetOS(os);
    TOpening opening;
    {
        const auto start = Clock::now();
        shellctrls::TShellTreeView tree(nullptr);
        tree.SetObjectTypes({shellctrls::otFolders, shellctrls::otNonFolders});
        workbench::ShellTreeWidget widget(tree, nullptr);
        widget.resize(320, 600);
        tree.SetRoot(aFolder.string());
        widget.resetModel();
        benchmark::DoNotOptimize(widget.grab().cacheKey());
        const shellctrls::TTreeNode* root = tree.Items().GetFirstNode();
        opening.Complete = root->Count() >= g_entries;
        if (aMarks && opening.Complete) {
            // The last row of the first screen: its mark comes with the working copy's.
            const shellctrls::TTreeNode* row = root->GetFirstChild();
            for (int i = 0; i < 20 && row->GetNextSibling(); ++i)
                row = row->GetNextSibling();
            const auto deadline = Clock::now() + std::chrono::seconds(60);
            while (tree.ItemStatus(*row).Pending && Clock::now() < deadline) {
                shell.ItemStatusService().Wait(std::chrono::milliseconds(1000));
                shell.DeliverItemStatus();
            }
            opening.Complete = tree.ItemStatus(*row).Status != host::TItemStatus::None;
            benchmark::DoNotOptimize(widget.grab().cacheKey());
        }
        opening.Ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    host::SetOS(previous);
    return opening;
}

// The folder inside the working copy and the same folder outside, opened one after the other in
// each iteration, each first in turn, so that a machine whose load changes weighs on both alike.
// The benchmark's time is the opening inside; the counter outside_ms the one outside.
void OpenInsideAndOutside(benchmark::State& state, const char* aPlace)
{
    double outside = 0;
    int pairs = 0;
    for (auto _ : state) {
        const bool insideFirst = pairs % 2 == 1;
        const TOpening first = OpenOnce(Big(insideFirst ? aPlace : "plain"), false);
        const TOpening second = OpenOnce(Big(insideFirst ? "plain" : aPlace), false);
        const TOpening& in = insideFirst ? first : second;
        const TOpening& out = insideFirst ? second : first;
        if (!in.Complete || !out.Complete) {
            state.SkipWithError("the tree holds fewer entries than the folder");
            break;
        }
        state.SetIterationTime(in.Ms / 1000);
        outside += out.Ms;
        ++pairs;
    }
    if (pairs > 0)
        state.counters["outside_ms"] = outside / pairs;
    state.counters["entries"] = static_cast<double>(g_entries);
}

void OpenWithMarks(benchmark::State& state, const char* aPlace)
{
    for (auto _ : state) {
        const TOpening opening = OpenOnce(Big(aPlace), true);
        if (!opening.Complete) {
            state.SkipWithError("the row's mark did not arrive");
            break;
        }
        state.SetIterationTime(opening.Ms / 1000);
    }
}

void BM_OpenInSvnWorkingCopy(benchmark::State& state)
{
    OpenInsideAndOutside(state, "svn");
}
BENCHMARK(BM_OpenInSvnWorkingCopy)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_OpenInGitWorkTree(benchmark::State& state)
{
    OpenInsideAndOutside(state, "git");
}
BENCHMARK(BM_OpenInGitWorkTree)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_SvnMarksPainted(benchmark::State& state)
{
    OpenWithMarks(state, "svn");
}
BENCHMARK(BM_SvnMarksPainted)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_GitMarksPainted(benchmark::State& state)
{
    OpenWithMarks(state, "git");
}
BENCHMARK(BM_GitMarksPainted)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    std::vector<char*> args = kavrin_bench::TakeSizeOption(argc, argv, "--entries=", g_entries, 1000);
    int count = static_cast<int>(args.size());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(count, args.data());
    benchmark::Initialize(&count, args.data());
    try {
        MakeFolders();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kavrin_vcs_tree_bench: %s\n", error.what());
        return 1;
    }
    // One opening before any is measured: the first paint of a process loads its fonts.
    OpenOnce(Big("plain"), false);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

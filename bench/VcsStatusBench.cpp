// Reading a working copy's status: a Subversion working copy and a Git work tree of 10,000 files
// in 100 folders, 100 of the files modified, read through the status service as the tree asks
// for it (asked, read on the worker, delivered on this thread), against the system's own
// program run on the same working copy (`svn status`, `git status --porcelain`) in the same run.
// A third figure: one file modified, until its status changes (the watch, the reading again and
// the delivery), against the goal of 200 ms.
//
//   kavrin_vcs_status_bench [--files=N]   (10,000 unless told)
#include "platform/posix/TVcsStatusService.h"

#include "BenchSupport.h"
#include "WorkingCopyBench.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using kavrin_bench::RunQuietly;
using kavrin_bench::WriteText;

int g_files = 10000;
constexpr int Folders = 100;
constexpr int Modified = 100;
std::string g_base;
std::string g_svn;
std::string g_git;

// g_files files in Folders folders under aTop.
void MakeFiles(const std::string& aTop)
{
    for (int folder = 0; folder < Folders; ++folder)
        fs::create_directories(aTop + "/folder" + std::to_string(folder));
    for (int i = 0; i < g_files; ++i)
        WriteText(aTop + "/folder" + std::to_string(i % Folders) + "/unit" + std::to_string(i) + ".pas",
                  "unit Unit" + std::to_string(i) + ";\n\ninterface\n\nimplementation\n\nend.\n");
}

// Modified of the files, spread over the folders.
void ModifySome(const std::string& aTop)
{
    for (int i = 0; i < g_files; i += g_files / Modified)
        WriteText(aTop + "/folder" + std::to_string(i % Folders) + "/unit" + std::to_string(i) + ".pas",
                  "changed\n");
}

void MakeWorkingCopies()
{
    char pattern[] = "/tmp/kavrin-vcs-bench-XXXXXX";
    if (!::mkdtemp(pattern))
        throw std::runtime_error("mkdtemp failed");
    g_base = pattern;
    g_svn = g_base + "/svn";
    g_git = g_base + "/git";
    RunQuietly({"svnadmin", "create", g_base + "/repository"});
    RunQuietly({"svn", "checkout", "-q", "file://" + g_base + "/repository", g_svn});
    MakeFiles(g_svn);
    RunQuietly({"svn", "add", "-q", "--force", g_svn});
    RunQuietly({"svn", "commit", "-q", "-m", "files", g_svn});
    ModifySome(g_svn);

    RunQuietly({"git", "init", "-q", g_git});
    MakeFiles(g_git);
    RunQuietly({"git", "-C", g_git, "add", "-A"});
    RunQuietly({"git", "-C", g_git, "-c", "user.name=Bench", "-c", "user.email=bench@example.org", "commit", "-q", "-m",
                "files"});
    ModifySome(g_git);
    // Each program has looked at the files once, as a user's tree would have: nothing is read for
    // the first time in the measured runs.
    RunQuietly({"svn", "status", g_svn});
    RunQuietly({"git", "-C", g_git, "status", "--porcelain"});
}

// The service's answer for the working copy's top once no reading is pending.
host::TItemStatus Settle(posix::TVcsStatusService& aService, const std::string& aPath, bool aIsFolder)
{
    host::TItemStatusInfo info = aService.Status(aPath, aIsFolder);
    while (info.Pending) {
        aService.Wait(std::chrono::milliseconds(1000));
        aService.Deliver();
        info = aService.Status(aPath, aIsFolder);
    }
    return info.Status;
}

void ReadThroughService(benchmark::State& state, const std::string& aTop)
{
    posix::TVcsStatusService service;
    if (Settle(service, aTop, true) != host::TItemStatus::Modified)
        state.SkipWithError("the working copy does not read as modified");
    for (auto _ : state) {
        service.Refresh(aTop);
        benchmark::DoNotOptimize(Settle(service, aTop, true));
    }
}

void BM_SvnStatus(benchmark::State& state)
{
    ReadThroughService(state, g_svn);
}
BENCHMARK(BM_SvnStatus)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SvnStatusProgram(benchmark::State& state)
{
    for (auto _ : state)
        RunQuietly({"svn", "status", g_svn});
}
BENCHMARK(BM_SvnStatusProgram)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GitStatus(benchmark::State& state)
{
    ReadThroughService(state, g_git);
}
BENCHMARK(BM_GitStatus)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GitStatusProgram(benchmark::State& state)
{
    for (auto _ : state)
        RunQuietly({"git", "-C", g_git, "status", "--porcelain"});
}
BENCHMARK(BM_GitStatusProgram)->Unit(benchmark::kMillisecond)->UseRealTime();

// One file written, until the service answers its new status: the watch's news, the settling
// time, the reading and the delivery.
void BM_MarkAfterChange(benchmark::State& state)
{
    posix::TVcsStatusService service;
    const std::string file = g_svn + "/folder1/unit1.pas";
    Settle(service, file, false);
    bool modified = false;
    for (auto _ : state) {
        WriteText(file, modified ? "unit Unit1;\n\ninterface\n\nimplementation\n\nend.\n" : "changed\n");
        modified = !modified;
        const host::TItemStatus wanted = modified ? host::TItemStatus::Modified : host::TItemStatus::Normal;
        while (Settle(service, file, false) != wanted) {
            service.Wait(std::chrono::milliseconds(1000));
            service.Deliver();
        }
    }
}
BENCHMARK(BM_MarkAfterChange)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    std::vector<char*> kept = kavrin_bench::TakeSizeOption(argc, argv, "--files=", g_files, Modified);
    int count = static_cast<int>(kept.size());
    benchmark::Initialize(&count, kept.data());
    int code = 0;
    try {
        MakeWorkingCopies();
        benchmark::RunSpecifiedBenchmarks();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kavrin_vcs_status_bench: %s\n", error.what());
        code = 1;
    }
    benchmark::Shutdown();
    std::error_code ignored;
    if (!g_base.empty())
        fs::remove_all(g_base, ignored);
    return code;
}

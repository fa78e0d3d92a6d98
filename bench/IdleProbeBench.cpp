// The idle step's cost for the version-control update rules: every SVN action shown (six in the
// Kavrin menu, six on the explorer's tool bar) and a file selected ten folders deep in a real
// working copy. The figures are the number of file-system probes one idle step makes per action
// and the system calls it makes per action, as the kernel counts them (raw_syscalls:sys_enter,
// for this thread), against the goal of two; and the time of one step against that of the same
// number of bare probes (stat of the marker names), measured in the same run.
#include "RunProgram.h"
#include "TProbeCounter.h"
#include "TSimSession.h"
#include "expert/uExplorerExpert.h"
#include "explorer/uExplorer.h"
#include "host/BorlandIDEServices.h"
#include "host/IFileSystem.h"
#include "host/IRegistry.h"
#include "host/TOSServices.h"
#include "notifier/uNotifier.h"
#include "shellctrls/ShellClasses.h"
#include "shellctrls/TShellTreeView.h"
#include "vcl/TAction.h"
#include "vcl/TApplication.h"
#include "vcl/TClassRegistry.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

sim::TProbeCounter* g_counter = nullptr;
std::string g_file;
long g_probesPerStep = 0;
constexpr int SvnActions = 12;

void BM_IdleStep(benchmark::State& state)
{
    for (auto _ : state) {
        const long before = g_counter->Probes;
        vcl::Application().Idle();
        g_probesPerStep = g_counter->Probes - before;
    }
    state.counters["probes/action"] = static_cast<double>(g_probesPerStep) / SvnActions;
    // One step more, its system calls counted (the read of the count that ends it not among them).
    const kavrin_bench::TSystemCalls calls;
    if (!calls.Counting()) {
        state.SkipWithError("the kernel does not count system calls here (perf_event_open)");
        return;
    }
    const long start = calls.Count();
    vcl::Application().Idle();
    const long made = calls.Count() - start - 1;
    state.counters["calls/action"] = static_cast<double>(made) / SvnActions;
}
BENCHMARK(BM_IdleStep)->Unit(benchmark::kMicrosecond);

// The floor: as many bare stat calls as the step made probes.
void BM_BareProbes(benchmark::State& state)
{
    const std::string folder = fs::path(g_file).parent_path().string();
    for (auto _ : state) {
        struct stat info {};
        for (long i = 0; i < g_probesPerStep; ++i)
            benchmark::DoNotOptimize(::stat((folder + (i % 2 ? "/.svn" : "/_svn")).c_str(), &info));
    }
}
BENCHMARK(BM_BareProbes)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    kavrin_bench::RatioReporter reporter;
    {
        sim::TSimSession session;
        const fs::path root(session.Folder());
        sim::RunProgram({"svnadmin", "create", (root / "repository").string()});
        sim::RunProgram({"svn", "checkout", "--quiet", "file://" + (root / "repository").string(), (root / "wc").string()});
        fs::path deep = root / "wc";
        for (int i = 0; i < 10; ++i)
            deep /= "d" + std::to_string(i);
        fs::create_directories(deep);
        g_file = (deep / "deep.pas").string();
        std::ofstream(g_file) << "unit deep;";
        host::OS().Registry->CreateKey(host::TRegRootKey::HKEY_LOCAL_MACHINE, "SOFTWARE\\TortoiseSVN");
        host::OS().Registry->WriteValue(host::TRegRootKey::HKEY_LOCAL_MACHINE, "SOFTWARE\\TortoiseSVN", "ProcPath",
                                        host::TRegValue::String("/usr/bin/kavrin-svn"));

        shellctrls::RegisterShellClasses(vcl::ClassRegistry());
        uExplorerExpert::Initialize();
        uNotifier::Initialize();
        uExplorerExpert::Register();
        session.Ide().SetNativeServicesReady(true);
        session.Tick(200);
        uExplorer::TfrmExplorer& explorer = *uExplorer::frmExplorerInstance;
        explorer.Show();
        explorer.ShellTreeView1->SetRoot(session.Folder());
        explorer.ShellTreeView1->SetPath(g_file);

        {
            sim::TProbeCounter counter;
            g_counter = &counter;
            vcl::Application().Idle();
            if (!explorer.acSVNUpdate->Enabled())
                std::fprintf(stderr, "the selected file is not seen as versioned\n");
            benchmark::RunSpecifiedBenchmarks(&reporter);
        }

        session.Ide().ReleaseWizards();
        uNotifier::Finalize();
        uExplorerExpert::Finalize();
        shellctrls::UnregisterShellClasses(vcl::ClassRegistry());
    }
    benchmark::Shutdown();

    std::printf("\nOne idle step with %d SVN actions and a file ten folders deep in a working copy:\n", SvnActions);
    std::printf("  %.2f probes per action\n", static_cast<double>(g_probesPerStep) / SvnActions);
    const auto step = reporter.Times.find("BM_IdleStep");
    const auto floor = reporter.Times.find("BM_BareProbes");
    if (step != reporter.Times.end() && floor != reporter.Times.end() && floor->second > 0)
        std::printf("  %.1f us a step, %.1fx as many bare stat calls (%.1f us)\n", step->second,
                    step->second / floor->second, floor->second);
    return g_probesPerStep <= 2 * SvnActions ? 0 : 1;
}

// Opening a folder of many entries (100,000 unless --entries=N says otherwise) in the
// workbench's shell tree, against listing the same folder with std::filesystem in the same run.
// The tree's figure covers the whole way to the screen: the namespace reading the folder, the
// tree's nodes, the lazy model's reset and the view's layout and paint of the rows it shows.
// Scrolling to the end of the opened folder shows that the window stays responsive. Each figure
// is printed as a ratio to the listing.
//
// With the real package (when it is built): the workbench started as a user starts it, the
// explorer window's tree rooted at a folder that holds the big folder, and the big folder opened
// in the window's view as a click on its branch opens it (the view's deferral, the window's
// OnAddFolder, the model's reset, the view's expansion) until the view has painted it; against
// the headless fill of the same folder (the tree alone, an OnAddFolder that reads each item's
// path and kind) in the same run.
#include "DockManager.h"
#include "MainWindow.h"
#include "ShellTreeModel.h"
#include "ShellTreeWidget.h"
#include "Workbench.h"
#include "host/TOSServices.h"
#include "platform/posix/TLargePages.h"
#include "platform/posix/TShellNamespace.h"
#include "shellctrls/TShellFolder.h"
#include "shellctrls/TShellTreeView.h"
#include "shellctrls/TTreeNode.h"
#include "vcl/TApplication.h"
#include "vcl/TCustomForm.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QPixmap>
#include <QScrollBar>
#include <QTemporaryDir>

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

// A folder that holds the big folder (of --entries=N short names, BenchSupport.h) through a link.
fs::path ParentOfBig()
{
    const fs::path parent = fs::temp_directory_path() / ("kavrin-tree-bench-parent-" + std::to_string(g_entries));
    fs::create_directories(parent);
    std::error_code exists;
    fs::create_directory_symlink(kavrin_bench::ShapedFolder(g_entries), parent / "big", exists);
    return parent;
}

shellctrls::TTreeNode* ChildNamed(shellctrls::TTreeNode& aFolder, const std::string& aName)
{
    for (int i = 0; i < aFolder.Count(); ++i)
        if (aFolder.Item(i)->Text() == aName)
            return aFolder.Item(i);
    return nullptr;
}

// The floor: the big folder filled headless, by its node's expansion.
void BM_HeadlessFill(benchmark::State& state)
{
    shellctrls::TShellTreeView tree(nullptr);
    tree.SetObjectTypes({shellctrls::otFolders, shellctrls::otNonFolders});
    std::size_t pathBytes = 0;
    tree.OnAddFolder = [&pathBytes](vcl::TObject*, shellctrls::TShellFolder* aFolder, bool& aCanAdd) {
        pathBytes += aFolder->PathName().size();
        aCanAdd = aFolder->IsFolder() || !aFolder->PathName().empty();
    };
    tree.SetRoot(ParentOfBig().string());
    shellctrls::TTreeNode* big = ChildNamed(*tree.Items().GetFirstNode(), "big");
    if (!big) {
        state.SkipWithError("the big folder is not in the tree");
        return;
    }
    for (auto _ : state) {
        big->Expand(false);
        state.PauseTiming();
        if (big->Count() != g_entries) {
            state.SkipWithError("the tree holds another number of entries than the folder");
            break;
        }
        big->DeleteChildren();
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(pathBytes);
}

// Counts the paints of the widget it watches.
class TPaintCount : public QObject {
public:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override
    {
        if (aEvent->type() == QEvent::Paint)
            ++Count;
        return QObject::eventFilter(aWatched, aEvent);
    }
    int Count = 0;
};

// Ours: the workbench with the package, the big folder opened in the explorer window's view.
void BM_ExpandInWindow(benchmark::State& state)
{
#ifdef KAVRIN_WORKBENCH_PACKAGE
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    qputenv("KAVRIN_HKCU_FILE", QFile::encodeName(config.path() + QStringLiteral("/HKCU.reg")));
    qputenv("KAVRIN_HKLM_FILE", QFile::encodeName(config.path() + QStringLiteral("/HKLM.reg")));
    workbench::WorkbenchOptions options;
    options.packagePath = QStringLiteral(KAVRIN_WORKBENCH_PACKAGE);
    options.newInstance = true;
    options.paths = {QString::fromStdString(ParentOfBig().string())};
    {
        workbench::Workbench bench(options);
        if (!bench.start()) {
            state.SkipWithError("the package did not load");
            return;
        }
        bench.window().show();
        shellctrls::TShellTreeView* tree = nullptr;
        for (int i = 0; i < vcl::Application().FormCount() && !tree; ++i)
            if (vcl::TCustomForm* form = vcl::Application().Forms(i); form->Name() == workbench::Workbench::ExplorerFormName)
                tree = dynamic_cast<shellctrls::TShellTreeView*>(form->FindComponent(workbench::Workbench::ExplorerTreeName));
        auto* widget = bench.window().findChild<workbench::ShellTreeWidget*>(
            QString::fromLatin1(workbench::Workbench::ExplorerTreeName));
        QElapsedTimer waited;
        waited.start();
        while (tree && (!tree->Items().GetFirstNode() || !ChildNamed(*tree->Items().GetFirstNode(), "big")) &&
               waited.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        shellctrls::TTreeNode* big = tree && tree->Items().GetFirstNode() ? ChildNamed(*tree->Items().GetFirstNode(), "big")
                                                                          : nullptr;
        if (!widget || !big) {
            state.SkipWithError("the explorer window does not show the folder");
            return;
        }
        widget->grab();
        TPaintCount painted;
        widget->viewport()->installEventFilter(&painted);
        for (auto _ : state) {
            // As a click on the branch's button: the view expands the row and tells the tree
            // after its own handling; the events run until the tree has filled the folder, the
            // view shows it open and has painted it.
            widget->setExpanded(widget->shellModel()->indexOf(big), true);
            const int paints = painted.Count;
            QElapsedTimer timer;
            timer.start();
            while (!(big->Expanded() && widget->isExpanded(widget->shellModel()->indexOf(big)) && painted.Count > paints) &&
                   timer.elapsed() < 60000)
                QApplication::processEvents();
            state.PauseTiming();
            if (big->Count() != g_entries) {
                state.SkipWithError("the window's tree holds another number of entries than the folder");
                break;
            }
            vcl::Application().DeliverEvent([big] { big->DeleteChildren(); });
            QApplication::processEvents();
            state.ResumeTiming();
        }
        bench.shutdown();
    }
#else
    state.SkipWithError("the package is not built");
#endif
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<char*> args = kavrin_bench::TakeSizeOption(argc, argv, "--entries=", g_entries, 1);
    int count = static_cast<int>(args.size());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(count, args.data());
    benchmark::Initialize(&count, args.data());
    MakeFolder();
    posix::TShellNamespace shell;
    host::TOSServices os;
    os.Namespace = &shell;
    os.Memory = &posix::LargePages();
    const host::TOSServices previous = host::SetOS(os);

    benchmark::RegisterBenchmark("BM_HeadlessFill", BM_HeadlessFill)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("BM_ExpandInWindow", BM_ExpandInWindow)->Unit(benchmark::kMillisecond)->UseRealTime();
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

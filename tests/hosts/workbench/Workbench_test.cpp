// The workbench with a package loaded, driven as a user drives it: the package's window docked
// and rendered with its icon, clicks, typing, the tree's mouse input, tabs and their
// notifications, errors of handlers shown and survived, a folder on the command line, the
// desktop saved and restored, and the package's unloading at exit.
#include "DialogAnswers.h"
#include "DockManager.h"
#include "EditorTabs.h"
#include "MainWindow.h"
#include "NativeServices.h"
#include "PackageLoader.h"
#include "Renderer.h"
#include "ShellTreeModel.h"
#include "ShellTreeWidget.h"
#include "ToolButtonWidget.h"
#include "WorkbenchFixture.h"
#include "WorkbenchIDE.h"
#include "host/IOTAEditorNotifier.h"
#include "host/TNotifierObject.h"
#include "shellctrls/TShellTreeView.h"
#include "vcl/TAction.h"
#include "vcl/TActionList.h"
#include "vcl/TApplication.h"
#include "vcl/TEdit.h"
#include "vcl/TMenuItem.h"
#include "vcl/TToolBar.h"
#include "vcl/TToolButton.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <set>
#include <stdexcept>

namespace workbench::test {
namespace {

class WorkbenchTest : public testing::Test {
protected:
    WorkbenchFixture fixture;
};

// The package's window is docked on the left, its tool bar shows the bar's controls in order
// and its tree is filled from the shell.
TEST_F(WorkbenchTest, PackageWindowIsDockedAndRenderedFromItsDescription)
{
    fixture.writeFile(QStringLiteral("a.pas"));
    fixture.writeFile(QStringLiteral("sub/b.pas"));
    Workbench& bench = fixture.start();
    ASSERT_TRUE(bench.package().loaded()) << bench.package().error().toStdString();
    host::TDockableForm* form = PackageForm(bench);
    ASSERT_NE(form, nullptr);
    QDockWidget* dock = DockOf(bench, *form);
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(bench.window().dockWidgetArea(dock), Qt::LeftDockWidgetArea);
    EXPECT_FALSE(dock->isHidden());
    EXPECT_NE(form->Parent(), nullptr);
    EXPECT_FALSE(form->GetFloating());

    auto* bar = FindComponent<vcl::TToolBar>(*form);
    ASSERT_NE(bar, nullptr);
    auto* toolBar = dock->findChild<QToolBar*>(QString::fromStdString(bar->Name()));
    ASSERT_NE(toolBar, nullptr);
    QStringList rendered;
    for (QAction* action : toolBar->actions())
        rendered << action->objectName();
    QStringList described;
    for (int i = 0; i < bar->ControlCount(); ++i)
        described << QString::fromStdString(bar->Controls(i)->Name());
    EXPECT_EQ(rendered, described);

    auto* tree = FindComponent<shellctrls::TShellTreeView>(*form);
    ASSERT_NE(tree, nullptr);
    auto* treeWidget = dock->findChild<ShellTreeWidget*>(QString::fromStdString(tree->Name()));
    ASSERT_NE(treeWidget, nullptr);
    ShellTreeModel* model = treeWidget->shellModel();
    ASSERT_EQ(model->rowCount(), 1);
    const QModelIndex root = model->index(0, 0);
    EXPECT_GT(model->rowCount(root), 0);
    EXPECT_EQ(model->rowCount(root), tree->Items().GetFirstNode()->Count());
    EXPECT_TRUE(treeWidget->isExpanded(root));
}

// A package window the user closed comes back from the View menu, which shows its state.
TEST_F(WorkbenchTest, ViewMenuShowsAndHidesThePackageWindow)
{
    Workbench& bench = fixture.start();
    host::TDockableForm* form = PackageForm(bench);
    ASSERT_NE(form, nullptr);
    QDockWidget* dock = DockOf(bench, *form);
    ASSERT_NE(dock, nullptr);
    vcl::TComponent* owner = bench.native().actionList().Owner();
    ASSERT_NE(owner, nullptr);
    auto* toggle = dynamic_cast<vcl::TAction*>(owner->FindComponent("acDock" + dock->objectName().toStdString()));
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->Caption(), form->Caption());
    dock->close();
    EXPECT_FALSE(form->Visible());
    vcl::Application().Idle();
    EXPECT_FALSE(toggle->Checked());
    EXPECT_TRUE(toggle->Execute());
    EXPECT_TRUE(form->Visible());
    EXPECT_FALSE(dock->isHidden());
    vcl::Application().Idle();
    EXPECT_TRUE(toggle->Checked());
}

// A click on a rendered tool button runs the action it is bound to.
TEST_F(WorkbenchTest, ToolButtonClickRunsItsAction)
{
    Workbench& bench = fixture.start();
    host::TDockableForm* form = PackageForm(bench);
    ASSERT_NE(form, nullptr);
    // Under a folder root going up is enabled: the button then has an enabled action to run.
    auto* tree = FindComponent<shellctrls::TShellTreeView>(*form);
    ASSERT_NE(tree, nullptr);
    tree->SetRoot(QDir::tempPath().toStdString());
    vcl::Application().Idle();
    vcl::TToolButton* button = nullptr;
    for (int i = 0; i < form->ComponentCount() && !button; ++i)
        if (auto* b = dynamic_cast<vcl::TToolButton*>(form->Components(i)))
            if (b->Action() && b->Style() == vcl::tbsButton && b->Enabled() && b->Visible() && !b->OnClick)
                button = b;
    ASSERT_NE(button, nullptr);
    int runs = 0;
    button->Action()->OnExecute = [&](vcl::TObject*) { ++runs; };
    auto* widget = DockOf(bench, *form)->findChild<QToolButton*>(QString::fromStdString(button->Name()));
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton);
    EXPECT_EQ(runs, 1);
}

// Typing in a rendered edit sets the component's text and raises its events, keys with their
// virtual-key codes.
TEST_F(WorkbenchTest, TypingInTheEditReachesTheComponent)
{
    Workbench& bench = fixture.start();
    host::TDockableForm* form = PackageForm(bench);
    ASSERT_NE(form, nullptr);
    auto* edit = FindComponent<vcl::TEdit>(*form);
    ASSERT_NE(edit, nullptr);
    std::vector<std::uint16_t> keys;
    int changes = 0;
    edit->OnKeyDown = [&](vcl::TObject*, std::uint16_t& key, vcl::TShiftState) { keys.push_back(key); };
    edit->OnChange = [&](vcl::TObject*) { ++changes; };
    auto* line = DockOf(bench, *form)->findChild<QLineEdit*>(QString::fromStdString(edit->Name()));
    ASSERT_NE(line, nullptr);
    QTest::keyClicks(line, QStringLiteral("ab"));
    EXPECT_EQ(edit->Text(), "ab");
    EXPECT_EQ(changes, 2);
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EQ(keys, (std::vector<std::uint16_t>{'A', 'B', vcl::VK_RETURN}));
    // Text set in code shows in the box.
    edit->SetText("xyz");
    EXPECT_EQ(line->text(), QStringLiteral("xyz"));
}

// Presses on the tree select through the component and reach it in the tree's client
// coordinates; a double click raises its event.
TEST_F(WorkbenchTest, TreeMouseInputReachesTheComponent)
{
    fixture.writeFile(QStringLiteral("a.pas"));
    Workbench& bench = fixture.start();
    host::TDockableForm* form = PackageForm(bench);
    ASSERT_NE(form, nullptr);
    auto* tree = FindComponent<shellctrls::TShellTreeView>(*form);
    ASSERT_NE(tree, nullptr);
    auto* widget = DockOf(bench, *form)->findChild<ShellTreeWidget*>(QString::fromStdString(tree->Name()));
    ASSERT_NE(widget, nullptr);
    bench.window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bench.window()));
    std::vector<std::tuple<vcl::TMouseButton, int, int>> presses;
    int doubleClicks = 0;
    tree->OnMouseDown = [&](vcl::TObject*, vcl::TMouseButton b, vcl::TShiftState, int x, int y) {
        presses.emplace_back(b, x, y);
    };
    tree->OnDblClick = [&](vcl::TObject*) { ++doubleClicks; };
    const QModelIndex first = widget->shellModel()->index(0, 0, widget->shellModel()->index(0, 0));
    ASSERT_TRUE(first.isValid());
    const QPoint point = widget->visualRect(first).center();
    QTest::mousePress(widget->viewport(), Qt::LeftButton, {}, point);
    QTest::mouseRelease(widget->viewport(), Qt::LeftButton, {}, point);
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0], std::make_tuple(vcl::mbLeft, point.x(), point.y()));
    EXPECT_EQ(tree->Selected(), widget->shellModel()->node(first));
    EXPECT_TRUE(widget->selectionModel()->isSelected(first));
    QTest::mouseDClick(widget->viewport(), Qt::LeftButton, {}, point);
    EXPECT_EQ(doubleClicks, 1);
}

// Records what the IDE tells: file notifications and activated views, by file name.
class RecordingNotifier : public host::TNotifierObject<host::IOTAIDENotifier, host::IOTAEditorNotifier> {
public:
    RecordingNotifier(WorkbenchIDE& ide, std::vector<std::string>& events) : FIde(ide), FEvents(events) {}

    void FileNotification(host::TOTAFileNotification aCode, const std::string& aFileName, bool&) override
    {
        FEvents.push_back(std::to_string(static_cast<int>(aCode)) + " " + Name(aFileName));
        if (aCode != host::TOTAFileNotification::ofnFileOpened || !FListened.insert(aFileName).second)
            return;
        // As a package does: listen to the new file's editor, once.
        host::ComPtr<host::IOTAModule> module = FIde.FindModule(aFileName);
        ASSERT_TRUE(module);
        ASSERT_EQ(module->GetModuleFileCount(), 1);
        host::ComPtr<host::IOTAEditor> editor = module->GetModuleFileEditor(0);
        ASSERT_TRUE(host::Supports<host::IOTASourceEditor>(editor.Get()));
        FFileOfView = aFileName;
        editor->AddNotifier(static_cast<host::IOTAEditorNotifier*>(new RecordingNotifier(FIde, FEvents, aFileName)));
    }
    void BeforeCompile(host::IOTAProject*, bool&) override {}
    void AfterCompile(bool) override {}
    void ViewNotification(host::IOTAEditView*, host::TOperation) override {}
    void ViewActivated(host::IOTAEditView*) override { FEvents.push_back("view " + Name(FFileOfView)); }

private:
    RecordingNotifier(WorkbenchIDE& ide, std::vector<std::string>& events, std::string file)
        : FIde(ide), FEvents(events), FFileOfView(std::move(file))
    {
    }
    static std::string Name(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

    WorkbenchIDE& FIde;
    std::vector<std::string>& FEvents;
    std::string FFileOfView;
    std::set<std::string> FListened;
};

// Opening a file raises notification 1 and activates its view; opening an open file raises 1
// again and activates its tab's view, without a second tab or module; closing a tab raises 2,
// and the tab that becomes current activates its view; the IDE's OpenFile opens a tab as the
// user does.
TEST_F(WorkbenchTest, OpeningAndClosingTabsRaiseTheNotifications)
{
    const QString a = fixture.writeFile(QStringLiteral("a.pas"));
    const QString b = fixture.writeFile(QStringLiteral("b.pas"));
    Workbench& bench = fixture.start();
    std::vector<std::string> events;
    const int index = bench.ide().AddNotifier(new RecordingNotifier(bench.ide(), events));
    ASSERT_TRUE(bench.tabs().openFile(a));
    ASSERT_TRUE(bench.ide().OpenFile(b.toStdString()));
    ASSERT_TRUE(bench.tabs().openFile(a));
    EXPECT_EQ(bench.tabs().count(), 2);
    EXPECT_EQ(bench.ide().openFiles().size(), 2u);
    ASSERT_TRUE(bench.tabs().closeTab(bench.tabs().indexOf(a)));
    EXPECT_EQ(events, (std::vector<std::string>{"1 a.pas", "view a.pas", "1 b.pas", "view b.pas", "1 a.pas",
                                                "view a.pas", "2 a.pas", "view b.pas"}));
    EXPECT_EQ(bench.ide().openFiles(), std::vector<std::string>{b.toStdString()});
    EXPECT_FALSE(bench.ide().OpenFile((fixture.files() + QStringLiteral("/missing.pas")).toStdString()));
    bench.ide().RemoveNotifier(index);
}

// A file over the editor's limit is not loaded (no tab, no module): a notice says so and offers
// the system's program, which opens it on request; a file at the limit opens as any other.
TEST_F(WorkbenchTest, FileOverTheEditorsLimitIsOfferedToTheSystemsProgram)
{
    const QString large = fixture.writeFile(QStringLiteral("large.pas"), {});
    const QString edge = fixture.writeFile(QStringLiteral("edge.pas"), {});
    ASSERT_TRUE(QFile::resize(large, EditorTabs::MaxFileSize + 1));
    ASSERT_TRUE(QFile::resize(edge, EditorTabs::MaxFileSize));
    Workbench& bench = fixture.start();
    QStringList external;
    bench.tabs().openExternally = [&external](const QString& path) {
        external << path;
        return true;
    };
    DialogAnswers answers;
    QString notice;
    answers.expect(QStringLiteral("largeFileBox"), [&notice](QWidget& widget) {
        auto& box = static_cast<QMessageBox&>(widget);
        notice = box.text();
        for (QAbstractButton* button : box.buttons())
            if (button->text() == QStringLiteral("Open with System Program"))
                button->click();
    });
    EXPECT_FALSE(bench.tabs().openFile(large));
    EXPECT_EQ(bench.tabs().count(), 0);
    EXPECT_TRUE(bench.ide().openFiles().empty());
    for (int i = 0; i < 100 && answers.pending() > 0; ++i)
        WorkbenchFixture::wait(20);
    WorkbenchFixture::wait(20);
    EXPECT_TRUE(answers.unexpected().isEmpty()) << answers.unexpected().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(notice.contains(large) && notice.contains(QStringLiteral("too large"))) << notice.toStdString();
    EXPECT_EQ(external, QStringList{large});
    EXPECT_TRUE(bench.tabs().openFile(edge));
    EXPECT_EQ(bench.tabs().count(), 1);
}

// At exit the IDE releases the package's wizard, then the units shut down, then the module is
// unloaded; nothing of the package stays behind.
TEST_F(WorkbenchTest, ExitReleasesTheWizardThenShutsThePackageDown)
{
    Workbench& bench = fixture.start(QStringLiteral(KAVRIN_TEST_PACKAGE));
    ASSERT_TRUE(bench.package().loaded()) << bench.package().error().toStdString();
    EXPECT_EQ(bench.ide().wizardCount(), 1);
    EXPECT_EQ(bench.docks().fieldAddressCount(), 1);
    bench.shutdown();
    EXPECT_FALSE(bench.package().loaded());
    EXPECT_EQ(bench.docks().fieldAddressCount(), 0);
    EXPECT_EQ(vcl::Application().FormCount(), 0);
    QFile log(fixture.packageLog());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              (QStringList{"initialize", "register", "wizard created", "wizard destroyed", "finalize"}));
}

// The package the workbench runs leaves cleanly: its forms and their views are gone.
TEST_F(WorkbenchTest, ExitUnloadsThePackageCleanly)
{
    Workbench& bench = fixture.start();
    ASSERT_TRUE(bench.package().loaded()) << bench.package().error().toStdString();
    WorkbenchFixture::wait(300); // past the package's start-up timer
    bench.shutdown();
    EXPECT_FALSE(bench.package().loaded());
    EXPECT_EQ(bench.ide().wizardCount(), 0);
    EXPECT_EQ(vcl::Application().FormCount(), 0);
    EXPECT_EQ(bench.renderer().viewCount(), 0);
}

// A dock's place and visibility are saved under its desk section on exit and restored at the
// next start.
TEST_F(WorkbenchTest, DesktopIsSavedAndRestored)
{
    QString section;
    {
        Workbench& bench = fixture.start();
        host::TDockableForm* form = PackageForm(bench);
        ASSERT_NE(form, nullptr);
        QDockWidget* dock = DockOf(bench, *form);
        ASSERT_NE(dock, nullptr);
        section = dock->objectName();
        bench.window().addDockWidget(Qt::RightDockWidgetArea, dock);
        form->Hide();
        EXPECT_TRUE(dock->isHidden());
        fixture.stop();
    }
    QSettings saved(DockManager::settingsFile(), QSettings::IniFormat);
    saved.beginGroup(section);
    EXPECT_EQ(saved.value(QStringLiteral("Area")).toString(), QStringLiteral("right"));
    EXPECT_FALSE(saved.value(QStringLiteral("Visible")).toBool());

    Workbench& bench = fixture.start();
    host::TDockableForm* form = PackageForm(bench);
    ASSERT_NE(form, nullptr);
    QDockWidget* dock = DockOf(bench, *form);
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(bench.window().dockWidgetArea(dock), Qt::RightDockWidgetArea);
    EXPECT_TRUE(dock->isHidden());
    EXPECT_FALSE(form->Visible());
    // Showing it again docks it where it was.
    form->Show();
    EXPECT_FALSE(dock->isHidden());
}

// Answers an error box as the user does, keeping its text.
std::function<void(QWidget&)> ReadAndClose(QStringList& texts)
{
    return [&texts](QWidget& widget) {
        auto& box = static_cast<QMessageBox&>(widget);
        texts << box.text();
        QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton);
    };
}

QStringList LogLines(const WorkbenchFixture& fixture)
{
    QFile log(fixture.packageLog());
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// An error a command of the package raises shows in a message box with its text, and the
// workbench goes on: the command can be used again and the others still run.
TEST_F(WorkbenchTest, CommandErrorIsShownAndTheWorkbenchGoesOn)
{
    Workbench& bench = fixture.start(QStringLiteral(KAVRIN_TEST_PACKAGE));
    host::TDockableForm* form = PackageForm(bench);
    ASSERT_NE(form, nullptr);
    QDockWidget* dock = DockOf(bench, *form);
    auto* fail = dock->findChild<QToolButton*>(QStringLiteral("btFail"));
    auto* run = dock->findChild<QToolButton*>(QStringLiteral("btRun"));
    ASSERT_TRUE(fail && run);
    DialogAnswers answers;
    QStringList shown;
    answers.expect(QStringLiteral("ShowException"), ReadAndClose(shown));
    answers.expect(QStringLiteral("ShowException"), ReadAndClose(shown));
    QTest::mouseClick(fail, Qt::LeftButton);
    QTest::mouseClick(fail, Qt::LeftButton);
    QTest::mouseClick(run, Qt::LeftButton);
    EXPECT_EQ(shown.join(QLatin1Char('|')).toStdString(),
              "The test package's command failed.|The test package's command failed.");
    EXPECT_TRUE(answers.unexpected().isEmpty()) << answers.unexpected().join(QLatin1Char('\n')).toStdString();
    const QStringList log = LogLines(fixture);
    EXPECT_EQ(log.mid(log.indexOf(QStringLiteral("fail"))).join(QLatin1Char(' ')).toStdString(), "fail fail run");
    EXPECT_TRUE(bench.started());
}

// An IDE notifier that fails on every file notification.
class FailingNotifier : public host::TNotifierObject<host::IOTAIDENotifier> {
public:
    void FileNotification(host::TOTAFileNotification, const std::string&, bool&) override
    {
        throw std::runtime_error("file notification");
    }
    void BeforeCompile(host::IOTAProject*, bool&) override {}
    void AfterCompile(bool) override {}
};

// Replaces an event's handler for as long as the returned object lives.
template <class E>
std::shared_ptr<void> Replace(E& event, E handler)
{
    auto saved = std::make_shared<E>(std::move(event));
    event = std::move(handler);
    return std::shared_ptr<void>(nullptr, [&event, saved](void*) { event = std::move(*saved); });
}

// A handler that fails with a message.
auto Fails(const char* message)
{
    return [text = std::string(message)](auto&&...) { throw std::runtime_error(text); };
}

// Every kind of input the workbench delivers into the package shows the error its handler
// raises, and the workbench goes on to the next: clicks, menu items, typing and keys, the
// tree's mouse, branches and context menu, the form's activation, IDE notifications.
TEST_F(WorkbenchTest, ErrorsOfEveryDeliveredEventAreShown)
{
    const QString unit = fixture.writeFile(QStringLiteral("a.pas"));
    fixture.writeFile(QStringLiteral("sub/b.pas"));
    Workbench& bench = fixture.start(QStringLiteral(KAVRIN_TEST_PACKAGE));
    host::TDockableForm* form = PackageForm(bench);
    ASSERT_NE(form, nullptr);
    QDockWidget* dock = DockOf(bench, *form);
    auto* tree = FindComponent<shellctrls::TShellTreeView>(*form);
    auto* edit = FindComponent<vcl::TEdit>(*form);
    auto* run = dynamic_cast<vcl::TAction*>(form->FindComponent("acRun"));
    auto* first = dynamic_cast<vcl::TMenuItem*>(form->FindComponent("mnFirst"));
    ASSERT_TRUE(tree && edit && run && first);
    auto* treeWidget = dock->findChild<ShellTreeWidget*>(QString::fromStdString(tree->Name()));
    auto* line = dock->findChild<QLineEdit*>(QString::fromStdString(edit->Name()));
    auto* menuButton = dock->findChild<ToolButtonWidget*>(QStringLiteral("btMenu"));
    ASSERT_TRUE(treeWidget && line && menuButton);
    bench.window().show();
    bench.window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&bench.window()));
    ASSERT_TRUE(bench.tabs().openFile(unit));
    ShellTreeModel* model = treeWidget->shellModel();
    auto row = [&](const char* name) {
        const QModelIndex root = model->index(0, 0);
        for (int i = 0; i < model->rowCount(root); ++i)
            if (model->node(model->index(i, 0, root))->Text() == name)
                return model->index(i, 0, root);
        return QModelIndex();
    };
    ASSERT_TRUE(row("sub").isValid() && row("a.pas").isValid());
    DialogAnswers answers;

    const struct {
        const char* error;
        std::function<std::shared_ptr<void>()> arm;
        std::function<void()> trigger;
    } cases[] = {
        {"tool button", [&] { return Replace(run->OnExecute, vcl::TNotifyEvent(Fails("tool button"))); },
         [&] { QTest::mouseClick(dock->findChild<QToolButton*>(QStringLiteral("btRun")), Qt::LeftButton); }},
        {"menu item", [&] { return Replace(first->OnClick, vcl::TNotifyEvent(Fails("menu item"))); },
         [&] {
             answers.expect(QStringLiteral("mnPopup"), [](QWidget& widget) {
                 auto& menu = static_cast<QMenu&>(widget);
                 for (QAction* a : menu.actions())
                     if (a->objectName() == QLatin1String("mnFirst"))
                         QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(a).center());
             });
             QTest::mousePress(menuButton, Qt::LeftButton, {}, QPoint(menuButton->width() - 4, menuButton->height() / 2));
         }},
        {"typing", [&] { return Replace(edit->OnChange, vcl::TNotifyEvent(Fails("typing"))); },
         [&] { QTest::keyClicks(line, QStringLiteral("x")); }},
        {"key", [&] { return Replace(edit->OnKeyDown, vcl::TKeyEvent(Fails("key"))); },
         [&] { QTest::keyClick(line, Qt::Key_Down); }},
        {"tree press", [&] { return Replace(tree->OnMouseDown, vcl::TMouseEvent(Fails("tree press"))); },
         [&] {
             const QPoint point = treeWidget->visualRect(row("a.pas")).center();
             QTest::mouseClick(treeWidget->viewport(), Qt::LeftButton, {}, point);
         }},
        {"double click", [&] { return Replace(tree->OnDblClick, vcl::TNotifyEvent(Fails("double click"))); },
         [&] { QTest::mouseDClick(treeWidget->viewport(), Qt::LeftButton, {}, treeWidget->visualRect(row("a.pas")).center()); }},
        {"folder opened",
         [&] { return Replace(tree->OnAddFolder, shellctrls::TAddFolderEvent(Fails("folder opened"))); },
         [&] { treeWidget->expand(row("sub")); }},
        {"context menu",
         [&] { return Replace(tree->OnInvokeContextMenu, shellctrls::TInvokeContextMenuEvent(Fails("context menu"))); },
         [&] {
             const QPoint point = treeWidget->visualRect(row("a.pas")).center();
             QContextMenuEvent event(QContextMenuEvent::Mouse, point, treeWidget->viewport()->mapToGlobal(point));
             QApplication::sendEvent(treeWidget->viewport(), &event);
         }},
        {"deactivated", [&] { return Replace(form->OnDeactivate, vcl::TNotifyEvent(Fails("deactivated"))); },
         [&] {
             // The error boxes before took the activation along.
             bench.window().activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&bench.window()));
             treeWidget->setFocus();
             QTest::qWait(20);
             bench.tabs().currentWidget()->setFocus();
         }},
        {"file notification",
         [&] {
             const int index = bench.ide().AddNotifier(new FailingNotifier);
             return std::shared_ptr<void>(nullptr, [&bench, index](void*) { bench.ide().RemoveNotifier(index); });
         },
         [&] { QTest::mouseClick(bench.tabs().tabBar()->tabButton(0, QTabBar::RightSide), Qt::LeftButton); }},
    };
    QStringList expected;
    QStringList shown;
    for (const auto& c : cases) {
        expected << QString::fromLatin1(c.error);
        answers.expect(QStringLiteral("ShowException"), ReadAndClose(shown));
        const std::shared_ptr<void> armed = c.arm();
        c.trigger();
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown.size() == expected.size(); }, 2000)) << c.error;
        while (shown.size() < expected.size())
            shown << QString();
    }
    EXPECT_EQ(shown.join(QLatin1Char('|')).toStdString(), expected.join(QLatin1Char('|')).toStdString());
    EXPECT_TRUE(answers.unexpected().isEmpty()) << answers.unexpected().join(QLatin1Char('\n')).toStdString();
    // The tab whose closing failed in a notifier is closed all the same.
    EXPECT_EQ(bench.tabs().count(), 0);
}

// A folder on the command line roots the explorer window's tree, files given with it open as
// editors, and a path that names nothing is reported, naming it.
TEST_F(WorkbenchTest, CommandLineFolderRootsTheExplorerTree)
{
    // The file is outside the folder: the window follows the active editor's file, yet it
    // starts at the folder asked for.
    const QString unit = fixture.writeFile(QStringLiteral("a.pas"));
    fixture.writeFile(QStringLiteral("src/b.pas"));
    const QString folder = fixture.files() + QStringLiteral("/src");
    const QString missing = fixture.files() + QStringLiteral("/missing.pas");
    Workbench& bench = fixture.start({}, {folder, unit, missing});
    auto tree = [] {
        vcl::TCustomForm* form = FindForm(Workbench::ExplorerFormName);
        return form ? dynamic_cast<shellctrls::TShellTreeView*>(form->FindComponent(Workbench::ExplorerTreeName))
                    : nullptr;
    };
    ASSERT_NE(tree(), nullptr);
    EXPECT_EQ(tree()->Root(), (folder + QLatin1Char('/')).toStdString());
    ASSERT_NE(tree()->Items().GetFirstNode(), nullptr);
    EXPECT_EQ(tree()->Items().GetFirstNode()->Count(), 1);
    EXPECT_EQ(bench.tabs().count(), 1);
    EXPECT_EQ(bench.tabs().fileName(0), unit);
    EXPECT_TRUE(bench.window().statusBar()->currentMessage().contains(missing))
        << bench.window().statusBar()->currentMessage().toStdString();
    // Past the package's start-up step, which may make its window anew.
    WorkbenchFixture::wait(300);
    ASSERT_NE(tree(), nullptr);
    EXPECT_EQ(tree()->Root(), (folder + QLatin1Char('/')).toStdString());
}

// The explorer window's icon shows on its dock and beside its entry in the View menu.
TEST_F(WorkbenchTest, ExplorerIconShowsOnItsDockAndInTheViewMenu)
{
    Workbench& bench = fixture.start();
    host::TDockableForm* form = PackageForm(bench);
    ASSERT_NE(form, nullptr);
    ASSERT_FALSE(form->IconData().empty());
    QDockWidget* dock = DockOf(bench, *form);
    ASSERT_NE(dock, nullptr);
    const QList<QSize> sizes = dock->windowIcon().availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(16, 16)) && sizes.contains(QSize(32, 32))) << sizes.size();
    auto* toggle = dynamic_cast<vcl::TMenuItem*>(
        bench.native().actionList().Owner()->FindComponent("mnDock" + dock->objectName().toStdString()));
    ASSERT_NE(toggle, nullptr);
    QAction* entry = bench.renderer().menus().action(toggle);
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->icon().isNull());
}

} // namespace
} // namespace workbench::test

// The explorer window of the real package following the workbench's editor: every way a person
// opens a file (command line, File > Open, the project manager, the IDE's OpenFile that the
// tree's double click uses, opening an open file again) roots the tree at the file's folder with
// the file selected, tab switches move it back and forth unless the window is locked, and a
// closed tab takes the package's notifiers off its module and editor.
#include "EditorTabs.h"
#include "ExplorerWindow.h"
#include "MainWindow.h"
#include "ProjectView.h"
#include "ShellTreeModel.h"
#include "ShellTreeWidget.h"
#include "ToolButtonWidget.h"
#include "WorkbenchIDE.h"
#include "host/TNotifierObject.h"
#include "shellctrls/TShellFolder.h"
#include "shellctrls/TShellTreeView.h"
#include "shellctrls/TTreeNode.h"

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>

namespace workbench::test {
namespace {

// Units in folders of their own, the first two given on the command line with a project that
// lists the third one.
class EditorTrackingTest : public ExplorerWindowTest {
protected:
    void SetUp() override
    {
        a = fixture.writeFile(QStringLiteral("one/a.pas"));
        b = fixture.writeFile(QStringLiteral("two/b.pas"));
        c = fixture.writeFile(QStringLiteral("three/c.pas"));
        d = fixture.writeFile(QStringLiteral("four/d.pas"));
        project = fixture.writeFile(QStringLiteral("App.dproj"), R"(<?xml version="1.0" encoding="utf-8"?>
<Project xmlns="http://schemas.microsoft.com/developer/msbuild/2003">
  <PropertyGroup><MainSource>App.dpr</MainSource></PropertyGroup>
  <ItemGroup>
    <DelphiCompile Include="App.dpr"><MainSource>MainSource</MainSource></DelphiCompile>
    <DCCReference Include="three\c.pas"/>
  </ItemGroup>
  <ProjectExtensions><Borland.Personality>Delphi.Personality</Borland.Personality></ProjectExtensions>
</Project>
)");
        fixture.writeFile(QStringLiteral("App.dpr"), "program App;\nbegin\nend.\n");
        ASSERT_TRUE(start({a, b, project})) << "the explorer window is not there";
    }

    static std::string folderOf(const QString& file) { return (QFileInfo(file).path() + QLatin1Char('/')).toStdString(); }

    // The tree rooted at the file's folder with the file selected, in the component and in the
    // view, where its row is the current one and in sight.
    void expectAt(const QString& file, const char* after)
    {
        SCOPED_TRACE(after);
        EXPECT_EQ(tree->Root(), folderOf(file));
        ASSERT_NE(tree->Selected(), nullptr);
        ASSERT_NE(tree->Selected()->Data(), nullptr);
        EXPECT_EQ(tree->Selected()->Data()->PathName(), file.toStdString());
        const QModelIndex current = treeWidget->currentIndex();
        EXPECT_EQ(treeWidget->shellModel()->node(current), tree->Selected());
        EXPECT_TRUE(treeWidget->selectionModel()->isSelected(current));
        EXPECT_TRUE(treeWidget->viewport()->rect().intersects(treeWidget->visualRect(current)));
    }
    void clickTab(const QString& file)
    {
        const int index = bench->tabs().indexOf(file);
        ASSERT_GE(index, 0) << file.toStdString();
        QTabBar* bar = bench->tabs().tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        ASSERT_EQ(bench->tabs().currentIndex(), index);
    }
    // File > Open, the file's path typed into the dialog.
    void openFromFileMenu(const QString& file)
    {
        answers.expect(QStringLiteral("OpenDialog"), [file](QWidget& widget) {
            auto* name = widget.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!name) {
                static_cast<QFileDialog&>(widget).reject();
                return;
            }
            name->setText(file);
            QTest::keyClick(name, Qt::Key_Return);
        });
        chooseFromMainMenu(QStringLiteral("File"), "mnOpen");
        ASSERT_TRUE(QTest::qWaitFor([&] { return answers.pending() == 0; }, 2000));
    }
    // A double click on the file's row in the project manager.
    void openFromProjectManager(const QString& file)
    {
        ProjectView& view = bench->window().projectView();
        const QList<QTreeWidgetItem*> items = view.findItems(QFileInfo(file).fileName(), Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(items.size(), 1);
        view.scrollToItem(items.front());
        // A double click is a click, then the second press that the system reports as such.
        const QPoint point = view.visualItemRect(items.front()).center();
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, point);
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, point);
    }

    QString a;
    QString b;
    QString c;
    QString d;
    QString project;
};

// Each way of opening a file moves the tree to it; opening the file of the current tab again
// brings the tree back to it after it went elsewhere, and adds no second notifier.
TEST_F(EditorTrackingTest, EveryWayOfOpeningAFileMovesTheTreeToIt)
{
    expectAt(b, "the command line, whose last file is current");
    const struct {
        const char* way;
        std::function<void()> open;
        QString file;
    } cases[] = {
        {"File > Open", [&] { openFromFileMenu(d); }, d},
        {"the project manager", [&] { openFromProjectManager(c); }, c},
        {"the IDE's OpenFile of a file open in another tab", [&] { ASSERT_TRUE(bench->ide().OpenFile(b.toStdString())); }, b},
        {"File > Open of the current file, after Up One Level",
         [&] {
             QTest::mouseClick(button("ToolButton5"), Qt::LeftButton);
             ASSERT_NE(tree->Root(), folderOf(b));
             openFromFileMenu(b);
         },
         b},
    };
    for (const auto& each : cases) {
        each.open();
        ASSERT_EQ(bench->tabs().fileName(bench->tabs().currentIndex()).toStdString(), each.file.toStdString()) << each.way;
        expectAt(each.file, each.way);
    }
    EXPECT_EQ(bench->tabs().count(), 4);
    EXPECT_EQ(bench->ide().module(b.toStdString())->notifierCount(), 1);
    EXPECT_EQ(bench->ide().module(b.toStdString())->editor()->notifierCount(), 1);
    expectNoStrayDialogs();
}

// Switching tabs moves the tree to the file each time; locked, the window stays where it is on
// a switch and on an opening, and unlocked it follows again.
TEST_F(EditorTrackingTest, TabSwitchesMoveTheTreeUnlessLocked)
{
    for (const QString& file : {a, b, a, b}) {
        clickTab(file);
        expectAt(file, "a tab switch");
    }
    chooseTool("Locked1");
    ASSERT_EQ(form->PublishedValue("Locked"), "true");
    clickTab(a);
    expectAt(b, "a tab switch while locked");
    ASSERT_TRUE(bench->ide().OpenFile(c.toStdString()));
    expectAt(b, "an opening while locked");
    chooseTool("Locked1");
    clickTab(a);
    expectAt(a, "a tab switch once unlocked");
    expectNoStrayDialogs();
}

// Counts the package's notifiers on a module when the module is about to close; registered
// after the package's IDE notifier, it hears the notification after it.
class ClosingWitness : public host::TNotifierObject<host::IOTAIDENotifier> {
public:
    explicit ClosingWitness(WorkbenchIDE& ide) : FIde(ide) {}
    void FileNotification(host::TOTAFileNotification aCode, const std::string& aFileName, bool&) override
    {
        if (aCode != host::TOTAFileNotification::ofnFileClosing)
            return;
        WorkbenchModule* module = FIde.module(aFileName);
        counts.push_back(module ? module->notifierCount() + module->editor()->notifierCount() : -1);
    }
    void BeforeCompile(host::IOTAProject*, bool&) override {}
    void AfterCompile(bool) override {}
    std::vector<int> counts;

private:
    WorkbenchIDE& FIde;
};

// The package listens to each open file's module and editor once, and a tab's closing takes its
// notifiers off both while the module is still there.
TEST_F(EditorTrackingTest, ClosingATabTakesThePackagesNotifiersOff)
{
    host::ComPtr<WorkbenchModule> module(bench->ide().module(a.toStdString()));
    ASSERT_TRUE(module);
    EXPECT_EQ(module->notifierCount(), 1);
    EXPECT_EQ(module->editor()->notifierCount(), 1);
    host::ComPtr<ClosingWitness> witness(new ClosingWitness(bench->ide()));
    const int index = bench->ide().AddNotifier(witness.Get());
    QTabBar* bar = bench->tabs().tabBar();
    QTest::mouseClick(bar->tabButton(bench->tabs().indexOf(a), QTabBar::RightSide), Qt::LeftButton);
    EXPECT_EQ(bench->tabs().indexOf(a), -1);
    EXPECT_EQ(witness->counts, std::vector<int>{0});
    EXPECT_EQ(bench->ide().module(a.toStdString()), nullptr);
    // The other file is still followed.
    EXPECT_EQ(bench->ide().module(b.toStdString())->notifierCount(), 1);
    bench->ide().RemoveNotifier(index);
}

} // namespace
} // namespace workbench::test

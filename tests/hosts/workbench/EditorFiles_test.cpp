// The editor's tabs follow their files on disk with the real package loaded: a file renamed in
// the explorer's tree, under a folder renamed there or by another program keeps its tab, its
// module (the package hears of the rename) and its reference in the project; a file moved to the
// trash or deleted is marked in its tab and saving it asks where; a file name with "&" shows as
// it is.
#include "EditorTabs.h"
#include "ExplorerWindow.h"
#include "MainWindow.h"
#include "OpenFileWatcher.h"
#include "ProjectView.h"
#include "ShellTreeWidget.h"
#include "WorkbenchIDE.h"
#include "shellctrls/TShellTreeView.h"
#include "shellctrls/TTreeNode.h"
#include "vcl/TApplication.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTextCursor>
#include <QTest>

namespace workbench::test {
namespace {

constexpr int FollowTimeout = 5000;

// Two units open and a third one of the project's, each in a folder of its own.
class EditorFilesTest : public ExplorerWindowTest {
protected:
    void SetUp() override
    {
        a = fixture.writeFile(QStringLiteral("one/a.pas"), "unit a;\n");
        b = fixture.writeFile(QStringLiteral("two/b.pas"), "unit b;\n");
        c = fixture.writeFile(QStringLiteral("three/c.pas"), "unit c;\n");
        e = fixture.writeFile(QStringLiteral("deep/inner/e.pas"), "unit e;\n");
        project = fixture.writeFile(QStringLiteral("App.dproj"), R"(<?xml version="1.0" encoding="utf-8"?>
<Project xmlns="http://schemas.microsoft.com/developer/msbuild/2003">
  <PropertyGroup><MainSource>App.dpr</MainSource></PropertyGroup>
  <ItemGroup>
    <DelphiCompile Include="App.dpr"><MainSource>MainSource</MainSource></DelphiCompile>
    <DCCReference Include="three\c.pas"/>
  </ItemGroup>
</Project>
)");
        fixture.writeFile(QStringLiteral("App.dpr"), "program App;\nbegin\nend.\n");
        ASSERT_TRUE(start({a, b, c, e, project})) << "the explorer window is not there";
    }

    EditorTabs& tabs() const { return bench->tabs(); }
    // The tab's text as it shows, mnemonics resolved, as assistive technology reads it.
    QString shownText(int index) const
    {
        QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(tabs().tabBar());
        QAccessibleInterface* tab = bar ? bar->child(index) : nullptr;
        return tab ? tab->text(QAccessible::Name) : QString();
    }
    // The tree rooted at the fixture's folder, where the folders are items.
    void rootAtFiles()
    {
        vcl::Application().DeliverEvent([this] { tree->SetRoot(fixture.files().toStdString() + "/"); });
    }
    void renameInTree(const QString& relative, const QString& newName)
    {
        answers.expect(QStringLiteral("InputQuery"), [newName](QWidget& widget) {
            auto* line = widget.findChild<QLineEdit*>();
            line->selectAll();
            QTest::keyClicks(line, newName);
            QTest::keyClick(line, Qt::Key_Return);
        });
        chooseFromContextMenu(relative, QStringLiteral("Rename..."));
    }
    void answerQuestion(QMessageBox::StandardButton button, QString* text = nullptr)
    {
        answers.expect(QStringLiteral("MessageDlg"), [button, text](QWidget& widget) {
            auto& box = static_cast<QMessageBox&>(widget);
            if (text)
                *text = box.text();
            QTest::mouseClick(box.button(button), Qt::LeftButton);
        });
    }
    // Types the path into the save dialog and confirms; cancels it for an empty path.
    void answerSave(const QString& path, QString* offered = nullptr)
    {
        answers.expect(QStringLiteral("SaveDialog"), [path, offered](QWidget& widget) {
            auto& dialog = static_cast<QFileDialog&>(widget);
            auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (offered && name)
                *offered = dialog.directory().absolutePath() + QLatin1Char('/') + name->text();
            if (path.isEmpty() || !name) {
                dialog.reject();
                return;
            }
            name->setText(path);
            QTest::keyClick(name, Qt::Key_Return);
        });
    }
    bool followed(const QString& path) const
    {
        return QTest::qWaitFor([&] { return tabs().indexOf(path) >= 0; }, FollowTimeout);
    }
    bool markedRemoved(const QString& path) const
    {
        return QTest::qWaitFor([&] { return tabs().indexOf(path) >= 0 && tabs().removed(tabs().indexOf(path)); },
                               FollowTimeout);
    }

    QString a;
    QString b;
    QString c;
    QString e;
    QString project;
};

// A file renamed, by the tree's Rename, by the Rename of its folder in the tree or by another
// program (itself or a folder further up), keeps its tab under the new name: the tab's text and tip, the IDE's module and its
// editor, the window's title, and the package, which hears of the rename and so does not take
// the file for a new one when it is opened again. The project's reference follows, on disk and in
// the project manager.
TEST_F(EditorFilesTest, RenamedFilesKeepTheirTabsModulesAndProjectReferences)
{
    const struct {
        const char* how;
        QString from;
        QString to;
        std::function<void()> rename;
    } cases[] = {
        {"the tree's Rename", c, path(QStringLiteral("three/renamed.pas")),
         [&] { renameInTree(QStringLiteral("c.pas"), QStringLiteral("renamed.pas")); }},
        {"the tree's Rename of the folder", b, path(QStringLiteral("deux/b.pas")),
         [&] {
             rootAtFiles();
             renameInTree(QStringLiteral("two"), QStringLiteral("deux"));
         }},
        {"another program", a, path(QStringLiteral("one/outside.pas")),
         [&] { ASSERT_TRUE(QFile::rename(a, path(QStringLiteral("one/outside.pas")))); }},
        {"another program's rename of a folder further up", e, path(QStringLiteral("deeper/inner/e.pas")),
         [&] { ASSERT_TRUE(QDir().rename(path(QStringLiteral("deep")), path(QStringLiteral("deeper")))); }},
    };
    for (const auto& step : cases) {
        SCOPED_TRACE(step.how);
        tabs().setCurrentIndex(tabs().indexOf(step.from));
        step.rename();
        ASSERT_TRUE(followed(step.to));
        const int index = tabs().indexOf(step.to);
        EXPECT_EQ(tabs().indexOf(step.from), -1);
        EXPECT_EQ(tabs().tabText(index), QFileInfo(step.to).fileName());
        EXPECT_EQ(tabs().tabToolTip(index), step.to);
        EXPECT_FALSE(tabs().removed(index));
        EXPECT_EQ(bench->ide().module(step.from.toStdString()), nullptr);
        WorkbenchModule* module = bench->ide().module(step.to.toStdString());
        ASSERT_NE(module, nullptr);
        EXPECT_EQ(module->editor()->GetFileName(), step.to.toStdString());
        EXPECT_TRUE(bench->window().windowTitle().contains(QLatin1Char('[') + QFileInfo(step.to).fileName() + QLatin1Char(']')))
            << bench->window().windowTitle().toStdString();
        ASSERT_TRUE(tabs().openFile(step.to));
        EXPECT_EQ(module->notifierCount(), 1);
        EXPECT_EQ(module->editor()->notifierCount(), 1);
    }
    DprojProject* active = bench->ide().activeProject();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->files(), QStringList{path(QStringLiteral("three/renamed.pas"))});
    EXPECT_EQ(DprojProject::load(project)->files(), QStringList{path(QStringLiteral("three/renamed.pas"))});
    ProjectView& view = bench->window().projectView();
    EXPECT_EQ(view.findItems(QStringLiteral("renamed.pas"), Qt::MatchExactly | Qt::MatchRecursive).size(), 1);
    EXPECT_TRUE(view.findItems(QStringLiteral("c.pas"), Qt::MatchExactly | Qt::MatchRecursive).isEmpty());
    expectNoStrayDialogs();
}

// A file moved to the trash from the tree, or deleted by another program, stays open, marked in
// its tab with its changes; saving it asks where, offering its old place, and Cancel saves
// nothing. Saved elsewhere, the tab follows there; a file that comes back is no longer marked.
TEST_F(EditorFilesTest, RemovedFilesAreMarkedAndSavingAsksWhere)
{
    tabs().setCurrentIndex(tabs().indexOf(a));
    select(QStringLiteral("a.pas"));
    answerQuestion(QMessageBox::Yes);
    QTest::keyClick(treeWidget, Qt::Key_Delete);
    ASSERT_FALSE(QFileInfo::exists(a));
    ASSERT_TRUE(markedRemoved(a));
    int index = tabs().indexOf(a);
    tabs().editor(index)->appendPlainText(QStringLiteral("// kept"));
    EXPECT_EQ(shownText(index), QStringLiteral("a.pas (deleted) *"));
    EXPECT_TRUE(tabs().tabToolTip(index).startsWith(a + QLatin1Char('\n'))) << tabs().tabToolTip(index).toStdString();
    EXPECT_NE(bench->ide().module(a.toStdString()), nullptr);

    QString offered;
    answerSave({}, &offered);
    EXPECT_FALSE(tabs().saveCurrent());
    EXPECT_EQ(offered, a);
    EXPECT_FALSE(QFileInfo::exists(a));
    EXPECT_TRUE(tabs().removed(index));

    const QString kept = path(QStringLiteral("kept/a2.pas"));
    QDir().mkpath(QFileInfo(kept).path());
    answerSave(kept);
    ASSERT_TRUE(tabs().saveCurrent());
    index = tabs().indexOf(kept);
    ASSERT_GE(index, 0);
    EXPECT_EQ(tabs().indexOf(a), -1);
    EXPECT_FALSE(tabs().removed(index));
    EXPECT_EQ(shownText(index), QStringLiteral("a2.pas"));
    QFile saved(kept);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), "unit a;\n\n// kept");
    EXPECT_NE(bench->ide().module(kept.toStdString()), nullptr);

    // Deleted by another program, then put back.
    ASSERT_TRUE(QFile::remove(b));
    ASSERT_TRUE(markedRemoved(b));
    fixture.writeFile(QStringLiteral("two/b.pas"), "unit b;\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tabs().removed(tabs().indexOf(b)); }, FollowTimeout));
    EXPECT_EQ(shownText(tabs().indexOf(b)), QStringLiteral("b.pas"));
    expectNoStrayDialogs();
}

// A file another program writes is read again in its tab when the tab holds no changes of its
// own, the cursor where it was; with changes of its own the user is asked first: No keeps them,
// Yes reads the file again. The workbench's own save is no change from outside.
TEST_F(EditorFilesTest, FilesChangedOutsideAreReadAgainOrAskFirst)
{
    const int index = tabs().indexOf(a);
    QPlainTextEdit* edit = tabs().editor(index);
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(3);
    edit->setTextCursor(cursor);
    const auto reads = [&](const char* text) {
        return QTest::qWaitFor([&] { return edit->toPlainText() == QLatin1String(text); }, FollowTimeout);
    };
    fixture.writeFile(QStringLiteral("one/a.pas"), "unit a;\n// from outside\n");
    ASSERT_TRUE(reads("unit a;\n// from outside\n"));
    EXPECT_FALSE(tabs().modified(index));
    EXPECT_EQ(edit->textCursor().position(), 3);

    edit->appendPlainText(QStringLiteral("// mine"));
    QString asked;
    const auto answer = [&](QMessageBox::StandardButton aButton) {
        answers.expect(QStringLiteral("FileChanged"), [&asked, aButton](QWidget& widget) {
            auto& box = static_cast<QMessageBox&>(widget);
            asked = box.text();
            QTest::mouseClick(box.button(aButton), Qt::LeftButton);
        });
    };
    answer(QMessageBox::No);
    fixture.writeFile(QStringLiteral("one/a.pas"), "unit a;\n// second\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.pending() == 0; }, FollowTimeout));
    EXPECT_EQ(asked, a + QStringLiteral(" was changed on disk by another program.\nRead it again and lose the changes "
                                        "made here?"));
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("unit a;\n// from outside\n\n// mine"));
    EXPECT_TRUE(tabs().modified(index));
    answer(QMessageBox::Yes);
    fixture.writeFile(QStringLiteral("one/a.pas"), "unit a;\n// third\n");
    ASSERT_TRUE(reads("unit a;\n// third\n"));
    EXPECT_FALSE(tabs().modified(index));

    edit->appendPlainText(QStringLiteral("// saved here"));
    tabs().setCurrentIndex(index);
    ASSERT_TRUE(tabs().saveCurrent());
    WorkbenchFixture::wait(3 * OpenFileWatcher::Delay);
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("unit a;\n// third\n\n// saved here"));
    EXPECT_FALSE(tabs().modified(index));
    expectNoStrayDialogs();
}

// Move to Trash asks first, naming the file or the folder that goes with everything in it; No
// leaves it where it is, selected, and nothing is marked.
TEST_F(EditorFilesTest, MoveToTrashAsksFirst)
{
    tabs().setCurrentIndex(tabs().indexOf(a));
    select(QStringLiteral("a.pas"));
    QString question;
    answerQuestion(QMessageBox::No, &question);
    QTest::keyClick(treeWidget, Qt::Key_Delete);
    EXPECT_EQ(question, QStringLiteral("Move \"a.pas\" to the trash?"));
    EXPECT_TRUE(QFileInfo::exists(a));
    ASSERT_NE(tree->Selected(), nullptr);
    EXPECT_EQ(tree->Selected()->Text(), "a.pas");

    rootAtFiles();
    answerQuestion(QMessageBox::No, &question);
    chooseFromContextMenu(QStringLiteral("two"), QStringLiteral("Move to Trash"));
    EXPECT_EQ(question, QStringLiteral("Move the folder \"two\" and everything in it to the trash?"));
    EXPECT_TRUE(QFileInfo::exists(b));
    bench->tabs().watcher().check();
    EXPECT_FALSE(tabs().removed(tabs().indexOf(a)));
    EXPECT_FALSE(tabs().removed(tabs().indexOf(b)));
    expectNoStrayDialogs();
}

// "&" in a file name shows as itself in the tab, not as the mark of a shortcut.
TEST_F(EditorFilesTest, AmpersandInANameShowsInTheTab)
{
    const QString file = fixture.writeFile(QStringLiteral("a&b.pas"));
    ASSERT_TRUE(tabs().openFile(file));
    const int index = tabs().indexOf(file);
    EXPECT_EQ(shownText(index), QStringLiteral("a&b.pas"));
    tabs().editor(index)->appendPlainText(QStringLiteral("// changed"));
    EXPECT_EQ(shownText(index), QStringLiteral("a&b.pas *"));
}

} // namespace
} // namespace workbench::test

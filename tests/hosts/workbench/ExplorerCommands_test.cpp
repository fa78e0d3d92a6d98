// The explorer window's tool commands in the workbench, used as a person uses them: through the
// rendered tool bar and the tools drop-down menu of the real package, each checked by its effect
// on the tree, the disk, the clipboard, the command lines started and the dialogs shown.
#include "ExplorerWindow.h"
#include "ShellTreeModel.h"
#include "ShellTreeWidget.h"
#include "ToolButtonWidget.h"
#include "shellctrls/TShellTreeView.h"
#include "shellctrls/TTreeNode.h"
#include "vcl/TCustomForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDockWidget>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

namespace workbench::test {
namespace {

// The workbench started on a folder of a file and a sub-folder, the explorer window shown.
class ExplorerCommandsTest : public ExplorerWindowTest {
protected:
    void SetUp() override
    {
        fixture.writeFile(QStringLiteral("a.pas"));
        fixture.writeFile(QStringLiteral("sub/b.pas"));
        ASSERT_TRUE(start({fixture.files()})) << "the explorer window is not there";
    }
};

// The file manager reveals the selected item; the terminal opens in the selected folder, or in
// the root when a file is selected.
TEST_F(ExplorerCommandsTest, ShellCommandsStartTheirCommandLines)
{
    const struct {
        const char* selected;
        const char* item;
        QString line;
    } cases[] = {
        {"a.pas", "Explorer1", QStringLiteral("Explorer /select,\"%1\"").arg(path(QStringLiteral("a.pas")))},
        {"sub", "Explorer1", QStringLiteral("Explorer /select,\"%1\"").arg(path(QStringLiteral("sub")))},
        {"sub", "CommandPrompt1", QStringLiteral("cmd /k cd /d \"%1\"").arg(path(QStringLiteral("sub")))},
        {"a.pas", "CommandPrompt1", QStringLiteral("cmd /k cd /d \"%1/\"").arg(fixture.files())},
    };
    for (const auto& c : cases) {
        launcher.lines.clear();
        select(QString::fromLatin1(c.selected));
        chooseTool(c.item);
        EXPECT_EQ(launcher.lines, std::vector<std::string>{c.line.toStdString()}) << c.selected << ' ' << c.item;
    }
    expectNoStrayDialogs();
}

// Copy Path puts the selected item's full path on the system's clipboard.
TEST_F(ExplorerCommandsTest, CopyPathPutsTheItemsPathOnTheClipboard)
{
    for (const QString& name : {QStringLiteral("a.pas"), QStringLiteral("sub")}) {
        QGuiApplication::clipboard()->clear();
        select(name);
        chooseTool("CopyPath1");
        EXPECT_EQ(QGuiApplication::clipboard()->text(), path(name));
    }
    expectNoStrayDialogs();
}

// New Folder asks for the name in the selected folder: Enter creates it and the tree shows it,
// Esc creates nothing, and a folder that cannot be made is reported by name.
TEST_F(ExplorerCommandsTest, NewFolderAsksForTheNameAndCreatesTheFolder)
{
    auto answer = [](const char* name, Qt::Key key, QStringList* seen = nullptr) {
        return [=](QWidget& widget) {
            auto& dialog = static_cast<QInputDialog&>(widget);
            if (seen)
                *seen << dialog.windowTitle() << dialog.labelText();
            auto* line = dialog.findChild<QLineEdit*>();
            QTest::keyClicks(line, QString::fromLatin1(name));
            QTest::keyClick(line, key);
        };
    };
    select(QStringLiteral("sub"));
    QStringList seen;
    answers.expect(QStringLiteral("InputQuery"), answer("fresh", Qt::Key_Return, &seen));
    chooseTool("NewFolder1");
    EXPECT_EQ(seen.join(QLatin1Char('|')).toStdString(), "New Folder|Folder Name:");
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("sub/fresh"))).isDir());
    treeWidget->expand(row(QStringLiteral("sub")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return treeWidget->shellModel()->rowCount(row(QStringLiteral("sub"))) == 2; }, 1000));
    EXPECT_EQ(treeWidget->shellModel()->node(treeWidget->shellModel()->index(0, 0, row(QStringLiteral("sub"))))->Text(),
              "fresh");

    select(QStringLiteral("sub"));
    answers.expect(QStringLiteral("InputQuery"), answer("other", Qt::Key_Escape));
    chooseTool("NewFolder1");
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("sub/other"))));

    select(QStringLiteral("sub"));
    QString error;
    answers.expect(QStringLiteral("InputQuery"), answer("fresh", Qt::Key_Return));
    answers.expect(QStringLiteral("ShowException"), [&](QWidget& widget) {
        auto& box = static_cast<QMessageBox&>(widget);
        error = box.text();
        QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton);
    });
    chooseTool("NewFolder1");
    EXPECT_EQ(error, QStringLiteral("Cannot create %1: File exists").arg(path(QStringLiteral("sub/fresh"))));
    expectNoStrayDialogs();
}

// Refresh, from the menu or the tools button itself, shows what changed on disk meanwhile.
TEST_F(ExplorerCommandsTest, RefreshShowsWhatChangedOnDisk)
{
    EXPECT_EQ(rootItems(), (QStringList{"sub", "a.pas"}));
    fixture.writeFile(QStringLiteral("late.pas"));
    chooseTool("Refresh1");
    EXPECT_EQ(rootItems(), (QStringList{"sub", "a.pas", "late.pas"}));
    QFile::remove(path(QStringLiteral("a.pas")));
    QTest::mouseClick(button("ToolButton1"), Qt::LeftButton, {}, QPoint(4, button("ToolButton1")->height() / 2));
    EXPECT_EQ(rootItems(), (QStringList{"sub", "late.pas"}));
    expectNoStrayDialogs();
}

// After a refresh the rendered tree shows what the tree holds, its branches open as the tree has
// them, whatever was selected: the root, a file deleted meanwhile (the selection goes to the
// root), a file in an open folder.
TEST_F(ExplorerCommandsTest, RefreshShowsTheTreeOpenAsItWas)
{
    const struct {
        const char* selected; // empty: the root
        bool deleted;         // the selected file is deleted before the refresh
        QStringList shown;
    } cases[] = {
        {"", false, {"sub", "a.pas"}},
        {"a.pas", true, {"sub"}},
        {"sub/b.pas", false, {"sub", "sub/b.pas", "a.pas"}},
    };
    for (const auto& c : cases) {
        const QString selected = QString::fromLatin1(c.selected);
        fixture.writeFile(QStringLiteral("a.pas"));
        chooseTool("Refresh1");
        if (selected.isEmpty())
            QTest::mouseClick(treeWidget->viewport(), Qt::LeftButton, {},
                              treeWidget->visualRect(treeWidget->shellModel()->index(0, 0)).center());
        else
            select(selected);
        ASSERT_EQ(tree->SelectionCount(), 1) << c.selected;
        if (c.deleted)
            QFile::remove(path(selected));
        QTest::mouseClick(button("ToolButton1"), Qt::LeftButton, {}, QPoint(4, button("ToolButton1")->height() / 2));
        EXPECT_EQ(shownItems(), c.shown) << "selected: '" << c.selected << "'";
        EXPECT_TRUE(treeWidget->isExpanded(treeWidget->shellModel()->index(0, 0))) << c.selected;
        ASSERT_NE(tree->Selected(), nullptr);
        EXPECT_EQ(QString::fromStdString(tree->Selected()->Text()),
                  c.deleted || selected.isEmpty() ? QString::fromStdString(tree->Items().GetFirstNode()->Text())
                                                  : selected.section(QLatin1Char('/'), -1));
    }
    expectNoStrayDialogs();
}

// Up One Level roots the tree at the root's parent, Default Root back at the desktop.
TEST_F(ExplorerCommandsTest, RootCommandsMoveTheRoot)
{
    ASSERT_NE(button("ToolButton5"), nullptr);
    QTest::mouseClick(button("ToolButton5"), Qt::LeftButton);
    EXPECT_EQ(QDir::cleanPath(QString::fromStdString(tree->Root())), QFileInfo(fixture.files()).absolutePath());
    EXPECT_TRUE(row(QFileInfo(fixture.files()).fileName()).isValid());
    chooseTool("acDefaultRoot1");
    EXPECT_EQ(tree->Root(), "rfDesktop");
    expectNoStrayDialogs();
}

// Locked shows its check mark in the menu and turns the window's following on and off.
TEST_F(ExplorerCommandsTest, LockedTogglesItsCheck)
{
    bool checked = true;
    chooseTool("Locked1", [&](QAction& action) { checked = action.isChecked(); });
    EXPECT_FALSE(checked);
    EXPECT_EQ(form->PublishedValue("Locked"), "true");
    chooseTool("Locked1", [&](QAction& action) { checked = action.isChecked(); });
    EXPECT_TRUE(checked);
    EXPECT_EQ(form->PublishedValue("Locked"), "false");
    expectNoStrayDialogs();
}

// About shows a fixed dialog of the form's size with its links drawn as links; Esc closes it.
TEST_F(ExplorerCommandsTest, AboutIsAFixedDialogThatEscCloses)
{
    QWidget* about = nullptr;
    QString title;
    QSize size;
    bool fixed = false;
    Qt::WindowType type = Qt::Widget;
    QLabel* mail = nullptr;
    answers.expect(QStringLiteral("frmAbout"), [&](QWidget& dialog) {
        about = &dialog;
        title = dialog.windowTitle();
        size = dialog.size();
        fixed = dialog.minimumSize() == dialog.maximumSize();
        type = dialog.windowType();
        mail = dialog.findChild<QLabel*>(QStringLiteral("lbMail"));
        if (mail) {
            EXPECT_EQ(mail->cursor().shape(), Qt::PointingHandCursor);
            EXPECT_TRUE(mail->font().underline());
            EXPECT_EQ(mail->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        }
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && dialog.isAncestorOf(focus) ? focus : &dialog, Qt::Key_Escape);
    });
    chooseTool("About1");
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(title, QStringLiteral("About"));
    EXPECT_EQ(size, QSize(303, 117));
    EXPECT_TRUE(fixed);
    EXPECT_EQ(type, Qt::Dialog);
    EXPECT_NE(mail, nullptr);
    EXPECT_FALSE(about->isVisible());
    expectNoStrayDialogs();
}

} // namespace
} // namespace workbench::test

// The explorer window's tool commands in the workbench, used as a person uses them: through the
// rendered tool bar and the tools drop-down menu of the real package, each checked by its effect
// on the tree, the disk, the clipboard, the command lines started and the dialogs shown.
#include "DialogAnswers.h"
#include "MainWindow.h"
#include "ShellTreeModel.h"
#include "ShellTreeWidget.h"
#include "ToolButtonWidget.h"
#include "WorkbenchFixture.h"
#include "host/ILauncher.h"
#include "host/TDockableForm.h"
#include "host/TOSServices.h"
#include "shellctrls/TShellTreeView.h"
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

// Keeps the command lines the package starts instead of starting them.
class RecordingLauncher : public host::ILauncher {
public:
    unsigned WinExec(const std::string& aCommandLine, int) override
    {
        lines.push_back(aCommandLine);
        return 33;
    }
    std::vector<std::string> lines;
};

// The workbench started on a folder of a file and a sub-folder, the explorer window shown.
class ExplorerCommandsTest : public testing::Test {
protected:
    ExplorerCommandsTest()
    {
        fixture.writeFile(QStringLiteral("a.pas"));
        fixture.writeFile(QStringLiteral("sub/b.pas"));
        bench = &fixture.start({}, {fixture.files()});
        form = FindForm(Workbench::ExplorerFormName);
        if (!form)
            return;
        tree = dynamic_cast<shellctrls::TShellTreeView*>(form->FindComponent(Workbench::ExplorerTreeName));
        dock = DockOf(*bench, dynamic_cast<host::TDockableForm&>(*form));
        treeWidget = dock->findChild<ShellTreeWidget*>(QString::fromLatin1(Workbench::ExplorerTreeName));
        bench->window().show();
        static_cast<void>(QTest::qWaitForWindowExposed(&bench->window()));
        host::TOSServices os = host::OS();
        previousOS = os;
        os.Launcher = &launcher;
        host::SetOS(os);
    }
    ~ExplorerCommandsTest() override
    {
        if (form)
            host::SetOS(previousOS);
    }
    void SetUp() override
    {
        ASSERT_TRUE(form && tree && treeWidget) << "the explorer window is not there";
    }

    QString path(const QString& relative) const { return fixture.files() + QLatin1Char('/') + relative; }
    // The names of the root's items, as the tree shows them.
    QStringList rootItems() const
    {
        ShellTreeModel* model = treeWidget->shellModel();
        QStringList names;
        const QModelIndex root = model->index(0, 0);
        for (int i = 0; i < model->rowCount(root); ++i)
            names << QString::fromStdString(model->node(model->index(i, 0, root))->Text());
        return names;
    }
    QModelIndex row(const QString& name) const
    {
        ShellTreeModel* model = treeWidget->shellModel();
        const QModelIndex root = model->index(0, 0);
        for (int i = 0; i < model->rowCount(root); ++i)
            if (QString::fromStdString(model->node(model->index(i, 0, root))->Text()) == name)
                return model->index(i, 0, root);
        return {};
    }
    void select(const QString& name)
    {
        const QModelIndex index = row(name);
        ASSERT_TRUE(index.isValid()) << name.toStdString();
        QTest::mouseClick(treeWidget->viewport(), Qt::LeftButton, {}, treeWidget->visualRect(index).center());
        ASSERT_EQ(QString::fromStdString(tree->Selected()->Text()), name);
    }
    ToolButtonWidget* button(const char* name) const
    {
        return dock->findChild<ToolButtonWidget*>(QString::fromLatin1(name));
    }
    // Opens the tools drop-down by its arrow and clicks an item; before the click, look at the
    // item's action.
    void chooseTool(const char* item, std::function<void(QAction&)> look = {})
    {
        bool chosen = false;
        answers.expect(QStringLiteral("mnToolsPopUp"), [&, item](QWidget& widget) {
            auto& menu = static_cast<QMenu&>(widget);
            for (QAction* action : menu.actions())
                if (action->objectName() == QLatin1String(item)) {
                    if (look)
                        look(*action);
                    chosen = action->isEnabled();
                    QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(action).center());
                    return;
                }
            menu.close();
        });
        ToolButtonWidget* tools = button("ToolButton1");
        ASSERT_NE(tools, nullptr);
        QTest::mousePress(tools, Qt::LeftButton, {}, QPoint(tools->width() - 4, tools->height() / 2));
        EXPECT_TRUE(chosen) << item << " was not there to choose";
    }
    void expectNoStrayDialogs() const
    {
        EXPECT_EQ(answers.pending(), 0);
        EXPECT_TRUE(answers.unexpected().isEmpty()) << answers.unexpected().join(QLatin1Char('\n')).toStdString();
    }

    WorkbenchFixture fixture;
    Workbench* bench = nullptr;
    vcl::TCustomForm* form = nullptr;
    shellctrls::TShellTreeView* tree = nullptr;
    QDockWidget* dock = nullptr;
    ShellTreeWidget* treeWidget = nullptr;
    RecordingLauncher launcher;
    host::TOSServices previousOS;
    DialogAnswers answers;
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
    EXPECT_EQ(error, QStringLiteral("Cannot create %1").arg(path(QStringLiteral("sub/fresh"))));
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

#include "ExplorerWindow.h"

#include "MainWindow.h"
#include "ShellTreeModel.h"
#include "ShellTreeWidget.h"
#include "ToolButtonWidget.h"
#include "host/TDockableForm.h"
#include "shellctrls/TShellTreeView.h"
#include "shellctrls/TTreeNode.h"
#include "vcl/TCustomForm.h"

#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace workbench::test {

ExplorerWindowTest::~ExplorerWindowTest()
{
    if (launcherInstalled)
        host::SetOS(previousOS);
}

bool ExplorerWindowTest::start(const QStringList& paths)
{
    bench = &fixture.start({}, paths);
    form = FindForm(Workbench::ExplorerFormName);
    if (!form)
        return false;
    tree = dynamic_cast<shellctrls::TShellTreeView*>(form->FindComponent(Workbench::ExplorerTreeName));
    dock = DockOf(*bench, dynamic_cast<host::TDockableForm&>(*form));
    if (!tree || !dock)
        return false;
    treeWidget = dock->findChild<ShellTreeWidget*>(QString::fromLatin1(Workbench::ExplorerTreeName));
    bench->window().show();
    static_cast<void>(QTest::qWaitForWindowExposed(&bench->window()));
    host::TOSServices os = host::OS();
    previousOS = os;
    os.Launcher = &launcher;
    host::SetOS(os);
    launcherInstalled = true;
    return treeWidget != nullptr;
}

QStringList ExplorerWindowTest::rootItems() const
{
    ShellTreeModel* model = treeWidget->shellModel();
    QStringList names;
    const QModelIndex root = model->index(0, 0);
    for (int i = 0; i < model->rowCount(root); ++i)
        names << QString::fromStdString(model->node(model->index(i, 0, root))->Text());
    return names;
}

QModelIndex ExplorerWindowTest::row(const QString& name) const
{
    ShellTreeModel* model = treeWidget->shellModel();
    const QModelIndex root = model->index(0, 0);
    for (int i = 0; i < model->rowCount(root); ++i)
        if (QString::fromStdString(model->node(model->index(i, 0, root))->Text()) == name)
            return model->index(i, 0, root);
    return {};
}

QModelIndex ExplorerWindowTest::rowOf(const QString& relative)
{
    ShellTreeModel* model = treeWidget->shellModel();
    const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QModelIndex at = model->index(0, 0);
    for (qsizetype p = 0; p < parts.size() && at.isValid(); ++p) {
        if (p > 0 && !model->node(at)->Expanded()) {
            // The branch button, left of the row's icon.
            treeWidget->scrollTo(at);
            const QRect rect = treeWidget->visualRect(at);
            QTest::mouseClick(treeWidget->viewport(), Qt::LeftButton, {},
                              QPoint(rect.left() - treeWidget->indentation() / 2, rect.center().y()));
            if (!QTest::qWaitFor([&] { return model->node(at)->Expanded(); }, 1000))
                return {};
        }
        QModelIndex found;
        for (int i = 0; i < model->rowCount(at) && !found.isValid(); ++i)
            if (QString::fromStdString(model->node(model->index(i, 0, at))->Text()) == parts[p])
                found = model->index(i, 0, at);
        at = found;
    }
    return at;
}

void ExplorerWindowTest::select(const QString& relative)
{
    const QModelIndex index = relative.contains(QLatin1Char('/')) ? rowOf(relative) : row(relative);
    ASSERT_TRUE(index.isValid()) << relative.toStdString();
    treeWidget->scrollTo(index);
    QTest::mouseClick(treeWidget->viewport(), Qt::LeftButton, {}, treeWidget->visualRect(index).center());
    ASSERT_NE(tree->Selected(), nullptr);
    ASSERT_EQ(QString::fromStdString(tree->Selected()->Text()), relative.section(QLatin1Char('/'), -1));
}

ToolButtonWidget* ExplorerWindowTest::button(const char* name) const
{
    return dock->findChild<ToolButtonWidget*>(QString::fromLatin1(name));
}

void ExplorerWindowTest::chooseFromDropDown(const char* buttonName, const char* menuName, const char* item,
                                            std::function<void(QAction&)> look)
{
    bool chosen = false;
    answers.expect(QString::fromLatin1(menuName), [&, item](QWidget& widget) {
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
    ToolButtonWidget* dropDown = button(buttonName);
    ASSERT_NE(dropDown, nullptr) << buttonName;
    QTest::mousePress(dropDown, Qt::LeftButton, {}, QPoint(dropDown->width() - 4, dropDown->height() / 2));
    EXPECT_TRUE(chosen) << item << " was not there to choose";
}

void ExplorerWindowTest::chooseFromMainMenu(const QString& menu, const char* item, std::function<void(QMenu&)> look)
{
    QMenuBar* bar = bench->window().menuBar();
    QAction* top = nullptr;
    for (QAction* action : bar->actions())
        if (action->text().remove(QLatin1Char('&')) == menu)
            top = action;
    ASSERT_TRUE(top && top->menu()) << menu.toStdString();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
    QMenu* shown = top->menu();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown->isVisible(); }, 1000)) << menu.toStdString();
    QAction* chosen = nullptr;
    for (QAction* action : shown->actions())
        if (action->objectName() == QLatin1String(item) || action->text().remove(QLatin1Char('&')) == QLatin1String(item))
            chosen = action;
    if (!chosen || !chosen->isEnabled()) {
        shown->close();
        FAIL() << item << (chosen ? " is disabled" : " is not in the menu");
    }
    if (look)
        look(*shown);
    QTest::mouseClick(shown, Qt::LeftButton, {}, shown->actionGeometry(chosen).center());
}

void ExplorerWindowTest::expectNoStrayDialogs() const
{
    EXPECT_EQ(answers.pending(), 0);
    EXPECT_TRUE(answers.unexpected().isEmpty()) << answers.unexpected().join(QLatin1Char('\n')).toStdString();
}

} // namespace workbench::test

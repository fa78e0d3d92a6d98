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

QStringList ExplorerWindowTest::shownItems() const
{
    ShellTreeModel* model = treeWidget->shellModel();
    const QModelIndex root = model->index(0, 0);
    QStringList items;
    for (QModelIndex at = treeWidget->indexBelow(root); at.isValid(); at = treeWidget->indexBelow(at)) {
        QStringList parts;
        for (QModelIndex up = at; up.isValid() && up != root; up = up.parent())
            parts.prepend(QString::fromStdString(model->node(up)->Text()));
        items << parts.join(QLatin1Char('/'));
    }
    return items;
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

QModelIndex ExplorerWindowTest::rowNamed(const QString& relative)
{
    return relative.contains(QLatin1Char('/')) ? rowOf(relative) : row(relative);
}

void ExplorerWindowTest::select(const QString& relative)
{
    const QModelIndex index = rowNamed(relative);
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

namespace {
// The action of a menu by its object name or its caption without "&".
QAction* findAction(QMenu& menu, const QString& name)
{
    for (QAction* action : menu.actions())
        if (!action->isSeparator() &&
            (action->objectName() == name || action->text().remove(QLatin1Char('&')) == name))
            return action;
    return nullptr;
}
} // namespace

void ExplorerWindowTest::chooseFromDropDown(const char* buttonName, const char* menuName, const QStringList& path,
                                            std::function<void(QAction&)> look, bool choose)
{
    bool found = false;
    bool chosen = false;
    answers.expect(QString::fromLatin1(menuName), [&, path, choose](QWidget& widget) {
        auto& popup = static_cast<QMenu&>(widget);
        QMenu* menu = &popup;
        for (qsizetype step = 0; step < path.size(); ++step) {
            QAction* action = findAction(*menu, path[step]);
            if (!action)
                break;
            if (step + 1 < path.size()) {
                // A click on an item with a submenu opens it.
                QMenu* submenu = action->menu();
                if (!submenu)
                    break;
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                if (!QTest::qWaitFor([submenu] { return submenu->isVisible(); }, 1000))
                    break;
                menu = submenu;
                continue;
            }
            found = true;
            if (look)
                look(*action);
            if (choose && action->isEnabled()) {
                chosen = true;
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                return;
            }
        }
        popup.close();
    });
    ToolButtonWidget* dropDown = button(buttonName);
    ASSERT_NE(dropDown, nullptr) << buttonName;
    QTest::mousePress(dropDown, Qt::LeftButton, {}, QPoint(dropDown->width() - 4, dropDown->height() / 2));
    const std::string item = path.join(QStringLiteral(" > ")).toStdString();
    EXPECT_TRUE(found) << item << " was not there";
    if (choose) {
        EXPECT_TRUE(chosen) << item << " could not be chosen";
    }
}

void ExplorerWindowTest::chooseFromContextMenu(const QString& relative, const QString& caption,
                                               std::function<void(QMenu&)> look)
{
    const QModelIndex index = rowNamed(relative);
    ASSERT_TRUE(index.isValid()) << relative.toStdString();
    treeWidget->scrollTo(index);
    bool shown = false;
    bool chosen = false;
    answers.expect(QStringLiteral("ShellContextMenu"), [&, caption](QWidget& widget) {
        auto& menu = static_cast<QMenu&>(widget);
        shown = true;
        if (look)
            look(menu);
        QAction* action = caption.isEmpty() ? nullptr : findAction(menu, caption);
        if (action && action->isEnabled()) {
            chosen = true;
            QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(action).center());
            return;
        }
        menu.close();
    });
    // Through the window, as the platform delivers a click: it makes the context-menu event.
    QWidget* window = treeWidget->window();
    const QPoint point = treeWidget->viewport()->mapTo(window, treeWidget->visualRect(index).center());
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, point);
    // The menu runs its own loop until it closes; one more turn lets the answer come.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown && answers.pending() == 0; }, 2000))
        << "no context menu on " << relative.toStdString();
    if (!caption.isEmpty()) {
        EXPECT_TRUE(chosen) << caption.toStdString() << " could not be chosen on " << relative.toStdString();
    }
}

void ExplorerWindowTest::doubleClick(const QString& relative)
{
    const QModelIndex index = rowNamed(relative);
    ASSERT_TRUE(index.isValid()) << relative.toStdString();
    treeWidget->scrollTo(index);
    QTest::mouseDClick(treeWidget->viewport(), Qt::LeftButton, {}, treeWidget->visualRect(index).center());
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

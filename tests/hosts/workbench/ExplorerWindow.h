#pragma once
// The workbench with the real package and its explorer window found, shown and ready to be
// used as a person uses it: rows of the rendered tree to click, double-click and right-click
// (with the context menu's items to choose), tool buttons, the tools and search drop-down menus
// and their submenus, and the command lines the package starts kept instead of run.
#include "DialogAnswers.h"
#include "WorkbenchFixture.h"
#include "host/ILauncher.h"
#include "host/TOSServices.h"

#include <gtest/gtest.h>

#include <QModelIndex>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QDockWidget;

namespace shellctrls {
class TShellTreeView;
}
namespace vcl {
class TCustomForm;
}

namespace workbench {
class ShellTreeWidget;
class ToolButtonWidget;
} // namespace workbench

namespace workbench::test {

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

class ExplorerWindowTest : public testing::Test {
protected:
    ~ExplorerWindowTest() override;

    // Starts the workbench on aPaths, shows its window, finds the explorer window and puts the
    // recording launcher in place; false when the window is not there.
    bool start(const QStringList& paths);

    // A path under the fixture's files folder.
    QString path(const QString& relative) const { return fixture.files() + QLatin1Char('/') + relative; }
    // The names of the root's items, as the tree shows them.
    QStringList rootItems() const;
    // What the rendered tree shows below the root, top to bottom, as paths below the root ("sub",
    // "sub/b.pas"): only the rows of branches open in the view; none while the root is closed.
    QStringList shownItems() const;
    // The row of the root's item of that name; invalid when there is none.
    QModelIndex row(const QString& name) const;
    // The row of a node below the root ("sub/b.pas"), opening the folders on the way as a click
    // on their branch buttons does; invalid when it is not there.
    QModelIndex rowOf(const QString& relative);
    // The row of a root item's name or of a path below the root.
    QModelIndex rowNamed(const QString& relative);
    // Clicks the row (a root item's name or a path below the root) and checks that the tree
    // selected it.
    void select(const QString& relative);
    // The explorer window's rendered tool button of that name.
    ToolButtonWidget* button(const char* name) const;
    // Opens the drop-down of a tool button by its arrow and clicks an item of the popup menu of
    // that name; before the click, look at the item's action. Fails when the item is missing
    // or disabled.
    void chooseFromDropDown(const char* buttonName, const char* menuName, const char* item,
                            std::function<void(QAction&)> look = {})
    {
        chooseFromDropDown(buttonName, menuName, QStringList{QString::fromLatin1(item)}, std::move(look));
    }
    // The same down a path of submenus: each step names an item by its object name or its
    // caption (without "&"); the last one is clicked, the others are opened with a click. With
    // aChoose false the last item is only looked at, and the menus are closed.
    void chooseFromDropDown(const char* buttonName, const char* menuName, const QStringList& path,
                            std::function<void(QAction&)> look = {}, bool choose = true);
    // Right-clicks the row (as rowNamed() names it) and clicks the item of the context menu with
    // that caption (without "&"), which runs before this returns; before the click, look at the
    // menu. With no caption the menu is looked at and closed. Fails when the menu does not come
    // up or the item is missing or disabled.
    void chooseFromContextMenu(const QString& relative, const QString& caption,
                               std::function<void(QMenu&)> look = {});
    // Double-clicks the row (as rowNamed() names it).
    void doubleClick(const QString& relative);
    void chooseTool(const char* item, std::function<void(QAction&)> look = {})
    {
        chooseFromDropDown("ToolButton1", "mnToolsPopUp", item, std::move(look));
    }
    // Opens a top-level menu of the main window's menu bar by its caption (without "&") with a
    // click and clicks its item of that name or caption, which runs before this returns; before
    // the click, look at the open menu. Fails when the menu or the item is missing or disabled.
    void chooseFromMainMenu(const QString& menu, const char* item, std::function<void(QMenu&)> look = {});
    void expectNoStrayDialogs() const;

    WorkbenchFixture fixture;
    Workbench* bench = nullptr;
    vcl::TCustomForm* form = nullptr;
    shellctrls::TShellTreeView* tree = nullptr;
    QDockWidget* dock = nullptr;
    ShellTreeWidget* treeWidget = nullptr;
    RecordingLauncher launcher;
    host::TOSServices previousOS;
    bool launcherInstalled = false;
    DialogAnswers answers;
};

} // namespace workbench::test

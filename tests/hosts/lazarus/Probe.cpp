// The tests of Kavrin in the Lazarus IDE, run inside the IDE: the adapter loads this library when
// $KAVRIN_LAZARUS_PROBE names it, and once the IDE has opened its project the tests drive it as a
// person does, through the IDE's own menus, source editor tabs and the Kavrin window's widgets.
// The IDE runs on a copy of the demo project ($KAVRIN_LAZARUS_DEMO, a Subversion working copy);
// $KAVRIN_LAZARUS_PROBE_FILTER picks the tests of one IDE session, and the summary goes to
// $KAVRIN_LAZARUS_PROBE_RESULT before the probe quits the IDE through its Quit command.
#include "LazarusDesktop.h"
#include "LazarusHost.h"
#include "LazarusIDE.h"
#include "LazarusMenus.h"
#include "ShellTreeModel.h"
#include "ShellTreeWidget.h"
#include "WorkbenchModule.h"
#include "host/ILauncher.h"
#include "host/TOSServices.h"
#include "shellctrls/TShellFolder.h"
#include "shellctrls/TShellTreeView.h"
#include "vcl/TApplication.h"
#include "vcl/TCustomForm.h"
#include "vcl/Types.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QSettings>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QScreen>
#include <QTableWidget>
#include <QPushButton>
#include <QFrame>
#include <QPointer>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

lazarus::LazarusHost* Host = nullptr;

bool waitFor(const std::function<bool()>& condition, int ms = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > ms)
            return false;
        QTest::qWait(20);
        // The IDE does much of its work in its idle step, which a wait in here does not reach.
        Host->services().Idle();
    }
    return true;
}

QString demo(const QString& relative = {})
{
    const QString root = qEnvironmentVariable("KAVRIN_LAZARUS_DEMO");
    return relative.isEmpty() ? root : root + QLatin1Char('/') + relative;
}

QString plain(QString text)
{
    return text.remove(QLatin1Char('&'));
}

// The IDE's main menu bar: the one that holds the IDE's File menu.
QMenuBar* ideMenuBar()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        for (QMenuBar* bar : top->findChildren<QMenuBar*>())
            for (QAction* action : bar->actions())
                if (plain(action->text()) == QLatin1String("File") && bar->isVisible())
                    return bar;
    return nullptr;
}

// An item of the IDE's main menu down a path of captions (without "&").
QAction* menuAction(const QStringList& path)
{
    QMenuBar* bar = ideMenuBar();
    if (!bar)
        return nullptr;
    QList<QAction*> actions = bar->actions();
    QAction* found = nullptr;
    for (const QString& step : path) {
        found = nullptr;
        for (QAction* action : actions)
            if (plain(action->text()) == step && action->isVisible()) {
                found = action;
                break;
            }
        if (!found)
            return nullptr;
        actions = found->menu() ? found->menu()->actions() : QList<QAction*>{};
    }
    return found;
}

QStringList menuCaptions(const QStringList& path)
{
    QStringList captions;
    if (QAction* menu = menuAction(path); menu && menu->menu())
        for (QAction* action : menu->menu()->actions())
            if (action->isVisible())
                captions << (action->isSeparator() ? QStringLiteral("-") : plain(action->text()));
    return captions;
}

// Opens a top-level menu as a click on it does (the IDE updates its items), then clicks an item.
void chooseFromMenu(const QStringList& path)
{
    QAction* top = menuAction({path.front()});
    ASSERT_NE(top, nullptr) << qPrintable(path.front());
    if (top->menu()) {
        QTimer::singleShot(0, top->menu(), [menu = top->menu()] { menu->close(); });
        top->menu()->popup(QPoint(0, 0));
        QTest::qWait(50);
    }
    QAction* item = menuAction(path);
    ASSERT_NE(item, nullptr) << qPrintable(path.join(QLatin1String(" > ")));
    ASSERT_TRUE(item->isEnabled()) << qPrintable(path.join(QLatin1String(" > ")));
    item->trigger();
    QTest::qWait(50);
}

// The package's explorer window, as the application knows it by name.
vcl::TCustomForm* explorer()
{
    for (int i = 0; i < vcl::Application().FormCount(); ++i)
        if (vcl::Application().Forms(i)->Name() == "frmExplorer")
            return vcl::Application().Forms(i);
    return nullptr;
}

shellctrls::TShellTreeView* tree()
{
    return explorer() ? dynamic_cast<shellctrls::TShellTreeView*>(explorer()->FindComponent("ShellTreeView1")) : nullptr;
}

QWidget* panel()
{
    return Host->desktop().panel("frmExplorer");
}

// The Kavrin window as the IDE shows it: the window the panel the view lives in is on, the IDE's
// main window while Kavrin is docked there.
QWidget* kavrinWindow()
{
    QWidget* p = panel();
    return p ? p->window() : nullptr;
}

// The widget of the IDE's form that holds the panel: the panel's nearest ancestor with a title.
// Docked or undocked, it sits in a dock site below the site's header.
QWidget* kavrinForm()
{
    for (QWidget* w = panel(); w; w = w->parentWidget())
        if (!w->windowTitle().isEmpty())
            return w;
    return nullptr;
}

bool kavrinShown()
{
    QWidget* form = kavrinForm();
    return form && form->isVisible() && explorer() && explorer()->Visible();
}

bool kavrinDocked()
{
    QMenuBar* bar = ideMenuBar();
    return bar && kavrinWindow() == bar->window();
}

// The nearest ancestor of a widget that has a title: a form's widget, or a dock site's.
QWidget* titledAncestor(QWidget* widget)
{
    for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget())
        if (!w->windowTitle().isEmpty())
            return w;
    return nullptr;
}

// The header of the dock site that holds the Kavrin window: the site's other child, which the
// IDE's docking shows beside the form.
QWidget* dockHeader()
{
    QWidget* form = kavrinForm();
    QWidget* site = form ? form->parentWidget() : nullptr;
    if (!site)
        return nullptr;
    for (QObject* child : site->children())
        if (auto* header = qobject_cast<QFrame*>(child); header && header != form && header->isVisible())
            return header;
    return nullptr;
}

// Saves a picture of the screen as NAME.png in $KAVRIN_LAZARUS_SCREENSHOTS, for a person to look at.
void screenshot(const char* name)
{
    const QString folder = qEnvironmentVariable("KAVRIN_LAZARUS_SCREENSHOTS");
    if (!folder.isEmpty())
        QApplication::primaryScreen()->grabWindow(0).save(folder + QLatin1Char('/') + QLatin1String(name) + ".png");
}

workbench::ShellTreeWidget* treeWidget()
{
    QWidget* p = panel();
    return p ? p->findChild<workbench::ShellTreeWidget*>(QStringLiteral("ShellTreeView1")) : nullptr;
}

void showKavrin()
{
    if (!kavrinShown())
        chooseFromMenu({QStringLiteral("Kavrin"), QStringLiteral("Kavrin")});
    ASSERT_TRUE(waitFor(kavrinShown));
    ASSERT_TRUE(waitFor([] { return treeWidget() && treeWidget()->isVisible(); }));
}

// The source editor's tab bar and the index of a file's tab there.
QTabBar* editorTabs(const QString& caption, int* index)
{
    for (QWidget* top : QApplication::topLevelWidgets())
        for (QTabBar* bar : top->findChildren<QTabBar*>())
            for (int i = 0; i < bar->count(); ++i)
                if (plain(bar->tabText(i)).startsWith(caption)) {
                    *index = i;
                    return bar;
                }
    return nullptr;
}

void openInIDE(const QString& file)
{
    ASSERT_EQ(Host->services().OpenFile(file.toUtf8().constData()), 1) << qPrintable(file);
    QTest::qWait(100);
}

std::string selectedPath()
{
    shellctrls::TShellTreeView* t = tree();
    const shellctrls::TShellFolder* folder = t ? t->SelectedFolder() : nullptr;
    return folder ? folder->PathName() : std::string();
}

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

class LaunchRecording {
public:
    LaunchRecording() : m_previous(host::OS())
    {
        host::TOSServices os = m_previous;
        os.Launcher = &launcher;
        host::SetOS(os);
    }
    ~LaunchRecording() { host::SetOS(m_previous); }
    RecordingLauncher launcher;

private:
    host::TOSServices m_previous;
};

// The row of an item below the root ("Model/Orders.pas"), folders on the way opened with a click
// on their branch buttons.
QModelIndex rowOf(const QString& relative)
{
    workbench::ShellTreeWidget* view = treeWidget();
    workbench::ShellTreeModel* model = view->shellModel();
    QModelIndex at = model->index(0, 0);
    const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (int p = 0; p < parts.size() && at.isValid(); ++p) {
        if (p > 0 && !model->node(at)->Expanded()) {
            view->scrollTo(at);
            const QRect rect = view->visualRect(at);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                              QPoint(rect.left() - view->indentation() / 2, rect.center().y()));
            if (!waitFor([&] { return model->node(at)->Expanded(); }, 1000))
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

// Closes a file's tab with its close button, as a person does.
void closeTab(const QString& caption)
{
    int index = -1;
    QTabBar* tabs = editorTabs(caption, &index);
    if (!tabs)
        return;
    QWidget* close = tabs->tabButton(index, QTabBar::RightSide);
    if (!close)
        close = tabs->tabButton(index, QTabBar::LeftSide);
    ASSERT_NE(close, nullptr) << qPrintable(caption);
    QTest::mouseClick(close, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return editorTabs(caption, &index) == nullptr; })) << qPrintable(caption);
}

// Runs OPEN, which shows a menu (its own loop running until it closes), and clicks its items down a
// path of captions (without "&"), a submenu's item once the submenu shows; the last item runs
// before this returns. False when a menu or an enabled item of the path did not show.
bool chooseFromPopup(const std::function<void()>& open, const QStringList& path)
{
    bool chosen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QMenu* menu = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<QMenu*>(top); m && m->isVisible())
                menu = m;
        if (!menu)
            return;
        poll.stop();
        QMenu* first = menu;
        for (int step = 0; step < path.size(); ++step) {
            QAction* found = nullptr;
            for (QAction* action : menu->actions())
                if (plain(action->text()) == path[step] && action->isEnabled())
                    found = action;
            if (!found)
                break;
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(found).center());
            if (step + 1 == path.size()) {
                chosen = true;
                return;
            }
            QMenu* submenu = found->menu();
            if (!submenu || !QTest::qWaitFor([submenu] { return submenu->isVisible(); }, 1000))
                break;
            menu = submenu;
        }
        first->close();
    });
    poll.start(20);
    open();
    QTest::qWait(50);
    waitFor([&] { return !poll.isActive(); }, 2000);
    poll.stop();
    return chosen;
}

bool chooseFromPopup(const std::function<void()>& open, const QString& caption)
{
    return chooseFromPopup(open, QStringList{caption});
}

// A right click on a widget: the context menu the widget shows there.
void contextClick(QWidget* widget, QPoint at)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
}

// Right-clicks a row of the tree and chooses the context menu's item of that caption.
bool chooseFromContextMenu(const QModelIndex& row, const QString& caption)
{
    workbench::ShellTreeWidget* view = treeWidget();
    view->scrollTo(row);
    const QPoint at = view->visualRect(row).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    return chooseFromPopup([&] { contextClick(view->viewport(), at); }, caption);
}

// Undocks the Kavrin window through its dock header's menu, as a person does.
void undockKavrin()
{
    ASSERT_TRUE(kavrinDocked());
    QWidget* header = dockHeader();
    ASSERT_NE(header, nullptr);
    ASSERT_TRUE(chooseFromPopup([&] { contextClick(header, header->rect().center()); }, QStringLiteral("Undock")));
    ASSERT_TRUE(waitFor([] { return kavrinShown() && !kavrinDocked(); }));
}

// Closes the Kavrin window as its close button does.
void closeKavrin()
{
    kavrinForm()->close();
    ASSERT_TRUE(waitFor([] { return !kavrinShown(); }));
}

} // namespace

TEST(LazarusIDE, WindowShowsFromTheViewMenuAndTheKavrinMenu)
{
    // The View menu's entry shows the window; closed, the Kavrin menu's first command shows it again.
    if (kavrinShown())
        closeKavrin();
    chooseFromMenu({QStringLiteral("View"), QStringLiteral("Kavrin")});
    ASSERT_TRUE(waitFor(kavrinShown));
    EXPECT_TRUE(waitFor([] { return treeWidget() && treeWidget()->isVisible(); }));
    EXPECT_EQ(treeWidget()->window(), kavrinWindow());
    EXPECT_EQ(kavrinForm()->windowTitle(), QString::fromStdString(explorer()->Caption()));

    closeKavrin();
    EXPECT_FALSE(explorer()->Visible());
    chooseFromMenu({QStringLiteral("Kavrin"), QStringLiteral("Kavrin")});
    EXPECT_TRUE(waitFor(kavrinShown));
}

TEST(LazarusIDE, ActivatingAUnitRootsTheTreeAtItsFolderAndSelectsIt)
{
    // Following the active editor: the unit's tab made current moves the tree to its folder.
    showKavrin();
    openInIDE(demo(QStringLiteral("src/Model/Orders.pas")));
    openInIDE(demo(QStringLiteral("src/Forms/MainForm.pas")));
    int index = -1;
    QTabBar* tabs = editorTabs(QStringLiteral("Orders"), &index);
    ASSERT_NE(tabs, nullptr);
    tabs->setCurrentIndex(index);
    const std::string orders = demo(QStringLiteral("src/Model/Orders.pas")).toStdString();
    EXPECT_TRUE(waitFor([&] { return selectedPath() == orders; })) << selectedPath();
    EXPECT_EQ(tree()->Root(), demo(QStringLiteral("src/Model/")).toStdString());
    // The rendered tree shows it selected.
    EXPECT_TRUE(waitFor([] {
        return treeWidget()->currentIndex().data().toString() == QLatin1String("Orders.pas");
    }));

    tabs = editorTabs(QStringLiteral("MainForm"), &index);
    ASSERT_NE(tabs, nullptr);
    tabs->setCurrentIndex(index);
    EXPECT_TRUE(waitFor([] { return selectedPath() == demo(QStringLiteral("src/Forms/MainForm.pas")).toStdString(); }));
}

TEST(LazarusIDE, OpeningAndClosingEditorsKeepsTheNotifiersRight)
{
    // Each open unit is a module with the package's notifiers; closing its tab takes them away.
    showKavrin();
    const QString customers = demo(QStringLiteral("src/Model/Customers.pas"));
    openInIDE(customers);
    ASSERT_TRUE(waitFor([&] { return Host->ide().module(customers.toStdString()) != nullptr; }));
    workbench::WorkbenchModule* module = Host->ide().module(customers.toStdString());
    EXPECT_TRUE(waitFor([&] { return module->notifierCount() > 0 && module->editor()->notifierCount() > 0; }));
    EXPECT_EQ(Host->ide().ideNotifierCount(), 1);

    closeTab(QStringLiteral("Customers"));
    EXPECT_TRUE(waitFor([&] { return Host->ide().module(customers.toStdString()) == nullptr; }));
    EXPECT_EQ(Host->ide().ideNotifierCount(), 1);
}

TEST(LazarusIDE, KavrinMenuHoldsTheSubversionCommandsThatStartTheClientWithThePaths)
{
    // The client named in the machine hive gives the menu its Subversion commands; Update starts
    // it on the followed unit, Repo-browser on its folder.
    showKavrin();
    const QStringList captions = menuCaptions({QStringLiteral("Kavrin")});
    for (const char* command : {"Repo-browser", "SVN Checkout...", "Update...", "Commit...", "Diff", "Show log"})
        EXPECT_TRUE(captions.contains(QString::fromLatin1(command))) << command << ": " << qPrintable(captions.join(", "));
    const QString orders = demo(QStringLiteral("src/Model/Orders.pas"));
    openInIDE(orders);
    ASSERT_TRUE(waitFor([&] { return selectedPath() == orders.toStdString(); }));
    const std::string client = qEnvironmentVariable("KAVRIN_LAZARUS_SVN_CLIENT").toStdString();

    LaunchRecording recording;
    chooseFromMenu({QStringLiteral("Kavrin"), QStringLiteral("Update...")});
    chooseFromMenu({QStringLiteral("Kavrin"), QStringLiteral("Repo-browser")});
    ASSERT_EQ(recording.launcher.lines.size(), 2u);
    EXPECT_EQ(recording.launcher.lines[0],
              "\"" + client + "\" /command:update /notempfile /path:\"" + orders.toStdString() + "\"");
    EXPECT_EQ(recording.launcher.lines[1], "\"" + client + "\" /command:repobrowser /notempfile /path:\"" +
                                               demo(QStringLiteral("src/Model/")).toStdString() + "\"");
}

TEST(LazarusIDE, CopyPathPutsTheFollowedFileOnTheClipboard)
{
    // The Kavrin menu's Copy Path, through the IDE's menu, onto the desktop's clipboard.
    showKavrin();
    const QString orders = demo(QStringLiteral("src/Model/Orders.pas"));
    openInIDE(orders);
    ASSERT_TRUE(waitFor([&] { return selectedPath() == orders.toStdString(); }));
    QApplication::clipboard()->clear();
    chooseFromMenu({QStringLiteral("Kavrin"), QStringLiteral("Copy Path")});
    EXPECT_EQ(QApplication::clipboard()->text(), orders);
}

TEST(LazarusIDE, OpenWithAndADoubleClickOpenAUnitInTheSourceEditor)
{
    // The context menu's "Open with Lazarus IDE" and a double click both open the unit in a tab.
    showKavrin();
    const QString mainForm = demo(QStringLiteral("src/Forms/MainForm.pas"));
    openInIDE(mainForm);
    ASSERT_TRUE(waitFor([&] { return selectedPath() == mainForm.toStdString(); }));
    closeTab(QStringLiteral("AboutForm"));
    const QModelIndex about = rowOf(QStringLiteral("AboutForm.pas"));
    ASSERT_TRUE(about.isValid());
    EXPECT_TRUE(chooseFromContextMenu(about, QStringLiteral("Open with Lazarus IDE")));
    int index = -1;
    EXPECT_TRUE(waitFor([&] { return editorTabs(QStringLiteral("AboutForm"), &index) != nullptr; }));

    const QString orders = demo(QStringLiteral("src/Model/Orders.pas"));
    openInIDE(orders);
    ASSERT_TRUE(waitFor([&] { return selectedPath() == orders.toStdString(); }));
    closeTab(QStringLiteral("Customers"));
    const QModelIndex customers = rowOf(QStringLiteral("Customers.pas"));
    ASSERT_TRUE(customers.isValid());
    workbench::ShellTreeWidget* view = treeWidget();
    view->scrollTo(customers);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(customers).center());
    EXPECT_TRUE(waitFor([&] { return editorTabs(QStringLiteral("Customers"), &index) != nullptr; }));
}

TEST(LazarusIDE, AddToProjectAddsTheUnitToTheLpi)
{
    // A unit beside the project is added through the context menu and the .lpi saved with it.
    showKavrin();
    const QString extra = demo(QStringLiteral("Extra.pas"));
    {
        QFile file(extra);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("unit Extra;\n\ninterface\n\nimplementation\n\nend.\n");
    }
    openInIDE(demo(QStringLiteral("Demo.dpr")));
    ASSERT_TRUE(waitFor([] { return selectedPath() == demo(QStringLiteral("Demo.dpr")).toStdString(); }));
    shellctrls::TShellTreeView* t = tree();
    vcl::Application().DeliverEvent([t] { t->Refresh(t->Selected() ? t->Selected()->Parent() : nullptr); });
    QTest::qWait(100);
    const QModelIndex row = rowOf(QStringLiteral("Extra.pas"));
    ASSERT_TRUE(row.isValid());
    ASSERT_TRUE(chooseFromContextMenu(row, QStringLiteral("Add to project")));
    EXPECT_TRUE(waitFor([&] {
        QFile lpi(demo(QStringLiteral("Demo.lpi")));
        return lpi.open(QIODevice::ReadOnly) && lpi.readAll().contains("<Filename Value=\"Extra.pas\"/>");
    }));
}

TEST(LazarusIDE, SearchSelectsWithTheKeyboard)
{
    // Typed into the search box, a name selects the matching item of the tree.
    showKavrin();
    const QString orders = demo(QStringLiteral("src/Model/Orders.pas"));
    openInIDE(orders);
    ASSERT_TRUE(waitFor([&] { return selectedPath() == orders.toStdString(); }));
    auto* edit = panel()->findChild<QLineEdit*>(QStringLiteral("edSearch"));
    ASSERT_NE(edit, nullptr);
    edit->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(edit, QStringLiteral("Cust"));
    EXPECT_TRUE(waitFor([] { return selectedPath() == demo(QStringLiteral("src/Model/Customers.pas")).toStdString(); }))
        << selectedPath();
}

// The IDE's Object Inspector: its form's widget, docked (inside a dock site of the same title)
// or not.
QWidget* objectInspector()
{
    QWidget* inspector = nullptr;
    for (QWidget* widget : QApplication::allWidgets())
        if (widget->windowTitle() == QLatin1String("Object Inspector") && (!inspector || inspector->isAncestorOf(widget)))
            inspector = widget;
    return inspector;
}

bool objectInspectorShown()
{
    QWidget* inspector = objectInspector();
    return inspector && inspector->isVisible();
}

TEST(LazarusIDE, AnIDEShortcutWorksWhileTheTreeHasTheFocus)
{
    // F11 is the IDE's View Object Inspector: with the inspector closed, F11 pressed while the tree
    // has the focus (the tree takes no F11 of its own) shows it again.
    showKavrin();
    if (objectInspectorShown()) {
        objectInspector()->close();
        ASSERT_TRUE(waitFor([] { return !objectInspectorShown(); }));
    }
    QApplication::setActiveWindow(kavrinWindow());
    treeWidget()->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitFor([] { return treeWidget()->hasFocus(); }));
    QTest::keyClick(treeWidget(), Qt::Key_F11);
    EXPECT_TRUE(waitFor(objectInspectorShown));
}

// Runs WORK on the package's dialog of that name once it shows over the IDE (modal: OPEN returns
// after it closed); false when it did not show.
bool withDialog(const QString& name, const std::function<void()>& open, const std::function<void(QWidget&)>& work)
{
    bool shown = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == name && top->isVisible()) {
                poll.stop();
                shown = true;
                work(*top);
                return;
            }
    });
    poll.start(20);
    open();
    poll.stop();
    return shown;
}

// Keys go where the keyboard's go: to the widget with the focus, the event loop turning between
// them as it does between keystrokes.
void type(const QString& text)
{
    for (const QChar c : text) {
        QTest::keyClicks(QApplication::focusWidget(), QString(c));
        QCoreApplication::processEvents();
    }
}

void press(Qt::Key key)
{
    QTest::keyClick(QApplication::focusWidget(), key);
    QCoreApplication::processEvents();
}

QStringList rootItems()
{
    workbench::ShellTreeModel* model = treeWidget()->shellModel();
    QStringList names;
    const QModelIndex root = model->index(0, 0);
    for (int i = 0; i < model->rowCount(root); ++i)
        names << QString::fromStdString(model->node(model->index(i, 0, root))->Text());
    return names;
}

TEST(LazarusIDE, TheFiltersDialogWorksWithTheKeyboard)
{
    // The search drop-down's Filters... opens the dialog over the IDE with its grid focused; a
    // filter typed there (name, Tab, masks, Enter) and kept with Ok is chosen from the submenu:
    // the tree shows only what it lets through, and the IDE's window carries its name.
    showKavrin();
    const QString mainForm = demo(QStringLiteral("src/Forms/MainForm.pas"));
    openInIDE(mainForm);
    ASSERT_TRUE(waitFor([&] { return selectedPath() == mainForm.toStdString(); }));
    // The IDE puts the focus into the opened unit's editor a moment later.
    waitFor([] { return false; }, 300);
    ASSERT_EQ(rootItems(), (QStringList{"AboutForm.dfm", "AboutForm.pas", "MainForm.dfm", "MainForm.pas"}));
    auto* search = panel()->findChild<QWidget*>(QStringLiteral("btSearch"));
    ASSERT_NE(search, nullptr);
    auto openSearchMenu = [search] {
        QTest::mousePress(search, Qt::LeftButton, {}, QPoint(search->width() - 4, search->height() / 2));
    };
    const QStringList filtersItem{QStringLiteral("(Pre)Filters"), QStringLiteral("Filters...")};
    bool chosen = false;
    const bool shown = withDialog(
        QStringLiteral("frmOrganizeFilters"), [&] { chosen = chooseFromPopup(openSearchMenu, filtersItem); },
        [](QWidget& dialog) {
            auto* grid = dialog.findChild<QTableWidget*>(QStringLiteral("grdFilters"));
            ASSERT_NE(grid, nullptr);
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
            EXPECT_TRUE(waitFor([grid] { return grid->hasFocus(); }, 1000));
            type(QStringLiteral("Forms"));
            press(Qt::Key_Tab);
            type(QStringLiteral("*.dfm"));
            press(Qt::Key_Return);
            EXPECT_TRUE(dialog.isVisible()) << "Enter in a cell closed the dialog";
            EXPECT_EQ(grid->item(0, 0) ? grid->item(0, 0)->text() : QString(), QStringLiteral("Forms"));
            EXPECT_EQ(grid->item(0, 1) ? grid->item(0, 1)->text() : QString(), QStringLiteral("*.dfm"));
            auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("btnOk"));
            ASSERT_NE(ok, nullptr);
            QTest::mouseClick(ok, Qt::LeftButton);
        });
    ASSERT_TRUE(shown) << "the Filters dialog did not show";
    EXPECT_TRUE(chosen);
    // Closed, it is no modal window any more: the LCL would make it the parent of the IDE's
    // windows shown after it.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the closed Filters dialog is still modal";
    ASSERT_TRUE(chooseFromPopup(openSearchMenu, {QStringLiteral("(Pre)Filters"), QStringLiteral("Forms")}));
    EXPECT_TRUE(waitFor([] { return rootItems() == QStringList{"AboutForm.dfm", "MainForm.dfm"}; }))
        << qPrintable(rootItems().join(", "));
    EXPECT_EQ(kavrinForm()->windowTitle(), QStringLiteral("Kavrin (Forms)"));
}

TEST(LazarusIDE, KavrinDocksAndUndocksWithItsViewAlive)
{
    // Shown, the window is docked beside the source editor in the IDE's main window; undocked from
    // its header's menu, it is a window of its own; closed and shown again, it docks back. Each
    // move re-creates the IDE's widgets: the same view lives through them, fills its panel, keeps
    // its tree and takes the focus and the keys.
    showKavrin();
    ASSERT_TRUE(kavrinDocked());
    QWidget* site = titledAncestor(kavrinForm());
    ASSERT_NE(site, nullptr);
    QStringList siblings;
    bool besideTheEditor = false;
    for (QObject* child : site->parentWidget()->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->windowTitle().isEmpty()) {
            siblings << QStringLiteral("%1 at %2").arg(w->windowTitle()).arg(w->geometry().left());
            if (w->windowTitle().startsWith(QLatin1String("Source Editor")))
                besideTheEditor = w->isVisible() && w->geometry().right() < site->geometry().left();
        }
    EXPECT_TRUE(besideTheEditor) << "Kavrin at " << site->geometry().left() << "; " << qPrintable(siblings.join(", "));
    const QPointer<workbench::ShellTreeWidget> view = treeWidget();
    const std::string root = tree()->Root();
    auto alive = [&](const char* where) {
        SCOPED_TRACE(where);
        ASSERT_FALSE(view.isNull());
        ASSERT_EQ(treeWidget(), view.data());
        EXPECT_TRUE(view->isVisible());
        EXPECT_EQ(view->window(), kavrinWindow());
        // The rendered form fills the panel.
        QWidget* formView = view;
        while (formView->parentWidget() && formView->parentWidget() != panel())
            formView = formView->parentWidget();
        EXPECT_EQ(formView->geometry(), panel()->rect());
        EXPECT_EQ(tree()->Root(), root);
        QApplication::setActiveWindow(kavrinWindow());
        view->setFocus(Qt::OtherFocusReason);
        EXPECT_TRUE(waitFor([&] { return view->hasFocus(); }));
        const QModelIndex before = view->currentIndex();
        QTest::keyClick(view, before.isValid() && view->indexBelow(before).isValid() ? Qt::Key_Down : Qt::Key_Up);
        EXPECT_NE(view->currentIndex(), before);
    };
    alive("docked");
    screenshot("docked");

    undockKavrin();
    alive("undocked");
    EXPECT_NE(kavrinWindow(), ideMenuBar()->window());
    EXPECT_TRUE(kavrinWindow()->isWindow());
    screenshot("undocked");

    closeKavrin();
    showKavrin();
    EXPECT_TRUE(kavrinDocked());
    alive("docked again");
    screenshot("docked-again");
}

TEST(Restart, WindowPlaceBeforeTheRestart)
{
    // Undocked, the window is put at a place of its own as the X server does it for a person; the
    // IDE saves it as it quits.
    showKavrin();
    if (kavrinDocked())
        undockKavrin();
    const QString window = QString::number(kavrinWindow()->winId());
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("windowsize"), window, QStringLiteral("330"),
                                                           QStringLiteral("470")}), 0);
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("windowmove"), window, QStringLiteral("420"),
                                                           QStringLiteral("170")}), 0);
    EXPECT_TRUE(waitFor([] { return kavrinWindow()->geometry() == QRect(420, 170, 330, 470); }));
    QTest::qWait(200);
}

TEST(Restart, WindowPlaceAfterTheRestart)
{
    // The IDE restores the window where it was, with Kavrin in it.
    ASSERT_TRUE(waitFor(kavrinShown, 10000));
    EXPECT_TRUE(waitFor([] { return treeWidget() && treeWidget()->isVisible(); }));
    EXPECT_FALSE(kavrinDocked());
    EXPECT_EQ(kavrinWindow()->geometry(), QRect(420, 170, 330, 470));
    // With no window manager under the tests, the IDE's main window came up above it.
    kavrinWindow()->raise();
    QTest::qWait(100);
    screenshot("restarted");
}

extern "C" __attribute__((visibility("default"))) void kavrin_lazarus_probe(lazarus::LazarusHost* host)
{
    Host = host;
    // The tests start once the IDE has opened the project and sat idle for a while.
    auto* poll = new QTimer(qApp);
    auto* clock = new QElapsedTimer;
    clock->start();
    auto ready = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, qApp, [poll, clock, ready] {
        const char* project = Host->services().ProjectFile();
        const bool open = project && *project && ideMenuBar() && explorer();
        *ready = open ? *ready + 1 : 0;
        if (*ready < 5 && clock->elapsed() < 30000)
            return;
        poll->stop();
        poll->deleteLater();
        delete clock;
        int argc = 1;
        char name[] = "kavrin-lazarus-probe";
        char* argv[] = {name, nullptr};
        testing::InitGoogleTest(&argc, argv);
        const QByteArray filter = qgetenv("KAVRIN_LAZARUS_PROBE_FILTER");
        if (!filter.isEmpty())
            GTEST_FLAG_SET(filter, filter.constData());
        const int failed = RUN_ALL_TESTS();
        const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
        std::ofstream result(qEnvironmentVariable("KAVRIN_LAZARUS_PROBE_RESULT").toStdString());
        result << unit.successful_test_count() << " passed, " << unit.failed_test_count() << " failed\n"
               << (failed ? "FAILED\n" : "OK\n");
        result.close();
        std::fflush(stdout);
        Host->services().Quit();
    });
    poll->start(200);
}

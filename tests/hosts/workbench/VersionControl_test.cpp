// The real package's version-control commands in the workbench: the "Kavrin" entry of the main
// menu and the explorer window's SVN buttons, with and without a client named in the machine
// hive, their enabled states on files in and out of a real working copy, and the command lines
// the menu items and the buttons start.
#include "ExplorerWindow.h"
#include "Images.h"
#include "MainWindow.h"
#include "MenuBuilder.h"
#include "NativeServices.h"
#include "Renderer.h"
#include "ToolButtonWidget.h"
#include "vcl/TAction.h"
#include "vcl/TMenu.h"
#include "vcl/TMenuItem.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTest>

#include <map>

namespace workbench::test {
namespace {

// Where the machine hive says the client is; it is never started, the launcher records.
const QString ProcPath = QStringLiteral("/opt/svn client/TortoiseProc");
// The SVN group, as the menu and the tool bar order it.
const char* const SvnItems[] = {"Repo-browser", "SVN Checkout...", "Update...", "Commit...", "Diff", "Show log"};
const char* const SvnButtons[] = {"tbReboBrowser", "tbCheckOut", "tbUpdate", "tbCommit", "tbDiff", "tbLog"};

class WorkbenchVersionControlTest : public ExplorerWindowTest {
protected:
    // The machine hive the package reads the client's place from, with or without it.
    void writeMachineHive(bool withClient) const
    {
        QFile hive(fixture.configHome() + QStringLiteral("/HKLM.reg"));
        ASSERT_TRUE(hive.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QByteArray text = "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vendor]\r\n"
                          "\"Other\"=\"x\"\r\n";
        if (withClient)
            text += "\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\TortoiseSVN]\r\n\"ProcPath\"=\"" + ProcPath.toUtf8() + "\"\r\n";
        hive.write(text);
    }
    // The main menu's entry, once the package's start-up step has built it.
    QAction* kavrinEntry() const
    {
        QMenuBar* bar = bench->window().menuBar();
        QAction* entry = nullptr;
        const bool built = QTest::qWaitFor([&] {
            for (QAction* action : bar->actions())
                if (action->text() == QLatin1String("Kavrin"))
                    entry = action;
            return entry != nullptr;
        }, 2000);
        return built ? entry : nullptr;
    }
    // The enabled state of each SVN item of the open menu, by caption.
    static std::map<std::string, bool> enabledItems(QMenu& menu)
    {
        std::map<std::string, bool> states;
        for (QAction* action : menu.actions())
            for (const char* item : SvnItems)
                if (action->text() == QLatin1String(item))
                    states[item] = action->isEnabled();
        return states;
    }
    std::map<std::string, bool> enabledButtons() const
    {
        std::map<std::string, bool> states;
        for (std::size_t i = 0; i < std::size(SvnButtons); ++i)
            if (ToolButtonWidget* b = button(SvnButtons[i]))
                states[SvnItems[i]] = b->isEnabled();
        return states;
    }
    static bool run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.start(program, arguments);
        return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }
};

// With the client named in the machine hive the entry sits before the last top-level item with
// its fourteen items, the SVN ones drawn with their images from the host's image list, and the
// window shows its SVN group; without it, seven items and no group.
TEST_F(WorkbenchVersionControlTest, MenuAndButtonsShowTheGroupOnlyWithAClient)
{
    for (const bool withClient : {true, false}) {
        SCOPED_TRACE(withClient ? "with a client" : "without a client");
        fixture.stop();
        writeMachineHive(withClient);
        ASSERT_TRUE(start({fixture.files()}));
        QAction* entry = kavrinEntry();
        ASSERT_NE(entry, nullptr);
        const QList<QAction*> top = bench->window().menuBar()->actions();
        EXPECT_EQ(top.indexOf(entry), top.size() - 2);
        EXPECT_EQ(top.back()->text(), QStringLiteral("&Help"));
        ASSERT_NE(entry->menu(), nullptr);
        EXPECT_EQ(entry->menu()->actions().size(), withClient ? 14 : 7);
        EXPECT_EQ(enabledItems(*entry->menu()).size(), withClient ? 6u : 0u);

        for (const char* name : {"tbSeparator", "tbReboBrowser", "tbCheckOut", "tbUpdate", "tbCommit", "tbDiff", "tbLog"}) {
            QWidget* widget = dock->findChild<QWidget*>(QString::fromLatin1(name));
            ASSERT_NE(widget, nullptr) << name;
            EXPECT_EQ(widget->isVisible(), withClient) << name;
        }
        if (!withClient)
            continue;
        // Each SVN item draws the image its action has in the host's image list.
        vcl::TMenuItem* items = bench->native().mainMenu().Items();
        vcl::TMenuItem* kavrin = nullptr;
        for (int i = 0; i < items->Count(); ++i)
            if (items->Items(i)->Caption() == "Kavrin")
                kavrin = items->Items(i);
        ASSERT_NE(kavrin, nullptr);
        int drawn = 0;
        for (int i = 0; i < kavrin->Count(); ++i) {
            vcl::TMenuItem* item = kavrin->Items(i);
            if (!item->Action() || item->Action()->ImageIndex() < 0)
                continue;
            QAction* shown = bench->renderer().menus().action(item);
            ASSERT_NE(shown, nullptr) << item->Caption();
            const QImage expected = imageFromBitmap(bench->native().imageList().Image(item->Action()->ImageIndex()));
            EXPECT_EQ(shown->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32), expected)
                << item->Caption();
            int clear = 0;
            for (int y = 0; y < expected.height(); ++y)
                for (int x = 0; x < expected.width(); ++x)
                    clear += expected.pixelColor(x, y).alpha() == 0 ? 1 : 0;
            EXPECT_GT(clear, 0) << item->Caption() << ": the black mask left nothing transparent";
            EXPECT_LT(clear, expected.width() * expected.height()) << item->Caption() << ": nothing is drawn";
            ++drawn;
        }
        EXPECT_EQ(drawn, 6);
    }
    expectNoStrayDialogs();
}

// On a file of a real working copy the commands of a working copy are enabled in the menu and on
// the tool bar, and Update... from either starts the client on the file; on a file outside it only
// SVN Checkout... and Repo-browser are, and checkout starts on the file's folder.
TEST_F(WorkbenchVersionControlTest, CommandsFollowTheWorkingCopyOfTheSelectedFile)
{
    const QString repository = path(QStringLiteral("repo"));
    ASSERT_TRUE(run(QStringLiteral("svnadmin"), {QStringLiteral("create"), repository}));
    ASSERT_TRUE(run(QStringLiteral("svn"), {QStringLiteral("checkout"), QStringLiteral("-q"),
                                            QStringLiteral("file://") + repository, path(QStringLiteral("wc"))}));
    const QString inside = fixture.writeFile(QStringLiteral("wc/src/a.pas"));
    const QString outside = fixture.writeFile(QStringLiteral("outside/b.pas"));
    writeMachineHive(true);
    ASSERT_TRUE(start({fixture.files()}));
    ASSERT_NE(kavrinEntry(), nullptr);

    auto line = [](const char* command, const QString& target) {
        return QStringLiteral("\"%1\" /command:%2 /notempfile /path:\"%3\"").arg(ProcPath, QLatin1String(command), target).toStdString();
    };
    const struct {
        QString selected;
        std::map<std::string, bool> enabled;
        const char* item;
        const char* button;
        std::string started;
    } cases[] = {
        {QStringLiteral("wc/src/a.pas"),
         {{"Repo-browser", true}, {"SVN Checkout...", false}, {"Update...", true}, {"Commit...", true}, {"Diff", true}, {"Show log", true}},
         "Update...", "tbUpdate", line("update", inside)},
        {QStringLiteral("outside/b.pas"),
         {{"Repo-browser", true}, {"SVN Checkout...", true}, {"Update...", false}, {"Commit...", false}, {"Diff", false}, {"Show log", false}},
         "SVN Checkout...", "tbCheckOut", line("checkout", QFileInfo(outside).path() + QLatin1Char('/'))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected.toStdString());
        select(c.selected);
        launcher.lines.clear();
        std::map<std::string, bool> inMenu;
        chooseFromMainMenu(QStringLiteral("Kavrin"), c.item, [&](QMenu& menu) { inMenu = enabledItems(menu); });
        EXPECT_EQ(inMenu, c.enabled);
        EXPECT_EQ(launcher.lines, std::vector<std::string>{c.started});

        EXPECT_TRUE(QTest::qWaitFor([&] { return enabledButtons() == c.enabled; }, 1000));
        EXPECT_EQ(enabledButtons(), c.enabled);
        launcher.lines.clear();
        QTest::mouseClick(button(c.button), Qt::LeftButton);
        EXPECT_EQ(launcher.lines, std::vector<std::string>{c.started});
    }
    expectNoStrayDialogs();
}

} // namespace
} // namespace workbench::test

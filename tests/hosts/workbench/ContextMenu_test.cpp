// The tree's context menu in the workbench with the real package, used with right clicks on the
// rendered tree: the package's items and the shell's shown as one menu in the model's order,
// "Add to project" writing the open .dproj (the Project Manager showing the file) and "Open with"
// opening the file in the workbench's editor.
#include "DprojProject.h"
#include "EditorTabs.h"
#include "ExplorerWindow.h"
#include "MainWindow.h"
#include "ProjectView.h"
#include "ShellTreeWidget.h"
#include "WorkbenchIDE.h"
#include "shellctrls/TShellContextMenu.h"
#include "shellctrls/TShellTreeView.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTreeWidgetItemIterator>
#include <QWindow>

namespace workbench::test {
namespace {

// The workbench on a folder with a Delphi project in proj/ (open) and files outside it in other/.
class WorkbenchContextMenuTest : public ExplorerWindowTest {
protected:
    void SetUp() override
    {
        project = fixture.writeFile(QStringLiteral("proj/P.dproj"),
                                    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                    "<Project xmlns=\"http://schemas.microsoft.com/developer/msbuild/2003\">\n"
                                    "  <PropertyGroup>\n    <MainSource>P.dpr</MainSource>\n  </PropertyGroup>\n"
                                    "  <ItemGroup>\n    <DelphiCompile Include=\"P.dpr\"/>\n  </ItemGroup>\n"
                                    "</Project>\n");
        fixture.writeFile(QStringLiteral("proj/P.dpr"), "program P;\nbegin\nend.\n");
        fixture.writeFile(QStringLiteral("proj/Inside.pas"));
        fixture.writeFile(QStringLiteral("other/Outside.pas"));
        fixture.writeFile(QStringLiteral("other/Outside.dfm"), "object Form1: TForm1\nend\n");
        fixture.writeFile(QStringLiteral("other/notes.txt"), "notes\n");
        ASSERT_TRUE(start({fixture.files(), project})) << "the explorer window is not there";
        ASSERT_NE(bench->ide().activeProject(), nullptr);
    }

    // The Project Manager's items, each under its parent as "parent/child".
    QStringList projectItems() const
    {
        QStringList items;
        for (QTreeWidgetItemIterator it(&bench->window().projectView()); *it; ++it)
            items << ((*it)->parent() ? (*it)->parent()->text(0) + QLatin1Char('/') : QString()) + (*it)->text(0);
        return items;
    }
    QByteArray projectText() const
    {
        QFile file(project);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString project;
};

// One entry of a menu as shown: caption or "-", "(disabled)" and "(default)" when so.
QString entry(const QString& caption, bool separator, bool enabled, bool bold)
{
    if (separator)
        return QStringLiteral("-");
    return caption + (enabled ? QString() : QStringLiteral(" (disabled)")) + (bold ? QStringLiteral(" (default)") : QString());
}

// The rendered menu holds the model's items in its order, separators and disabled items as such
// and the default in bold: first the package's Add to project (enabled for a unit with a Delphi
// project open only, absent with no project), Open with and a separator, among the shell's own.
TEST_F(WorkbenchContextMenuTest, MenuShowsThePackagesItemsThenTheShells)
{
    const struct {
        const char* row;
        bool project;
        QStringList first;
    } cases[] = {
        {"proj/Inside.pas", true, {"Add to project", "Open with Kavrin Workbench", "-"}},
        {"other/notes.txt", true, {"Add to project (disabled)", "Open with Kavrin Workbench", "-"}},
        {"other", true, {"Add to project (disabled)", "Open with Kavrin Workbench", "-"}},
        // With no project the package's items go in at the same places, after the shell's first
        // (any item, "").
        {"other/Outside.pas", false, {"", "Open with Kavrin Workbench", "-"}},
    };
    for (const auto& c : cases) {
        if (!c.project)
            bench->ide().setActiveProject(nullptr);
        QStringList shown;
        QStringList model;
        chooseFromContextMenu(QString::fromLatin1(c.row), {}, [&](QMenu& menu) {
            for (QAction* a : menu.actions())
                shown << entry(a->text(), a->isSeparator(), a->isEnabled(), a->font().bold());
            const shellctrls::TShellContextMenu* items = tree->ContextMenu();
            ASSERT_NE(items, nullptr);
            for (int i = 0; i < items->Count(); ++i) {
                const shellctrls::TShellMenuItem& item = items->Items(i);
                model << entry(QString::fromStdString(item.Caption).remove(QLatin1Char('&')), item.IsSeparator(),
                               item.IsEnabled(), item.Default);
            }
        });
        EXPECT_EQ(shown, model) << c.row;
        QStringList first = shown.mid(0, c.first.size());
        for (qsizetype i = 0; i < first.size(); ++i)
            if (c.first[i].isEmpty())
                first[i].clear();
        EXPECT_EQ(first, c.first) << c.row;
        EXPECT_FALSE(!c.project && shown.join(QLatin1Char('|')).contains(QStringLiteral("Add to project"))) << c.row;
        EXPECT_GT(shown.size(), c.first.size()) << c.row << ": the shell's commands are missing";
        EXPECT_EQ(tree->ContextMenu(), nullptr) << c.row << ": the menu was not given back";
    }
    expectNoStrayDialogs();
}

// From the keyboard, the Menu key and Shift+F10 open the menu of the selected item at its row;
// an item chosen there works on that item.
TEST_F(WorkbenchContextMenuTest, KeysOpenTheSelectedItemsMenu)
{
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* row;
    } cases[] = {
        {"Shift+F10", Qt::Key_F10, Qt::ShiftModifier, "other/Outside.pas"},
        {"Menu", Qt::Key_Menu, {}, "other/notes.txt"},
    };
    for (const auto& c : cases) {
        select(QString::fromLatin1(c.row));
        const QRect row(treeWidget->viewport()->mapToGlobal(treeWidget->visualRect(rowNamed(QString::fromLatin1(c.row))).topLeft()),
                        treeWidget->visualRect(rowNamed(QString::fromLatin1(c.row))).size());
        bool chosen = false;
        QPoint at;
        answers.expect(QStringLiteral("ShellContextMenu"), [&](QWidget& widget) {
            auto& menu = static_cast<QMenu&>(widget);
            at = menu.pos();
            for (QAction* action : menu.actions())
                if (action->text() == QLatin1String("Open with Kavrin Workbench")) {
                    chosen = true;
                    QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(action).center());
                    return;
                }
            menu.close();
        });
        QWindow* window = treeWidget->window()->windowHandle();
        if (c.key == Qt::Key_Menu) {
            // As the X11 platform turns the Menu key into a context-menu event from the keyboard;
            // the offscreen one makes none.
            QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(), QCursor::pos());
            QCoreApplication::sendEvent(window, &menuKey);
        } else {
            QTest::keyClick(window, c.key, c.modifiers);
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return answers.pending() == 0; }, 2000)) << c.name << ": no menu";
        EXPECT_TRUE(chosen) << c.name;
        EXPECT_TRUE(row.adjusted(0, 0, 0, row.height()).contains(at)) << c.name << ": the menu is not at the row";
        EditorTabs& tabs = bench->tabs();
        EXPECT_TRUE(QTest::qWaitFor([&] { return tabs.fileName(tabs.currentIndex()) == path(QString::fromLatin1(c.row)); }, 2000))
            << c.name;
    }
    expectNoStrayDialogs();
}

// A unit in the project's folder is added at once; one from outside is copied there with its form
// once the user says yes, and the copy is added. Each time the .dproj on disk gains the
// DCCReference and the Project Manager shows the file.
TEST_F(WorkbenchContextMenuTest, AddToProjectWritesTheProjectAndShowsTheFile)
{
    EXPECT_EQ(projectItems(), (QStringList{"P.dproj", "P.dproj/P.dpr"}));
    chooseFromContextMenu(QStringLiteral("proj/Inside.pas"), QStringLiteral("Add to project"));
    EXPECT_TRUE(projectText().contains("<DCCReference Include=\"Inside.pas\"/>")) << projectText().toStdString();
    EXPECT_EQ(projectItems(), (QStringList{"P.dproj", "P.dproj/P.dpr", "P.dproj/Inside.pas"}));

    QString question;
    answers.expect(QStringLiteral("MessageDlg"), [&](QWidget& widget) {
        auto& box = static_cast<QMessageBox&>(widget);
        question = box.text();
        QTest::mouseClick(box.button(QMessageBox::Yes), Qt::LeftButton);
    });
    chooseFromContextMenu(QStringLiteral("other/Outside.pas"), QStringLiteral("Add to project"));
    EXPECT_TRUE(question.contains(QStringLiteral("\"Outside.pas\""))) << question.toStdString();
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("proj/Outside.pas"))));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("proj/Outside.dfm"))));
    EXPECT_TRUE(projectText().contains("<DCCReference Include=\"Outside.pas\"/>")) << projectText().toStdString();
    EXPECT_EQ(projectItems(), (QStringList{"P.dproj", "P.dproj/P.dpr", "P.dproj/Inside.pas", "P.dproj/Outside.pas",
                                           "Outside.pas/Outside.dfm"}));
    // As saved: read again, the project holds both.
    EXPECT_EQ(DprojProject::load(project)->files(),
              (QStringList{path(QStringLiteral("proj/Inside.pas")), path(QStringLiteral("proj/Outside.pas"))}));
    expectNoStrayDialogs();
}

// Open with opens the item in the workbench's editor, whatever its type, as the current tab.
TEST_F(WorkbenchContextMenuTest, OpenWithOpensTheFileInTheEditor)
{
    const int before = bench->tabs().count();
    chooseFromContextMenu(QStringLiteral("other/notes.txt"), QStringLiteral("Open with Kavrin Workbench"));
    EXPECT_EQ(bench->tabs().count(), before + 1);
    EXPECT_EQ(bench->tabs().fileName(bench->tabs().currentIndex()), path(QStringLiteral("other/notes.txt")));
    expectNoStrayDialogs();
}

} // namespace
} // namespace workbench::test

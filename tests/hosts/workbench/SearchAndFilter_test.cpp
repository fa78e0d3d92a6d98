// The explorer window's search edit, its drop-down of modes and its button in the workbench, used
// by typing into the rendered edit and choosing from the rendered menu: a search selects the
// first match and the view shows it, also under a closed branch; filter mode applies the masks
// on Enter or the button, and the dock's title follows the window's caption.
#include "ExplorerWindow.h"
#include "ShellTreeModel.h"
#include "ShellTreeWidget.h"
#include "ToolButtonWidget.h"
#include "shellctrls/TShellFolder.h"
#include "shellctrls/TShellTreeView.h"
#include "shellctrls/TTreeNode.h"

#include <gtest/gtest.h>

#include <QDockWidget>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

namespace workbench::test {
namespace {

class SearchAndFilterTest : public ExplorerWindowTest {
protected:
    // Starts on the files folder once its files are written; finds the rendered search edit.
    void startOnFiles()
    {
        ASSERT_TRUE(start({fixture.files()})) << "the explorer window is not there";
        edit = dock->findChild<QLineEdit*>(QStringLiteral("edSearch"));
        ASSERT_NE(edit, nullptr);
        QTest::mouseClick(edit, Qt::LeftButton);
    }
    void type(const QString& text)
    {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }
    // The selected node is the file, the view's current row is its row, and the row is in sight.
    void expectShown(const QString& relative)
    {
        ASSERT_NE(tree->Selected(), nullptr);
        ASSERT_NE(tree->Selected()->Data(), nullptr);
        EXPECT_EQ(tree->Selected()->Data()->PathName(), path(relative).toStdString());
        const QModelIndex current = treeWidget->currentIndex();
        EXPECT_EQ(treeWidget->shellModel()->node(current), tree->Selected());
        EXPECT_TRUE(treeWidget->selectionModel()->isSelected(current));
        EXPECT_TRUE(treeWidget->viewport()->rect().contains(treeWidget->visualRect(current)))
            << relative.toStdString() << " is out of sight";
    }

    QLineEdit* edit = nullptr;
};

// Typed text selects the first node beginning with it, any case, and the view scrolls to it; a
// match in a branch the user closed opens that branch in the view and in the tree alike.
TEST_F(SearchAndFilterTest, TypingSelectsTheMatchAndTheViewShowsIt)
{
    for (int i = 0; i < 80; ++i)
        fixture.writeFile(QStringLiteral("unit%1.pas").arg(i, 2, 10, QLatin1Char('0')));
    fixture.writeFile(QStringLiteral("zeta.pas"));
    fixture.writeFile(QStringLiteral("sub/inner.pas"));
    startOnFiles();

    type(QStringLiteral("ZE"));
    expectShown(QStringLiteral("zeta.pas"));
    EXPECT_GT(treeWidget->verticalScrollBar()->value(), 0);
    type(QStringLiteral("unit0"));
    expectShown(QStringLiteral("unit00.pas"));

    // Opened once, then closed: its nodes are still held and searched.
    ASSERT_TRUE(rowOf(QStringLiteral("sub/inner.pas")).isValid());
    shellctrls::TTreeNode* sub = treeWidget->shellModel()->node(row(QStringLiteral("sub")));
    treeWidget->collapse(row(QStringLiteral("sub")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sub->Expanded(); }, 1000));
    type(QStringLiteral("inn"));
    expectShown(QStringLiteral("sub/inner.pas"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return sub->Expanded(); }, 1000)) << "the tree does not know the branch is open";
    EXPECT_TRUE(treeWidget->isExpanded(row(QStringLiteral("sub"))));
    expectShown(QStringLiteral("sub/inner.pas"));
    expectNoStrayDialogs();
}

// Filter chosen from the button's drop-down: the masks typed apply on Enter or a click on the
// button, leaving folders, files without extension and files of the masks' extensions; the
// dock's title names the masks and follows each change.
TEST_F(SearchAndFilterTest, FilterModeAppliesTheMasksAndTitlesTheDock)
{
    for (const char* name : {"a.pas", "b.dfm", "c.txt", "README", "sub/d.pas"})
        fixture.writeFile(QString::fromLatin1(name));
    startOnFiles();
    EXPECT_EQ(dock->windowTitle(), QStringLiteral("Kavrin"));
    QTest::keyClicks(edit, QStringLiteral("half"));
    chooseFromDropDown("btSearch", "mnSearchPopup", "mnFilter");
    EXPECT_EQ(edit->text(), QString());
    EXPECT_EQ(button("btSearch")->toolTip(), QStringLiteral("Filter"));
    EXPECT_EQ(rootItems(), (QStringList{"sub", "a.pas", "b.dfm", "c.txt", "README"}));

    QTest::keyClicks(edit, QStringLiteral("*.pas"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(rootItems(), (QStringList{"sub", "a.pas", "README"}));
    EXPECT_EQ(dock->windowTitle(), QStringLiteral("Kavrin (*.pas)"));
    EXPECT_EQ(edit->text(), QString());

    QTest::keyClicks(edit, QStringLiteral("*.dfm;*.txt"));
    ToolButtonWidget* search = button("btSearch");
    QTest::mouseClick(search, Qt::LeftButton, {}, QPoint(4, search->height() / 2));
    EXPECT_EQ(rootItems(), (QStringList{"sub", "b.dfm", "c.txt", "README"}));
    EXPECT_EQ(dock->windowTitle(), QStringLiteral("Kavrin (*.dfm;*.txt)"));
    expectNoStrayDialogs();
}

} // namespace
} // namespace workbench::test

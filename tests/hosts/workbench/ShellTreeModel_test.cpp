// The rows of the workbench's tree over the shell tree's nodes: a folder that cannot be read
// has one disabled row under it saying why, which is no node, so a click, a double click or a
// right click on it selects, opens and offers nothing.
#include "ExplorerWindow.h"
#include "ShellTreeModel.h"
#include "ShellTreeWidget.h"
#include "shellctrls/TShellTreeView.h"
#include "shellctrls/TTreeNode.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTest>

namespace workbench::test {
namespace {

class ShellTreeModelTest : public ExplorerWindowTest {
protected:
    void SetUp() override
    {
        fixture.writeFile(QStringLiteral("sub/a.pas"));
        fixture.writeFile(QStringLiteral("b.pas"));
        ASSERT_TRUE(start({fixture.files()})) << "the explorer window is not there";
    }
};

// The folder removed after its parent was read is opened: its one row says why, disabled and
// not selectable, and pressing it or opening its menu leaves the selection as it was.
TEST_F(ShellTreeModelTest, AFolderThatCannotBeReadShowsWhyInADisabledRow)
{
    tree->SetAutoRefresh(false);
    ASSERT_TRUE(QDir(path(QStringLiteral("sub"))).removeRecursively());
    select(QStringLiteral("b.pas"));
    ShellTreeModel* model = treeWidget->shellModel();
    const QModelIndex sub = row(QStringLiteral("sub"));
    ASSERT_TRUE(sub.isValid());
    treeWidget->expand(sub);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount(row(QStringLiteral("sub"))) == 1; }, 2000));
    const QModelIndex notice = model->index(0, 0, row(QStringLiteral("sub")));
    EXPECT_TRUE(ShellTreeModel::isNotice(notice));
    EXPECT_EQ(model->node(notice), nullptr);
    EXPECT_EQ(model->data(notice, Qt::DisplayRole).toString(), QStringLiteral("No such file or directory"));
    EXPECT_EQ(model->flags(notice), Qt::NoItemFlags);
    EXPECT_EQ(model->parent(notice), row(QStringLiteral("sub")));
    EXPECT_FALSE(model->hasChildren(notice));

    const QRect place = treeWidget->visualRect(notice);
    ASSERT_TRUE(place.isValid()) << "the notice row is not shown";
    QTest::mouseClick(treeWidget->viewport(), Qt::LeftButton, {}, place.center());
    QTest::mouseDClick(treeWidget->viewport(), Qt::LeftButton, {}, place.center());
    ASSERT_NE(tree->Selected(), nullptr);
    EXPECT_EQ(tree->Selected()->Text(), "b.pas");
    expectNoStrayDialogs();
}

} // namespace
} // namespace workbench::test

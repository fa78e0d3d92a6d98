// The explorer window's tree follows the disk in the workbench, under a real X server: files made,
// renamed and removed by another program show on the screen without a click, while the view stays
// where the user scrolled it and the selection stays on its item.
#include "ExplorerWindow.h"
#include "MainWindow.h"
#include "ShellTreeModel.h"
#include "ShellTreeWidget.h"
#include "shellctrls/TShellTreeView.h"
#include "shellctrls/TTreeNode.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

namespace workbench::test {
namespace {

class LiveTreeTest : public ExplorerWindowTest {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server (QT_QPA_PLATFORM=xcb)";
        // More files than the view shows at once, so that it can be scrolled.
        for (int i = 0; i < 100; ++i)
            fixture.writeFile(QStringLiteral("unit%1.pas").arg(i, 3, 10, QLatin1Char('0')));
        ASSERT_TRUE(start({fixture.files()})) << "the explorer window is not there";
        bench->window().setGeometry(0, 0, 700, 600);
        ASSERT_TRUE(QTest::qWaitFor([&] { return bench->window().geometry().width() == 700; }, 2000));
    }

    // What the X server shows of a row's rectangle in the view.
    QImage onScreen(const QModelIndex& index) const
    {
        const QRect rect = treeWidget->visualRect(index);
        const QPoint at = treeWidget->viewport()->mapToGlobal(rect.topLeft());
        return QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), rect.width(), rect.height()).toImage();
    }
    static bool blank(const QImage& image)
    {
        const QRgb first = image.pixel(0, 0);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != first)
                    return false;
        return true;
    }
};

} // namespace

// A file another program makes shows in its place, drawn on the screen, with nothing clicked;
// the view keeps its scroll position and the selected item, and a renamed selected file stays
// selected under its new name.
TEST_F(LiveTreeTest, FilesMadeOutsideArePaintedInPlace)
{
    select(QStringLiteral("unit050.pas"));
    QScrollBar* scroll = treeWidget->verticalScrollBar();
    ASSERT_GT(scroll->maximum(), 0);
    scroll->setValue(scroll->maximum() / 2);
    QTest::qWait(50);
    const int scrolled = scroll->value();
    const QModelIndex selected = row(QStringLiteral("unit050.pas"));
    ASSERT_TRUE(treeWidget->viewport()->rect().intersects(treeWidget->visualRect(selected)));
    const QModelIndex below = treeWidget->indexBelow(selected);
    const QImage before = onScreen(below);

    // Sorted right after the selected file: drawn in the row below it.
    fixture.writeFile(QStringLiteral("unit050b.pas"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rootItems().contains(QStringLiteral("unit050b.pas")); }, 5000));
    const QModelIndex made = row(QStringLiteral("unit050b.pas"));
    EXPECT_EQ(made.row(), row(QStringLiteral("unit050.pas")).row() + 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return onScreen(made) != before && !blank(onScreen(made)); }, 2000))
        << "the new row is not drawn";
    EXPECT_EQ(scroll->value(), scrolled);
    EXPECT_EQ(QString::fromStdString(tree->Selected()->Text()), QStringLiteral("unit050.pas"));
    EXPECT_TRUE(treeWidget->selectionModel()->isSelected(row(QStringLiteral("unit050.pas"))));

    QDir files(fixture.files());
    ASSERT_TRUE(files.rename(QStringLiteral("unit050.pas"), QStringLiteral("unit050a.pas")));
    ASSERT_TRUE(files.remove(QStringLiteral("unit010.pas")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rootItems().contains(QStringLiteral("unit050a.pas")); }, 5000));
    EXPECT_FALSE(rootItems().contains(QStringLiteral("unit050.pas")));
    EXPECT_FALSE(rootItems().contains(QStringLiteral("unit010.pas")));
    EXPECT_EQ(QString::fromStdString(tree->Selected()->Text()), QStringLiteral("unit050a.pas"));
    EXPECT_TRUE(treeWidget->selectionModel()->isSelected(row(QStringLiteral("unit050a.pas"))));
    expectNoStrayDialogs();
}

} // namespace workbench::test

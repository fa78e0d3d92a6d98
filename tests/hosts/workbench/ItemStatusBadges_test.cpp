// The version-control status of the tree's rows in the workbench: on a real Subversion working
// copy the rows first show their plain icons, then, as the statuses arrive on the event loop, the
// icons with the status's badge, and the rows' tool tips name the status.
#include "ExplorerWindow.h"
#include "Images.h"
#include "ShellTreeModel.h"
#include "ShellTreeWidget.h"

#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QProcess>
#include <QTest>

namespace workbench::test {
namespace {

bool run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

class ItemStatusBadgesTest : public ExplorerWindowTest {};

TEST_F(ItemStatusBadgesTest, RowsGainTheirStatusBadgesAndToolTips)
{
    const QString repository = path(QStringLiteral("repo"));
    const QString wc = path(QStringLiteral("wc"));
    ASSERT_TRUE(run(QStringLiteral("svnadmin"), {QStringLiteral("create"), repository}));
    ASSERT_TRUE(run(QStringLiteral("svn"), {QStringLiteral("checkout"), QStringLiteral("-q"),
                                            QStringLiteral("file://") + repository, wc}));
    fixture.writeFile(QStringLiteral("wc/same.pas"), "unit same;\n");
    fixture.writeFile(QStringLiteral("wc/changed.pas"), "unit changed;\n");
    ASSERT_TRUE(run(QStringLiteral("svn"), {QStringLiteral("add"), QStringLiteral("-q"), path(QStringLiteral("wc/same.pas")),
                                            path(QStringLiteral("wc/changed.pas"))}));
    ASSERT_TRUE(run(QStringLiteral("svn"), {QStringLiteral("commit"), QStringLiteral("-q"), QStringLiteral("-m"),
                                            QStringLiteral("first"), wc}));
    fixture.writeFile(QStringLiteral("wc/changed.pas"), "unit changed; { edited }\n");
    fixture.writeFile(QStringLiteral("wc/new.pas"), "unit new;\n");
    ASSERT_TRUE(start({wc}));

    ShellTreeModel& model = *treeWidget->shellModel();
    const auto image = [&](const char* name) {
        return model.data(row(QString::fromLatin1(name)), Qt::DecorationRole).value<QIcon>().pixmap(16).toImage();
    };
    const QImage plain = QIcon::fromTheme(QStringLiteral("text-x-pascal")).pixmap(16).toImage();
    const auto tip = [&](const char* name) { return model.data(row(QString::fromLatin1(name)), Qt::ToolTipRole).toString(); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return tip("changed.pas").endsWith(QStringLiteral("\nModified")); }, 10000))
        << tip("changed.pas").toStdString();
    EXPECT_TRUE(tip("same.pas").endsWith(QStringLiteral("\nNot modified")));
    EXPECT_TRUE(tip("new.pas").endsWith(QStringLiteral("\nNot versioned")));
    // Each status its own badge over the type's icon.
    EXPECT_NE(image("changed.pas"), plain);
    EXPECT_NE(image("changed.pas"), image("same.pas"));
    EXPECT_NE(image("new.pas"), image("same.pas"));
    EXPECT_EQ(image("changed.pas"), badgedIcon(QIcon::fromTheme(QStringLiteral("text-x-pascal")), host::TItemStatus::Modified)
                                        .pixmap(16)
                                        .toImage());
    expectNoStrayDialogs();
}

} // namespace
} // namespace workbench::test

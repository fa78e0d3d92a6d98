// The icons Kavrin ships for the file types it opens (Pascal sources, forms, projects) are found
// in the icon theme under the names the MIME database gives those types, so that the tree and
// the file manager show them instead of a blank page. The tests' desktop holds them as a user's
// install puts them (TestMain).
#include "ExplorerWindow.h"
#include "ShellTreeModel.h"
#include "ShellTreeWidget.h"

#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>

namespace workbench::test {
namespace {

class FileTypeIconsTest : public ExplorerWindowTest {
protected:
    void SetUp() override
    {
        fixture.writeFile(QStringLiteral("a.pas"), "unit a;\n");
        ASSERT_TRUE(start({fixture.files()})) << "the explorer window is not there";
    }
};

// Each type's icon is in the theme at the sizes a tree and a file manager ask for, and a Pascal
// source's row in the tree shows it.
TEST_F(FileTypeIconsTest, PascalTypesHaveIconsOfTheirOwn)
{
    for (const char* name : {"text-x-pascal", "text-x-delphi-form", "application-x-delphi-project"}) {
        ASSERT_TRUE(QIcon::hasThemeIcon(QString::fromLatin1(name))) << name;
        const QIcon icon = QIcon::fromTheme(QString::fromLatin1(name));
        for (int size : {16, 32, 48})
            EXPECT_EQ(icon.pixmap(size).toImage().size(), QSize(size, size)) << name << " at " << size;
    }
    const QIcon row = treeWidget->shellModel()->data(this->row(QStringLiteral("a.pas")), Qt::DecorationRole).value<QIcon>();
    EXPECT_EQ(row.name(), QStringLiteral("text-x-pascal"));
    EXPECT_EQ(row.pixmap(16).toImage(), QIcon::fromTheme(QStringLiteral("text-x-pascal")).pixmap(16).toImage());
    expectNoStrayDialogs();
}

} // namespace
} // namespace workbench::test

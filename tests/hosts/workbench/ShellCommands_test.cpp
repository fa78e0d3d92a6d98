// The Linux shell's own commands and images in the workbench's tree with the real package: each
// row shows the icon of its type from the desktop's icon theme, F2 and Delete on the rendered
// tree rename and move to the trash (of the tests' own desktop), and Copy offers the files to
// other programs on the system's clipboard.
#include "ExplorerWindow.h"
#include "ShellTreeModel.h"
#include "ShellTreeWidget.h"
#include "platform/posix/DesktopTestEnvironment.h"
#include "shellctrls/TShellTreeView.h"
#include "shellctrls/TTreeNode.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QTest>

namespace workbench::test {
namespace {

class ShellCommandsTest : public ExplorerWindowTest {
protected:
    void SetUp() override
    {
        fixture.writeFile(QStringLiteral("a.pas"), "unit a;\n");
        fixture.writeFile(QStringLiteral("notes.txt"), "notes\n");
        fixture.writeFile(QStringLiteral("photo.png"));
        fixture.writeFile(QStringLiteral("sub/b.pas"));
        ASSERT_TRUE(start({fixture.files()})) << "the explorer window is not there";
    }

    QIcon iconOf(const char* name) const
    {
        return treeWidget->shellModel()->data(row(QString::fromLatin1(name)), Qt::DecorationRole).value<QIcon>();
    }
    // Types the answer into the input dialog over what it offers and presses Enter.
    void answerInput(const QString& text, QString* offered = nullptr)
    {
        answers.expect(QStringLiteral("InputQuery"), [=](QWidget& widget) {
            auto* line = widget.findChild<QLineEdit*>();
            if (offered)
                *offered = line->text();
            line->selectAll();
            QTest::keyClicks(line, text);
            QTest::keyClick(line, Qt::Key_Return);
        });
    }
    static QString trashed(const char* name)
    {
        return QString::fromStdString(posix_test::DesktopTestEnvironment().TrashFiles()) + QLatin1Char('/') +
               QLatin1String(name);
    }
};

// Each row shows the theme's icon of its item's type (the type's own where the theme has it,
// else the generic one of its kind), so that folders, sources, text and images look different.
TEST_F(ShellCommandsTest, RowsShowTheIconsOfTheirTypes)
{
    ASSERT_TRUE(QIcon::hasThemeIcon(QStringLiteral("folder"))) << "no icon theme: scripts/setup installs one";
    const struct {
        const char* row;
        QString name;
        QString generic;
    } cases[] = {
        {"sub", QStringLiteral("folder"), QStringLiteral("inode-directory")},
        {"a.pas", QStringLiteral("text-x-pascal"), QStringLiteral("text-x-generic")},
        {"notes.txt", QStringLiteral("text-plain"), QStringLiteral("text-x-generic")},
        {"photo.png", QStringLiteral("image-png"), QStringLiteral("image-x-generic")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(iconOf(c.row).name(), QIcon::hasThemeIcon(c.name) ? c.name : c.generic) << c.row;
    const QImage folder = iconOf("sub").pixmap(16).toImage();
    const QImage source = iconOf("a.pas").pixmap(16).toImage();
    const QImage image = iconOf("photo.png").pixmap(16).toImage();
    EXPECT_FALSE(folder.isNull());
    EXPECT_NE(folder, source);
    EXPECT_NE(source, image);
    expectNoStrayDialogs();
}

// F2 on the rendered tree asks for the new name, offering the old one, and the tree shows the
// renamed file, selected; a name that exists is refused in a message box. Delete asks, in an
// information box with Yes and No, then moves the selection to the trash, the row goes and the
// one before is selected.
TEST_F(ShellCommandsTest, F2RenamesAndDeleteMovesToTrash)
{
    select(QStringLiteral("a.pas"));
    QString offered;
    answerInput(QStringLiteral("renamed.pas"), &offered);
    QTest::keyClick(treeWidget, Qt::Key_F2);
    EXPECT_EQ(offered, QStringLiteral("a.pas"));
    EXPECT_EQ(rootItems(), (QStringList{"sub", "notes.txt", "photo.png", "renamed.pas"}));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("renamed.pas"))));
    ASSERT_NE(tree->Selected(), nullptr);
    EXPECT_EQ(tree->Selected()->Text(), "renamed.pas");

    select(QStringLiteral("notes.txt"));
    answerInput(QStringLiteral("sub"));
    QString refusal;
    answers.expect(QStringLiteral("MessageDlg"), [&](QWidget& widget) {
        auto& box = static_cast<QMessageBox&>(widget);
        refusal = box.text();
        QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton);
    });
    QTest::keyClick(treeWidget, Qt::Key_F2);
    EXPECT_EQ(refusal, QStringLiteral("A file or folder named \"sub\" already exists here."));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("notes.txt"))));

    select(QStringLiteral("renamed.pas"));
    QString question;
    answers.expect(QStringLiteral("MessageDlg"), [&](QWidget& widget) {
        auto& box = static_cast<QMessageBox&>(widget);
        question = box.text();
        EXPECT_EQ(box.icon(), QMessageBox::Information);
        EXPECT_EQ(box.standardButtons(), QMessageBox::Yes | QMessageBox::No);
        QTest::mouseClick(box.button(QMessageBox::Yes), Qt::LeftButton);
    });
    QTest::keyClick(treeWidget, Qt::Key_Delete);
    EXPECT_EQ(question, QStringLiteral("Move \"renamed.pas\" to the trash?"));
    EXPECT_EQ(rootItems(), (QStringList{"sub", "notes.txt", "photo.png"}));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("renamed.pas"))));
    EXPECT_TRUE(QFileInfo::exists(trashed("renamed.pas")));
    // The selection stays among the items rather than on the folder, which a second Delete
    // would throw away.
    ASSERT_NE(tree->Selected(), nullptr);
    EXPECT_EQ(tree->Selected()->Text(), "photo.png");
    expectNoStrayDialogs();
}

// Copy puts the items on the system's clipboard as files for file managers and as text for
// editors.
TEST_F(ShellCommandsTest, CopyOffersTheFilesOnTheClipboard)
{
    QGuiApplication::clipboard()->clear();
    chooseFromContextMenu(QStringLiteral("notes.txt"), QStringLiteral("Copy"));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->urls(), QList<QUrl>{QUrl::fromLocalFile(path(QStringLiteral("notes.txt")))});
    EXPECT_EQ(data->text(), path(QStringLiteral("notes.txt")));
    EXPECT_EQ(data->data(QStringLiteral("x-special/gnome-copied-files")),
              "copy\n" + QUrl::fromLocalFile(path(QStringLiteral("notes.txt"))).toEncoded());
    expectNoStrayDialogs();
}

} // namespace
} // namespace workbench::test

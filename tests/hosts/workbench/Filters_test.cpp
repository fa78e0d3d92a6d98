// The named filters in the workbench, used through the rendered widgets of the real package: the
// (Pre)Filters submenu of the search drop-down with its check mark, and the modal Filters dialog
// it opens, whose grid is edited with the mouse and the keyboard; the filters live in the user's
// hive file, which Ok writes and Esc leaves alone. More filters than the form's rows make the
// grid grow, and it scrolls.
#include "ExplorerWindow.h"
#include "vcl/TCustomForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDockWidget>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

namespace workbench::test {
namespace {

class WorkbenchFiltersTest : public ExplorerWindowTest {
protected:
    void SetUp() override
    {
        QFile hive(hiveFile());
        ASSERT_TRUE(hive.open(QIODevice::WriteOnly));
        hive.write("Windows Registry Editor Version 5.00\n\n"
                   "[HKEY_CURRENT_USER\\Software\\KavrinDelphi2010\\Filters]\n" +
                   storedFilters);
        hive.close();
        for (const char* name : {"a.pas", "b.dfm", "c.txt", "README", "sub/d.pas"})
            fixture.writeFile(QString::fromLatin1(name));
        ASSERT_TRUE(start({fixture.files()})) << "the explorer window is not there";
    }

    QString hiveFile() const { return fixture.configHome() + QStringLiteral("/HKCU.reg"); }
    QByteArray hive() const
    {
        QFile file(hiveFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The submenu as it shows when opened: each item's caption, "*" before a checked one, "-"
    // for a separator.
    QStringList filterItems()
    {
        QStringList items;
        chooseFromDropDown("btSearch", "mnSearchPopup", {QStringLiteral("mnPreFilters"), QStringLiteral("Filters...")},
                           [&](QAction&) {
                               auto* submenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                               ASSERT_NE(submenu, nullptr);
                               for (QAction* a : submenu->actions())
                                   items << (a->isSeparator() ? QStringLiteral("-")
                                                              : (a->isChecked() ? QStringLiteral("*") : QString()) +
                                                                    a->text().remove(QLatin1Char('&')));
                           },
                           false);
        return items;
    }
    void chooseFilter(const char* name)
    {
        chooseFromDropDown("btSearch", "mnSearchPopup", {QStringLiteral("mnPreFilters"), QString::fromLatin1(name)});
    }

    // "Filters..." from the submenu; aUse works the dialog while it runs modally and closes it.
    void useFiltersDialog(std::function<void(QWidget& dialog, QTableWidget& grid)> aUse)
    {
        bool shown = false;
        answers.expect(QStringLiteral("frmOrganizeFilters"), [&](QWidget& dialog) {
            shown = true;
            dialogWidget = &dialog;
            ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
            auto* grid = dialog.findChild<QTableWidget*>(QStringLiteral("grdFilters"));
            ASSERT_NE(grid, nullptr);
            aUse(dialog, *grid);
            // A dialog the user could not close is closed here, so that the test fails instead
            // of waiting for ever.
            vcl::TCustomForm* filters = FindForm("frmOrganizeFilters");
            if (filters && filters->ModalResult() == vcl::mrNone) {
                ADD_FAILURE() << "the Filters dialog did not close";
                if (auto* cancel = dialog.findChild<QPushButton*>(QStringLiteral("btnCancel")))
                    QTest::mouseClick(cancel, Qt::LeftButton);
            }
        });
        chooseFromDropDown("btSearch", "mnSearchPopup", {QStringLiteral("mnPreFilters"), QStringLiteral("Filters...")});
        ASSERT_TRUE(shown) << "the Filters dialog did not come up";
        EXPECT_FALSE(dialogWidget->isVisible()) << "the Filters dialog is still open";
    }
    static void clickCell(QTableWidget& grid, int row, int column)
    {
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(row, column)).center());
    }
    // Keys go where the keyboard's go: to the widget with the focus (the cell's editor, once
    // open), with the event loop turning between them as it does between keystrokes.
    static void type(const QString& text)
    {
        for (const QChar c : text) {
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
            QCoreApplication::processEvents();
        }
    }
    static void press(Qt::Key key)
    {
        QTest::keyClick(QApplication::focusWidget(), key);
        QCoreApplication::processEvents();
    }
    static QStringList row(QTableWidget& grid, int row)
    {
        return {grid.item(row, 0)->text(), grid.item(row, 1)->text()};
    }

    QPointer<QWidget> dialogWidget;
    QByteArray storedFilters = "\"Pascal\"=\"*.pas\"\n"; // the filter key's lines in the hive
};

// Thirteen stored filters, F1 to F13: more than the form's eleven rows.
class WorkbenchManyFiltersTest : public WorkbenchFiltersTest {
protected:
    WorkbenchManyFiltersTest()
    {
        storedFilters.clear();
        for (int i = 1; i <= 13; ++i)
            storedFilters += "\"F" + QByteArray::number(i) + "\"=\"*.f" + QByteArray::number(i) + "\"\n";
    }
};

// The dialog is a fixed dialog of its form's size whose grid shows the headers and the stored
// filters; a name and masks typed into a free row (Tab to the next cell, Enter ending the edit)
// are saved by Ok beside the stored one, and join the submenu, where choosing a filter applies
// it to the tree, names it in the dock's title and checks it alone.
TEST_F(WorkbenchFiltersTest, OkSavesTheTypedFilterWhichTheSubmenuThenApplies)
{
    EXPECT_EQ(filterItems(), (QStringList{"Pascal", "-", "Filters..."}));
    useFiltersDialog([&](QWidget& dialog, QTableWidget& grid) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Filters"));
        EXPECT_EQ(dialog.size(), QSize(352, 229));
        EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
        EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(grid.horizontalHeaderItem(0)->text(), QStringLiteral("Filter Name"));
        EXPECT_EQ(grid.horizontalHeaderItem(1)->text(), QStringLiteral("Filter (semi-colon delimited)"));
        EXPECT_EQ(grid.rowCount(), 11);
        EXPECT_EQ(row(grid, 0), (QStringList{"Pascal", "*.pas"}));

        clickCell(grid, 1, 0);
        type(QStringLiteral("Forms"));
        press(Qt::Key_Tab);
        type(QStringLiteral("*.dfm;*.txt"));
        press(Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible()) << "Enter in a cell closed the dialog";
        EXPECT_EQ(grid.indexWidget(grid.model()->index(1, 1)), nullptr) << "Enter did not end the edit";
        EXPECT_EQ(row(grid, 1), (QStringList{"Forms", "*.dfm;*.txt"}));
        auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("btnOk"));
        ASSERT_NE(ok, nullptr);
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    EXPECT_TRUE(hive().contains("\"Pascal\"=\"*.pas\"\n\"Forms\"=\"*.dfm;*.txt\"\n")) << hive().toStdString();
    EXPECT_EQ(filterItems(), (QStringList{"Pascal", "Forms", "-", "Filters..."}));

    chooseFilter("Forms");
    EXPECT_EQ(rootItems(), (QStringList{"sub", "b.dfm", "c.txt", "README"}));
    EXPECT_EQ(dock->windowTitle(), QStringLiteral("Kavrin (Forms)"));
    EXPECT_EQ(filterItems(), (QStringList{"Pascal", "*Forms", "-", "Filters..."}));
    chooseFilter("Pascal");
    EXPECT_EQ(rootItems(), (QStringList{"sub", "a.pas", "README"}));
    EXPECT_EQ(dock->windowTitle(), QStringLiteral("Kavrin (Pascal)"));
    EXPECT_EQ(filterItems(), (QStringList{"*Pascal", "Forms", "-", "Filters..."}));
    expectNoStrayDialogs();
}

// Esc cancels the dialog, also in the middle of an edit and after a cell was already changed:
// the hive file stays as it was, the submenu too, and the dialog opened again shows the stored
// filters only.
TEST_F(WorkbenchFiltersTest, EscCancelsTheDialogWithoutWriting)
{
    const QByteArray before = hive();
    ASSERT_TRUE(before.contains("Pascal"));
    useFiltersDialog([&](QWidget&, QTableWidget& grid) {
        clickCell(grid, 1, 0);
        type(QStringLiteral("Junk"));
        press(Qt::Key_Tab);
        type(QStringLiteral("*.x"));
        press(Qt::Key_Escape);
    });
    EXPECT_EQ(hive(), before);
    EXPECT_EQ(filterItems(), (QStringList{"Pascal", "-", "Filters..."}));
    useFiltersDialog([&](QWidget&, QTableWidget& grid) {
        EXPECT_EQ(row(grid, 0), (QStringList{"Pascal", "*.pas"}));
        EXPECT_EQ(row(grid, 1), (QStringList{"", ""}));
        clickCell(grid, 0, 1);
        press(Qt::Key_Escape);
    });
    EXPECT_EQ(hive(), before);
    expectNoStrayDialogs();
}

// Delete pressed on a selected row clears both of its cells while no cell is being edited, and
// the row stays; in a cell's editor Delete deletes text as usual. Ok then drops the cleared
// filter from the hive and the submenu and, it being the filter in force, lifts it: the tree
// shows every item again and the dock's title is the window's own.
TEST_F(WorkbenchFiltersTest, DeleteClearsTheSelectedRowAndOkLiftsTheFilterInForce)
{
    chooseFilter("Pascal");
    ASSERT_EQ(rootItems(), (QStringList{"sub", "a.pas", "README"}));
    ASSERT_EQ(dock->windowTitle(), QStringLiteral("Kavrin (Pascal)"));
    useFiltersDialog([&](QWidget& dialog, QTableWidget& grid) {
        clickCell(grid, 1, 0);
        type(QStringLiteral("Forms"));
        press(Qt::Key_Left);
        press(Qt::Key_Delete);
        press(Qt::Key_Tab);
        type(QStringLiteral("*.dfm"));
        press(Qt::Key_Return);
        EXPECT_EQ(row(grid, 1), (QStringList{"Form", "*.dfm"})) << "Delete in the editor deletes a character";

        clickCell(grid, 0, 1);
        press(Qt::Key_Delete);
        EXPECT_EQ(grid.indexWidget(grid.model()->index(0, 1)), nullptr) << "Delete opened an editor";
        EXPECT_EQ(row(grid, 0), (QStringList{"", ""}));
        EXPECT_EQ(row(grid, 1), (QStringList{"Form", "*.dfm"}));
        EXPECT_EQ(grid.rowCount(), 11);
        auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("btnOk"));
        ASSERT_NE(ok, nullptr);
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    EXPECT_FALSE(hive().contains("Pascal")) << hive().toStdString();
    EXPECT_TRUE(hive().contains("\"Form\"=\"*.dfm\"\n")) << hive().toStdString();
    EXPECT_EQ(filterItems(), (QStringList{"Form", "-", "Filters..."}));
    EXPECT_EQ(rootItems(), (QStringList{"sub", "a.pas", "b.dfm", "c.txt", "README"}));
    EXPECT_EQ(dock->windowTitle(), QStringLiteral("Kavrin"));
    expectNoStrayDialogs();
}

// With more filters than the form's rows the grid keeps its size and gets a row for each and a
// blank one below, reached with its scroll bar; a filter typed into that last row gets a new
// blank row below it, and Ok keeps all fourteen.
TEST_F(WorkbenchManyFiltersTest, TheGridGrowsToShowEveryFilter)
{
    useFiltersDialog([&](QWidget& dialog, QTableWidget& grid) {
        ASSERT_EQ(grid.rowCount(), 13 + 1);
        EXPECT_EQ(grid.size().height(), 185);
        for (int i = 0; i < 13; ++i)
            EXPECT_EQ(row(grid, i), (QStringList{QStringLiteral("F%1").arg(i + 1), QStringLiteral("*.f%1").arg(i + 1)}));
        EXPECT_EQ(row(grid, 13), (QStringList{"", ""}));
        QScrollBar* scroll = grid.verticalScrollBar();
        ASSERT_TRUE(scroll->isVisible());
        scroll->setValue(scroll->maximum());
        QCoreApplication::processEvents();
        ASSERT_TRUE(grid.viewport()->rect().contains(grid.visualRect(grid.model()->index(13, 0)))) << "the last row";

        clickCell(grid, 13, 0);
        type(QStringLiteral("F14"));
        press(Qt::Key_Tab);
        type(QStringLiteral("*.f14"));
        press(Qt::Key_Return);
        EXPECT_EQ(grid.rowCount(), 15);
        EXPECT_EQ(row(grid, 13), (QStringList{"F14", "*.f14"}));
        EXPECT_EQ(row(grid, 14), (QStringList{"", ""}));
        auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("btnOk"));
        ASSERT_NE(ok, nullptr);
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    EXPECT_TRUE(hive().contains(storedFilters + "\"F14\"=\"*.f14\"\n")) << hive().toStdString();
    expectNoStrayDialogs();
}

} // namespace
} // namespace workbench::test

// Dragging files out of the explorer window's tree into another program, under a real X server:
// the workbench with the real package in this process, a small drop target in another, and the
// drag made by the X server's own input (xdotool presses, moves in steps and releases), so that
// the drop travels by the desktop's drag-and-drop protocol as a user's does; and the same drag
// onto the workbench's own editor.
#include "EditorTabs.h"
#include "ExplorerWindow.h"
#include "MainWindow.h"
#include "ShellTreeWidget.h"
#include "shellctrls/TShellTreeView.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace workbench::test {
namespace {

class DragOutTest : public ExplorerWindowTest {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server (QT_QPA_PLATFORM=xcb)";
        for (const char* name : {"a.pas", "b.pas", "c.txt"})
            fixture.writeFile(QString::fromLatin1(name));
        ASSERT_TRUE(start({fixture.files()})) << "the explorer window is not there";
        // Side by side with the target, which is to its right.
        bench->window().setGeometry(0, 0, 700, 600);
        ASSERT_TRUE(QTest::qWaitFor([&] { return bench->window().geometry().width() == 700; }, 2000));
        ASSERT_TRUE(m_folder.isValid());
        m_target.setProgram(QStringLiteral(KAVRIN_DROP_TARGET));
        m_target.setArguments({record(), QStringLiteral("760"), QStringLiteral("200")});
        m_target.start();
        ASSERT_TRUE(m_target.waitForStarted(5000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_target.canReadLine(); }, 10000)) << "the drop target did not come up";
        const QList<QByteArray> ready = m_target.readLine().trimmed().split(' ');
        ASSERT_EQ(ready.size(), 5);
        ASSERT_EQ(ready[0], "ready");
        m_targetFrame = QRect(ready[1].toInt(), ready[2].toInt(), ready[3].toInt(), ready[4].toInt());
    }
    void TearDown() override
    {
        if (m_target.state() != QProcess::NotRunning) {
            m_target.kill();
            m_target.waitForFinished(5000);
        }
    }

    QString record() const { return m_folder.filePath(QStringLiteral("drop")); }
    // Drags with the left button from a point of the screen to another in steps, with the keys
    // held, and there does what xdotool is told before it releases the button; returns once
    // xdotool is done with it. The workbench has the keyboard, as the window a drag starts in.
    void drag(const QPoint& from, const QPoint& to, const QStringList& keys = {}, const QStringList& atTheEnd = {})
    {
        QStringList steps{QStringLiteral("windowfocus"), QString::number(bench->window().winId())};
        for (const QString& key : keys)
            steps << QStringLiteral("keydown") << key;
        steps << QStringLiteral("mousemove") << QString::number(from.x()) << QString::number(from.y())
              << QStringLiteral("mousedown") << QStringLiteral("1");
        constexpr int Steps = 12;
        for (int i = 1; i <= Steps; ++i) {
            const QPoint at = from + (to - from) * i / Steps;
            steps << QStringLiteral("sleep") << QStringLiteral("0.05") << QStringLiteral("mousemove")
                  << QString::number(at.x()) << QString::number(at.y());
        }
        steps << QStringLiteral("sleep") << QStringLiteral("0.2") << atTheEnd << QStringLiteral("sleep")
              << QStringLiteral("0.2") << QStringLiteral("mouseup") << QStringLiteral("1");
        for (const QString& key : keys)
            steps << QStringLiteral("keyup") << key;
        QProcess xdotool;
        xdotool.start(QStringLiteral(KAVRIN_XDOTOOL), steps);
        ASSERT_TRUE(xdotool.waitForStarted(5000));
        // The events it makes are handled here meanwhile; the drag runs its own loop within.
        ASSERT_TRUE(QTest::qWaitFor([&] { return xdotool.state() == QProcess::NotRunning; }, 20000));
        EXPECT_EQ(xdotool.exitCode(), 0) << xdotool.readAllStandardError().toStdString();
    }
    QPoint onScreen(const QString& row) const
    {
        return treeWidget->viewport()->mapToGlobal(treeWidget->visualRect(this->row(row)).center());
    }
    // Clicks a row through the window, as the platform delivers a click, with the keys held.
    void click(const QString& row, Qt::KeyboardModifiers keys = {})
    {
        QWidget* window = treeWidget->window();
        const QPoint point = treeWidget->viewport()->mapTo(window, treeWidget->visualRect(this->row(row)).center());
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, keys, point);
    }

    // The lines of the drop the other program got, once it got one; none after a while.
    QStringList dropped(int waitMilliseconds = 10000) const
    {
        if (!QTest::qWaitFor([&] { return QFile::exists(record()); }, waitMilliseconds))
            return {};
        QFile file(record());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines;
        for (const QByteArray& line : file.readAll().split('\n'))
            if (!line.trimmed().isEmpty())
                lines << QString::fromUtf8(line.trimmed());
        file.remove();
        return lines;
    }
    // Whether a drag came over the other program since last asked.
    bool entered()
    {
        bool seen = false;
        while (m_target.canReadLine())
            seen = m_target.readLine().trimmed() == "enter" || seen;
        return seen;
    }

    QTemporaryDir m_folder;
    QProcess m_target;
    QRect m_targetFrame;
};

QString uri(const QString& path)
{
    return QString::fromLatin1(QUrl::fromLocalFile(path).toEncoded());
}

// Two selected files dragged onto the other program arrive there as their URIs; the drag offers
// a copy only, the target takes the copy, and the files stay where they were.
TEST_F(DragOutTest, DroppedFilesArriveInTheOtherProgramAsACopy)
{
    click(QStringLiteral("a.pas"));
    click(QStringLiteral("b.pas"), Qt::ShiftModifier);
    ASSERT_EQ(tree->SelectionCount(), 2);
    // Shift keeps the range as the press starts the drag.
    drag(onScreen(QStringLiteral("b.pas")), m_targetFrame.center(), {QStringLiteral("shift")});
    EXPECT_EQ(dropped(), (QStringList{"actions copy", "action copy", uri(path(QStringLiteral("a.pas"))),
                                      uri(path(QStringLiteral("b.pas")))}));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("a.pas"))));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("b.pas"))));
    expectNoStrayDialogs();
}

// A drag from any item of a Ctrl selection carries all of it, with or without Ctrl held: the
// press on a selected item leaves the selection as it is. A click on it without a drag then
// selects it alone.
TEST_F(DragOutTest, ADragCarriesTheWholeSelectionFromAnyOfItsItems)
{
    const QStringList both{"actions copy", "action copy", uri(path(QStringLiteral("a.pas"))),
                           uri(path(QStringLiteral("b.pas")))};
    for (const QStringList& keys : {QStringList{}, QStringList{QStringLiteral("ctrl")}}) {
        const std::string held = keys.join(QLatin1Char('+')).toStdString();
        click(QStringLiteral("a.pas"));
        click(QStringLiteral("b.pas"), Qt::ControlModifier);
        ASSERT_EQ(tree->SelectionCount(), 2);
        drag(onScreen(QStringLiteral("a.pas")), m_targetFrame.center(), keys);
        EXPECT_EQ(dropped(), both) << "held: " << held;
        EXPECT_EQ(tree->SelectionCount(), 2) << "held: " << held;
    }
    click(QStringLiteral("b.pas"));
    EXPECT_EQ(tree->SelectionCount(), 1);
    EXPECT_EQ(tree->Selected()->Text(), "b.pas");
    expectNoStrayDialogs();
}

// Esc, or the right button pressed while the drag is over the other program, cancels the drag:
// releasing the left button there drops nothing, and the tree takes clicks again.
TEST_F(DragOutTest, EscOrTheRightButtonCancelsTheDrag)
{
    const struct {
        const char* name;
        QStringList steps;
    } cases[] = {
        {"Esc", {QStringLiteral("key"), QStringLiteral("Escape")}},
        {"right button",
         {QStringLiteral("mousedown"), QStringLiteral("3"), QStringLiteral("sleep"), QStringLiteral("0.1"),
          QStringLiteral("mouseup"), QStringLiteral("3")}},
    };
    for (const auto& c : cases) {
        click(QStringLiteral("a.pas"));
        static_cast<void>(entered());
        drag(onScreen(QStringLiteral("a.pas")), m_targetFrame.center(), {}, c.steps);
        QTest::qWait(200);
        EXPECT_TRUE(entered()) << c.name << ": the drag did not reach the other program";
        EXPECT_EQ(dropped(1000), QStringList()) << c.name;
        click(QStringLiteral("c.txt"));
        ASSERT_NE(tree->Selected(), nullptr);
        EXPECT_EQ(tree->Selected()->Text(), "c.txt") << c.name;
    }
    expectNoStrayDialogs();
}

// A file dragged onto the workbench's own editor opens in a tab of its own, once the drag is
// over; the editor it was dropped on keeps its text.
TEST_F(DragOutTest, FilesDroppedOnTheEditorOpenThere)
{
    EditorTabs& tabs = bench->tabs();
    ASSERT_TRUE(tabs.openFile(path(QStringLiteral("a.pas"))));
    QPlainTextEdit* first = tabs.editor(tabs.currentIndex());
    ASSERT_NE(first, nullptr);
    const QString text = first->toPlainText();
    drag(onScreen(QStringLiteral("c.txt")), first->viewport()->mapToGlobal(first->viewport()->rect().center()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return tabs.count() == 2; }, 5000)) << "the file did not open";
    EXPECT_EQ(tabs.fileName(tabs.currentIndex()), path(QStringLiteral("c.txt")));
    EXPECT_EQ(first->toPlainText(), text);
    EXPECT_FALSE(first->document()->isModified());
    EXPECT_FALSE(QFile::exists(record())) << "the other program got the drop";
    expectNoStrayDialogs();
}

} // namespace
} // namespace workbench::test

// The workbench as the program of its own file types, through the shell service the package is
// given: a double click in the tree on a Pascal source, a form or a project opens it in the
// workbench (a project as the open project) and any other file goes to the desktop's opener
// (xdg-open: here a program first on PATH that records what it was given); the plain open call
// takes relative names the same way and leaves addresses, folders, other verbs and missing files
// to the desktop's rules.
#include "DprojProject.h"
#include "EditorTabs.h"
#include "ExplorerWindow.h"
#include "ShellTreeWidget.h"
#include "WorkbenchIDE.h"
#include "host/IShellExecute.h"
#include "host/TOSServices.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

namespace workbench::test {
namespace {

constexpr const char* MinimalProject = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                       "<Project xmlns=\"http://schemas.microsoft.com/developer/msbuild/2003\">\n"
                                       "  <PropertyGroup>\n    <MainSource>Q.dpr</MainSource>\n  </PropertyGroup>\n"
                                       "</Project>\n";

class WorkbenchShellTest : public ExplorerWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_bin.isValid());
        ASSERT_TRUE(QFile::link(QStringLiteral(KAVRIN_LAUNCH_RECORDER), m_bin.filePath(QStringLiteral("xdg-open"))));
        m_path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(m_bin.path()) + ':' + m_path);
        qputenv("KAVRIN_RECORD_FILE", QFile::encodeName(record()));
        for (const char* name : {"u.pas", "p.dpr", "k.dpk", "i.inc", "F.DFM", "Q.dpr", "notes.txt", "sub/w.inc"})
            fixture.writeFile(QString::fromLatin1(name));
        fixture.writeFile(QStringLiteral("Q.dproj"), MinimalProject);
        QDir().mkpath(path(QStringLiteral("folder.pas")));
        ASSERT_TRUE(start({fixture.files()})) << "the explorer window is not there";
        // The tree stays where it is while the files open.
        chooseTool("Locked1");
    }
    void TearDown() override
    {
        qputenv("PATH", m_path);
        qunsetenv("KAVRIN_RECORD_FILE");
    }

    QString record() const { return m_bin.filePath(QStringLiteral("record")); }
    // What the desktop's opener was given after its name; empty when it was not started.
    QStringList desktopOpened(int waitMilliseconds = 5000) const
    {
        if (!QTest::qWaitFor([&] { return QFile::exists(record()); }, waitMilliseconds))
            return {};
        QFile file(record());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // The session, the working directory, then the argument vector, each ended by a zero.
        const QList<QByteArray> fields = file.readAll().split('\0');
        QStringList arguments;
        for (qsizetype i = 3; i + 1 < fields.size(); ++i)
            arguments << QString::fromUtf8(fields[i]);
        QFile::remove(record());
        return arguments;
    }
    // The file of the current tab, once it is that file; the current one after a while otherwise.
    QString editorShows(const QString& file) const
    {
        EditorTabs& tabs = bench->tabs();
        static_cast<void>(QTest::qWaitFor([&] { return tabs.fileName(tabs.currentIndex()) == file; }, 2000));
        return tabs.fileName(tabs.currentIndex());
    }

private:
    QTemporaryDir m_bin;
    QByteArray m_path;
};

enum class Opens { Editor, Project, Desktop, Nothing };

// Double clicks: the workbench's own types, in any case, open in the workbench, a project as the
// open project; a text file goes to the desktop's opener with its path.
TEST_F(WorkbenchShellTest, DoubleClickOpensOwnTypesHereAndOthersOnTheDesktop)
{
    const struct {
        const char* row;
        Opens opens;
    } cases[] = {
        {"u.pas", Opens::Editor},   {"p.dpr", Opens::Editor},    {"k.dpk", Opens::Editor},
        {"i.inc", Opens::Editor},   {"F.DFM", Opens::Editor},    {"Q.dproj", Opens::Project},
        {"notes.txt", Opens::Desktop},
    };
    for (const auto& c : cases) {
        const QString file = path(QString::fromLatin1(c.row));
        const int tabs = bench->tabs().count();
        doubleClick(QString::fromLatin1(c.row));
        switch (c.opens) {
        case Opens::Editor:
            EXPECT_EQ(editorShows(file), file) << c.row;
            EXPECT_EQ(bench->tabs().count(), tabs + 1) << c.row;
            break;
        case Opens::Project:
            EXPECT_TRUE(QTest::qWaitFor([&] { return bench->ide().activeProject(); }, 2000)) << c.row;
            if (bench->ide().activeProject()) {
                EXPECT_EQ(bench->ide().activeProject()->fileName(), file);
            }
            EXPECT_EQ(bench->tabs().count(), tabs) << c.row;
            break;
        default:
            EXPECT_EQ(desktopOpened(), QStringList{file}) << c.row;
            EXPECT_EQ(bench->tabs().count(), tabs) << c.row;
            break;
        }
    }
    // None of the workbench's own went to the desktop.
    EXPECT_EQ(desktopOpened(0), QStringList());
    expectNoStrayDialogs();
}

// Enter on a file does what a double click does; on a folder it opens the folder, and again
// closes it.
TEST_F(WorkbenchShellTest, EnterOpensAFileAsADoubleClickAndAFolderInTheTree)
{
    const struct {
        const char* row;
        Opens opens;
    } cases[] = {{"u.pas", Opens::Editor}, {"notes.txt", Opens::Desktop}, {"sub", Opens::Nothing}};
    QWindow* window = treeWidget->window()->windowHandle();
    for (const auto& c : cases) {
        const QString file = path(QString::fromLatin1(c.row));
        const int tabs = bench->tabs().count();
        select(QString::fromLatin1(c.row));
        QTest::keyClick(window, Qt::Key_Return);
        switch (c.opens) {
        case Opens::Editor:
            EXPECT_EQ(editorShows(file), file) << c.row;
            EXPECT_EQ(bench->tabs().count(), tabs + 1) << c.row;
            break;
        case Opens::Desktop: EXPECT_EQ(desktopOpened(), QStringList{file}) << c.row; break;
        default:
            EXPECT_TRUE(shownItems().contains(QStringLiteral("sub/w.inc"))) << c.row << " was not opened";
            QTest::keyClick(window, Qt::Key_Enter);
            EXPECT_FALSE(shownItems().contains(QStringLiteral("sub/w.inc"))) << c.row << " was not closed";
            EXPECT_EQ(desktopOpened(0), QStringList()) << c.row;
            EXPECT_EQ(bench->tabs().count(), tabs) << c.row;
            break;
        }
    }
    expectNoStrayDialogs();
}

// The shell's open as the package calls it: answers as the shell does (above 32 when started, 2
// for a missing file, 31 for a verb with no program) and opens each item where it belongs.
TEST_F(WorkbenchShellTest, OpenCallsAnswerAsTheShellAndOpenWhereTheTypeBelongs)
{
    host::IShellExecute* shell = host::OS().Shell;
    ASSERT_NE(shell, nullptr);
    const QString files = fixture.files();
    const QString address = QStringLiteral("https://example.org/unit.pas");
    const struct {
        const char* verb;
        QString file;
        QString directory;
        long result;
        Opens opens;
        QString opened;
    } cases[] = {
        {"open", QStringLiteral("u.pas"), files, 42, Opens::Editor, path(QStringLiteral("u.pas"))},
        {"", path(QStringLiteral("sub/w.inc")), {}, 42, Opens::Editor, path(QStringLiteral("sub/w.inc"))},
        {"OPEN", QStringLiteral("Q.dproj"), files, 42, Opens::Project, path(QStringLiteral("Q.dproj"))},
        {"open", QStringLiteral("missing.pas"), files, 2, Opens::Nothing, {}},
        {"print", QStringLiteral("u.pas"), files, 31, Opens::Nothing, {}},
        {"open", address, {}, 42, Opens::Desktop, address},
        {"open", QStringLiteral("folder.pas"), files, 42, Opens::Desktop, path(QStringLiteral("folder.pas"))},
        {"open", QStringLiteral("notes.txt"), files, 42, Opens::Desktop, path(QStringLiteral("notes.txt"))},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(c.verb) + ' ' + c.file.toStdString();
        bench->tabs().closeAll(false);
        EXPECT_EQ(shell->ShellExecute(c.verb, c.file.toStdString(), {}, c.directory.toStdString(), host::SW_SHOWNORMAL),
                  c.result)
            << what;
        switch (c.opens) {
        case Opens::Editor: EXPECT_EQ(editorShows(c.opened), c.opened) << what; break;
        case Opens::Project:
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return bench->ide().activeProject() && bench->ide().activeProject()->fileName() == c.opened; },
                2000))
                << what;
            break;
        case Opens::Desktop: EXPECT_EQ(desktopOpened(), QStringList{c.opened}) << what; break;
        case Opens::Nothing:
            QTest::qWait(50);
            EXPECT_EQ(bench->tabs().count(), 0) << what;
            EXPECT_EQ(desktopOpened(0), QStringList()) << what;
            break;
        }
    }
    // Named by a path without the ID-list mask, the extended call does the same.
    host::TShellExecuteInfo info;
    info.File = path(QStringLiteral("k.dpk")).toStdString();
    EXPECT_TRUE(shell->ShellExecuteEx(info));
    EXPECT_EQ(editorShows(path(QStringLiteral("k.dpk"))), path(QStringLiteral("k.dpk")));
    expectNoStrayDialogs();
}

} // namespace
} // namespace workbench::test

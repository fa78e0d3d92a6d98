// kavrin-svn's failure window under a real X server (xvfb-run, no window manager): a run the
// package starts that fails shows a critical message box titled "Kavrin Subversion" holding the
// failure, waits until the user closes it and then ends with the failure's status, the line on
// standard error written as well. The box is found, read (its text selected and copied to the
// clipboard) and closed by the X server's own input through xdotool, as a user would.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

namespace {

const QString Program = QStringLiteral(KAVRIN_SVN_PROGRAM);
const QString Title = QStringLiteral("Kavrin Subversion");

// What xdotool prints for aArguments (it waits for nothing that does not come).
QString Xdotool(const QStringList& aArguments)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral(KAVRIN_XDOTOOL), aArguments);
    if (!xdotool.waitForFinished(10000)) {
        xdotool.kill();
        xdotool.waitForFinished(1000);
    }
    return QString::fromLocal8Bit(xdotool.readAllStandardOutput()).trimmed();
}

class TFailureWindowTest : public ::testing::Test {
protected:
    QTemporaryDir FFolder;
    QProcess FProgram;

    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server (run under xvfb-run)";
        ASSERT_TRUE(FFolder.isValid());
        ASSERT_TRUE(QDir(FFolder.path()).mkdir(QStringLiteral("bin")));
        const QString svn = QStandardPaths::findExecutable(QStringLiteral("svn"));
        ASSERT_FALSE(svn.isEmpty()) << "Subversion is missing: scripts/setup installs it";
        ASSERT_TRUE(QFile::link(svn, Path(QStringLiteral("bin/svn"))));
    }
    void TearDown() override
    {
        if (FProgram.state() != QProcess::NotRunning) {
            FProgram.kill();
            FProgram.waitForFinished(5000);
        }
    }

    QString Path(const QString& aName) const { return FFolder.filePath(aName); }

    // Starts kavrin-svn as the package does, on this X server, with svn and what the test put in
    // bin/ the only programs it finds.
    void Start(const QStringList& aArguments)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PATH"), Path(QStringLiteral("bin")));
        for (const char* name : {"TERMINAL", "QT_QPA_PLATFORM", "WAYLAND_DISPLAY"})
            environment.remove(QString::fromLatin1(name));
        FProgram.setProcessEnvironment(environment);
        FProgram.start(Program, aArguments);
        ASSERT_TRUE(FProgram.waitForStarted(5000));
    }

    // The window titled Kavrin Subversion, once it is shown; empty when the program ends or
    // twenty seconds pass without it.
    QString Window()
    {
        const QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired()) {
            const QString found = Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                           QStringLiteral("--name"), QLatin1Char('^') + Title + QLatin1Char('$')});
            if (!found.isEmpty())
                return found.section(QLatin1Char('\n'), 0, 0);
            if (FProgram.waitForFinished(100)) // ended without a window
                return {};
        }
        return {};
    }

    // The text aWindow shows: a click into it, Ctrl+A and Ctrl+C copy it to the clipboard.
    QString ShownText(const QString& aWindow)
    {
        Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), aWindow, QStringLiteral("mousemove"),
                 QStringLiteral("--window"), aWindow, QStringLiteral("100"), QStringLiteral("20"),
                 QStringLiteral("click"), QStringLiteral("1"), QStringLiteral("key"), QStringLiteral("ctrl+a"),
                 QStringLiteral("key"), QStringLiteral("ctrl+c")});
        const QDeadlineTimer deadline(5000);
        QString text;
        while (text.isEmpty() && !deadline.hasExpired()) {
            QCoreApplication::processEvents();
            text = QGuiApplication::clipboard()->text();
            if (text.isEmpty())
                QThread::msleep(50);
        }
        return text;
    }
};

// Each failure of a run the package starts, in its window: neither RabbitVCS nor a terminal,
// a RabbitVCS that cannot be started, and a selection whose path list reads two ways. The
// window stays until Enter closes it; then the program ends with the failure's status.
TEST_F(TFailureWindowTest, ShowsEachFailureUntilItIsClosed)
{
    const QString folder = FFolder.path();
    // The files "p" and "x", or the file "x" in the folders "p*" + the folder's path.
    QFile(Path(QStringLiteral("p"))).open(QIODevice::WriteOnly);
    QFile(Path(QStringLiteral("x"))).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("p*")) + folder));
    QFile(Path(QStringLiteral("p*")) + folder + QStringLiteral("/x")).open(QIODevice::WriteOnly);
    const QString twoWays = Path(QStringLiteral("p*")) + folder + QStringLiteral("/x");
    const QString broken = Path(QStringLiteral("bin/rabbitvcs")); // executable, but no program

    struct TRow {
        QString Paths;
        bool BrokenRabbitVcs;
        QString Shown;
        QString Err;
        int Status;
    };
    const QString none = QStringLiteral("neither RabbitVCS (rabbitvcs) nor a terminal to run svn in was found; "
                                        "install rabbitvcs-cli, or a terminal, or set $TERMINAL");
    const QString ambiguous = QStringLiteral("/path: '") + twoWays + QStringLiteral("' reads more than one way, as ('") +
                              Path(QStringLiteral("p")) + QStringLiteral("', '") + Path(QStringLiteral("x")) +
                              QStringLiteral("') or as ('") + twoWays +
                              QStringLiteral("'); select the items one at a time");
    const QString cannot = broken + QStringLiteral(": cannot be started: Exec format error");
    const TRow Rows[] = {
        {folder, false, QLatin1Char('N') + none.mid(1), QStringLiteral("kavrin-svn: ") + none + QLatin1Char('\n'), 1},
        {folder, true, cannot, QStringLiteral("kavrin-svn: ") + cannot + QLatin1Char('\n'), 1},
        {twoWays, false, ambiguous,
         QStringLiteral("kavrin-svn: ") + ambiguous + QStringLiteral("\nTry 'kavrin-svn --help'.\n"), 2},
    };
    for (const TRow& row : Rows) {
        SCOPED_TRACE(row.Shown.toStdString());
        QFile::remove(broken);
        if (row.BrokenRabbitVcs) {
            QFile file(broken);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        Start({QStringLiteral("/command:update"), QStringLiteral("/notempfile"), QStringLiteral("/path:") + row.Paths});
        const QString window = Window();
        ASSERT_FALSE(window.isEmpty()) << "no window; the program "
                                       << (FProgram.state() == QProcess::NotRunning ? "ended" : "still runs")
                                       << " with: " << FProgram.readAllStandardError().toStdString();
        EXPECT_EQ(ShownText(window).toStdString(), row.Shown.toStdString());
        EXPECT_FALSE(FProgram.waitForFinished(300)) << "the window did not wait to be closed";

        Xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        ASSERT_TRUE(FProgram.waitForFinished(10000)) << "Enter did not close the window";
        EXPECT_EQ(FProgram.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(FProgram.exitCode(), row.Status);
        EXPECT_EQ(QString::fromLocal8Bit(FProgram.readAllStandardError()).toStdString(), row.Err.toStdString());
        EXPECT_EQ(FProgram.readAllStandardOutput().toStdString(), "");
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Without an X server the tests skip rather than Qt ending the program.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

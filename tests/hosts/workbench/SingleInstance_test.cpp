// Two workbench processes offscreen: a second start hands its files (named relative to its own
// folder) and its folder to the running workbench and ends at once, and the running one opens
// them and roots its tree there; a start that asks for a workbench of its own keeps its files;
// a socket left behind by a workbench that is gone does not keep the next one from taking
// hand-offs; each display (X display, Wayland session) has a socket of its own.
#include "SingleInstance.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace workbench::test {
namespace {

constexpr int StartTimeoutMs = 60000;

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_root = QDir(m_dir.path()).canonicalPath();
        ASSERT_TRUE(QDir(m_root).mkpath(QStringLiteral("run")));
        QFile::setPermissions(path(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    void TearDown() override
    {
        for (auto& process : m_processes) {
            process->terminate();
            if (!process->waitForFinished(10000))
                process->kill();
            process->waitForFinished();
        }
    }

    QString path(const QString& name) const { return m_root + QLatin1Char('/') + name; }
    QString makeFile(const QString& name) const
    {
        QDir(m_root).mkpath(QFileInfo(path(name)).path());
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("unit Test;\n");
        return path(name);
    }
    // The socket of the test's user in the offscreen session its workbenches run in.
    QString socketPath() const
    {
        return path(QStringLiteral("run/org.kavrin.Workbench-") + SingleInstance::sessionName(QStringLiteral("offscreen"), {}, {}));
    }

    // A workbench of this test's user: its own runtime, config and registry files.
    // changes sets variables of the environment, or with an empty value removes them.
    QProcess& start(const QStringList& arguments, const QString& folder = {},
                    const std::vector<std::pair<QString, QString>>& changes = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("run")));
        QDir(m_root).mkpath(QStringLiteral("tmp"));
        environment.insert(QStringLiteral("TMPDIR"), path(QStringLiteral("tmp")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        environment.insert(QStringLiteral("KAVRIN_HKCU_FILE"), path(QStringLiteral("registry/HKEY_CURRENT_USER.reg")));
        environment.insert(QStringLiteral("KAVRIN_HKLM_FILE"), path(QStringLiteral("registry/HKEY_LOCAL_MACHINE.reg")));
        for (const auto& [name, value] : changes) {
            if (value.isEmpty())
                environment.remove(name);
            else
                environment.insert(name, value);
        }
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment);
        process->setWorkingDirectory(folder.isEmpty() ? m_root : folder);
        process->start(QStringLiteral(KAVRIN_WORKBENCH_PROGRAM), arguments);
        EXPECT_TRUE(process->waitForStarted());
        m_processes.push_back(std::move(process));
        m_output.emplace_back();
        return *m_processes.back();
    }

    QByteArray& outputOf(const QProcess& process)
    {
        for (std::size_t i = 0; i < m_processes.size(); ++i)
            if (m_processes[i].get() == &process)
                return m_output[i];
        throw std::logic_error("not a process of this test");
    }

    // Waits until the process has written aText to its standard output.
    bool waitForOutput(QProcess& process, const QString& text)
    {
        QByteArray& output = outputOf(process);
        QElapsedTimer timer;
        timer.start();
        while (!output.contains(text.toUtf8())) {
            if (timer.elapsed() > StartTimeoutMs)
                return false;
            const bool running = process.state() != QProcess::NotRunning;
            process.waitForReadyRead(100);
            output += process.readAllStandardOutput();
            if (!running && !output.contains(text.toUtf8()))
                return false;
        }
        return true;
    }

    // Runs a start that is expected to end by itself; its exit code.
    int finish(QProcess& process)
    {
        EXPECT_TRUE(process.waitForFinished(StartTimeoutMs)) << "the start did not end";
        outputOf(process) += process.readAllStandardOutput();
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    QTemporaryDir m_dir;
    QString m_root;
    std::vector<std::unique_ptr<QProcess>> m_processes;
    std::vector<QByteArray> m_output;
};

TEST_F(SingleInstanceTest, ASecondStartHandsItsPathsToTheRunningWorkbench)
{
    // Ensures the second start ends with success, having printed nothing of its own, and that the
    // running workbench opens the file and roots its tree at the folder, both named relative to
    // the second start's folder; a start asking for a workbench of its own keeps its file.
    const QString first = makeFile(QStringLiteral("First.pas"));
    const QString second = makeFile(QStringLiteral("sub/Second.pas"));
    const QString own = makeFile(QStringLiteral("Own.pas"));
    const QString later = makeFile(QStringLiteral("Later.pas"));
    QProcess& running = start({QStringLiteral("--print-state"), first});
    ASSERT_TRUE(waitForOutput(running, QStringLiteral("file: ") + first)) << outputOf(running).toStdString();

    QProcess& handing = start({QStringLiteral("Second.pas"), QStringLiteral(".")}, path(QStringLiteral("sub")));
    EXPECT_EQ(finish(handing), 0);
    EXPECT_TRUE(outputOf(handing).isEmpty()) << outputOf(handing).toStdString();
    EXPECT_TRUE(waitForOutput(running, QStringLiteral("file: ") + second)) << outputOf(running).toStdString();
    EXPECT_TRUE(waitForOutput(running, QStringLiteral("root: ") + path(QStringLiteral("sub/"))))
        << outputOf(running).toStdString();

    QProcess& separate = start({QStringLiteral("--new-instance"), QStringLiteral("--print-state"), QStringLiteral("--screenshot"),
                                path(QStringLiteral("own.png")), own});
    EXPECT_TRUE(waitForOutput(separate, QStringLiteral("file: ") + own)) << outputOf(separate).toStdString();
    EXPECT_EQ(finish(separate), 0);
    // A hand-off after it shows what the running workbench holds by then: not that file.
    EXPECT_EQ(finish(start({later})), 0);
    ASSERT_TRUE(waitForOutput(running, QStringLiteral("file: ") + later)) << outputOf(running).toStdString();
    EXPECT_FALSE(outputOf(running).contains(own.toUtf8())) << outputOf(running).toStdString();
}

TEST_F(SingleInstanceTest, ASocketLeftByAWorkbenchThatIsGoneIsTakenOver)
{
    // Ensures a start that finds a socket nobody listens on (a workbench that was killed) starts
    // its window and takes the next start's files, instead of handing them to no one.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(socketPath());
    ASSERT_LT(static_cast<std::size_t>(name.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(socketPath()));

    const QString first = makeFile(QStringLiteral("First.pas"));
    const QString second = makeFile(QStringLiteral("Second.pas"));
    QProcess& running = start({QStringLiteral("--print-state"), first});
    ASSERT_TRUE(waitForOutput(running, QStringLiteral("file: ") + first)) << outputOf(running).toStdString();
    EXPECT_EQ(finish(start({second})), 0);
    EXPECT_TRUE(waitForOutput(running, QStringLiteral("file: ") + second)) << outputOf(running).toStdString();
}

TEST(SingleInstanceSessionTest, EachDisplayHasASocketOfItsOwn)
{
    // Ensures the socket's session part tells displays apart and gives one display, however it
    // is named, one name that fits in a file name and a socket's path.
    struct Case {
        const char* what;
        QString platform, wayland, x11, expected;
    };
    const Case cases[] = {
        {"an X display", "xcb", "", ":0", "x11-0"},
        {"its screen 0", "xcb", "", ":0.0", "x11-0"},
        {"another screen of it", "xcb", "", ":0.1", "x11-0"},
        {"another X display", "xcb", "", ":1", "x11-1"},
        {"a display over the network", "xcb", "", "localhost:10.0", "x11-localhost-10"},
        {"X in a Wayland session", "xcb", "wayland-0", ":0", "x11-0"},
        {"a Wayland session", "wayland", "wayland-0", ":0", "wayland-0"},
        {"another Wayland session", "wayland", "wayland-1", "", "wayland-1"},
        {"Wayland's default display", "wayland", "", "", "wayland-0"},
        {"a Wayland display named by its path", "wayland-egl", "/run/user/1000/wayland-1", "", "_run_user_1000_wayland-1"},
        {"no display", "offscreen", "wayland-0", ":0", "offscreen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SingleInstance::sessionName(c.platform, c.wayland, c.x11).toStdString(), c.expected.toStdString());
    }
    const QString longPath = QStringLiteral("/run/user/1000/") + QString(200, QLatin1Char('w'));
    const QString shortened = SingleInstance::sessionName(QStringLiteral("wayland"), longPath, {});
    EXPECT_LE(shortened.size(), 32);
    EXPECT_NE(shortened, SingleInstance::sessionName(QStringLiteral("wayland"), longPath + QLatin1Char('2'), {}));
}

TEST_F(SingleInstanceTest, TheSocketNamesTheUserAndTheSessionWithoutARuntimeFolder)
{
    // Ensures a workbench without XDG_RUNTIME_DIR listens in the temporary folder on a socket
    // named after its user and session, so that another user's or another display's start cannot
    // meet it there.
    const QString first = makeFile(QStringLiteral("First.pas"));
    QProcess& running = start({QStringLiteral("--print-state"), first}, {}, {{QStringLiteral("XDG_RUNTIME_DIR"), QString()}});
    ASSERT_TRUE(waitForOutput(running, QStringLiteral("file: ") + first)) << outputOf(running).toStdString();
    const QString socket = path(QStringLiteral("tmp/org.kavrin.Workbench-%1-").arg(::getuid())) +
                           SingleInstance::sessionName(QStringLiteral("offscreen"), {}, {});
    EXPECT_TRUE(QFileInfo(socket).exists()) << QDir(path(QStringLiteral("tmp"))).entryList().join(QLatin1Char(' ')).toStdString();
}

} // namespace
} // namespace workbench::test

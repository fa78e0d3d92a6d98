// Two workbench processes offscreen: a second start hands its files (named relative to its own
// folder) and its folder to the running workbench and ends at once, and the running one opens
// them and roots its tree there; a start that asks for a workbench of its own keeps its files;
// a socket left behind by a workbench that is gone does not keep the next one from taking
// hand-offs.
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
    QString socketPath() const { return path(QStringLiteral("run/kavrin-workbench")); }

    // A workbench of this test's user: its own runtime, config and registry files.
    QProcess& start(const QStringList& arguments, const QString& folder = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("run")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        environment.insert(QStringLiteral("KAVRIN_HKCU_FILE"), path(QStringLiteral("registry/HKEY_CURRENT_USER.reg")));
        environment.insert(QStringLiteral("KAVRIN_HKLM_FILE"), path(QStringLiteral("registry/HKEY_LOCAL_MACHINE.reg")));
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

} // namespace
} // namespace workbench::test

#pragma once
// A workbench for a test: a temporary home for its configuration (desktop file, registry) and a
// temporary folder of files, started with the package the tests use.
#include "Workbench.h"

#include <QTemporaryDir>

#include <memory>

namespace workbench::test {

class WorkbenchFixture {
public:
    // Sets the environment for a workbench (configuration and the test package's log and root)
    // without starting one.
    WorkbenchFixture();
    ~WorkbenchFixture();

    // Starts a workbench with aPackage (none: the package the tests use) and aPaths to open.
    Workbench& start(const QString& package = {}, const QStringList& paths = {});
    void stop();
    Workbench& bench() { return *m_bench; }

    QString configHome() const { return m_config.path(); }
    QString files() const { return m_files.path(); }
    // Writes a file under the files folder; answers its full path.
    QString writeFile(const QString& relative, const QByteArray& text = "unit A;\nend.\n") const;
    QString packageLog() const;
    // Processes events for a while, for timers and idle steps.
    static void wait(int milliseconds);

private:
    QTemporaryDir m_config;
    QTemporaryDir m_files;
    std::unique_ptr<Workbench> m_bench;
};

} // namespace workbench::test

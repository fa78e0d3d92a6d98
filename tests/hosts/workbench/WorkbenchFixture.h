#pragma once
// A workbench for a test: a temporary home for its configuration (desktop file, registry) and a
// temporary folder of files, started with the package the tests use.
#include "QtPrinters.h"
#include "Workbench.h"
#include "vcl/TComponent.h"

#include <QTemporaryDir>

#include <memory>
#include <string>

class QDockWidget;

namespace host {
class TDockableForm;
}
namespace vcl {
class TCustomForm;
}

namespace workbench::test {

// The package's registered dockable form, found as the desktop finds it.
host::TDockableForm* PackageForm(Workbench& bench);
// A form by its name among the application's forms.
vcl::TCustomForm* FindForm(const std::string& name);
QDockWidget* DockOf(Workbench& bench, const host::TDockableForm& form);

// The first component of a class the owner holds.
template <class T>
T* FindComponent(vcl::TComponent& owner)
{
    for (int i = 0; i < owner.ComponentCount(); ++i)
        if (auto* c = dynamic_cast<T*>(owner.Components(i)))
            return c;
    return nullptr;
}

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

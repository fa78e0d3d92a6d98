#include "WorkbenchFixture.h"

#include "DockManager.h"
#include "host/TDockableForm.h"
#include "vcl/TApplication.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QTimer>
#include <QFile>
#include <QFileInfo>

namespace workbench::test {

host::TDockableForm* PackageForm(Workbench& bench)
{
    if (bench.docks().formClasses().isEmpty())
        return nullptr;
    return dynamic_cast<host::TDockableForm*>(FindForm(bench.docks().formClasses().front().name.toStdString()));
}

vcl::TCustomForm* FindForm(const std::string& name)
{
    for (int i = 0; i < vcl::Application().FormCount(); ++i)
        if (vcl::Application().Forms(i)->Name() == name)
            return vcl::Application().Forms(i);
    return nullptr;
}

QDockWidget* DockOf(Workbench& bench, const host::TDockableForm& form)
{
    return bench.docks().dockWidget(QString::fromStdString(form.DeskSection().empty() ? form.Name() : form.DeskSection()));
}

WorkbenchFixture::WorkbenchFixture()
{
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    qputenv("KAVRIN_HKCU_FILE", QFile::encodeName(m_config.path() + QStringLiteral("/HKCU.reg")));
    qputenv("KAVRIN_HKLM_FILE", QFile::encodeName(m_config.path() + QStringLiteral("/HKLM.reg")));
    qputenv("KAVRIN_TEST_PACKAGE_LOG", QFile::encodeName(packageLog()));
    qputenv("KAVRIN_TEST_ROOT", QFile::encodeName(m_files.path()));
}

WorkbenchFixture::~WorkbenchFixture()
{
    stop();
}

Workbench& WorkbenchFixture::start(const QString& package, const QStringList& paths)
{
    WorkbenchOptions options;
    options.packagePath = package.isEmpty() ? QStringLiteral(KAVRIN_WORKBENCH_PACKAGE) : package;
    options.paths = paths;
    m_bench = std::make_unique<Workbench>(options);
    m_bench->start();
    return *m_bench;
}

void WorkbenchFixture::stop()
{
    if (!m_bench)
        return;
    m_bench->shutdown();
    m_bench.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString WorkbenchFixture::writeFile(const QString& relative, const QByteArray& text) const
{
    const QString path = m_files.path() + QLatin1Char('/') + relative;
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text);
    return path;
}

QString WorkbenchFixture::packageLog() const
{
    return m_config.path() + QStringLiteral("/package.log");
}

void WorkbenchFixture::wait(int milliseconds)
{
    // A loop of its own, which goes idle (blocks) as the application's does.
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace workbench::test

// kavrin-workbench: the desktop IDE in which Kavrin runs.
#include "ApplicationIcon.h"
#include "ApplicationId.h"
#include "MainWindow.h"
#include "SingleInstance.h"
#include "Workbench.h"
#include "WorkbenchIDE.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QTimer>

#include <cstdio>

namespace {
void printState(const workbench::Workbench& bench, const QString& iconOrigin)
{
    std::fputs(qPrintable(bench.stateReport()), stdout);
    std::fprintf(stdout, "icon: %s\n", iconOrigin.isEmpty() ? "none" : qPrintable(iconOrigin));
    std::fflush(stdout);
}
} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kavrin-workbench"));
    QApplication::setApplicationDisplayName(QString::fromLatin1(workbench::WorkbenchIDE::ProductName));
    QApplication::setOrganizationName(QStringLiteral("Kavrin"));
    // The desktop entry's name, the application ID: the window is matched to its entry and icon
    // by it. A build tree has no icon, and keeps Qt's.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(workbench::ApplicationId));
    const workbench::ApplicationIcon icon =
        workbench::ApplicationIcon::find(QString::fromLatin1(workbench::ApplicationId), QApplication::applicationDirPath());
    if (!icon.origin.isEmpty())
        QApplication::setWindowIcon(icon.icon);

    workbench::WorkbenchOptions options;
    QString error;
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    if (!workbench::WorkbenchOptions::parse(arguments, options, error)) {
        std::fprintf(stderr, "kavrin-workbench: %s\n%s", qPrintable(error), qPrintable(workbench::WorkbenchOptions::usage()));
        return 2;
    }
    if (options.help) {
        std::fputs(qPrintable(workbench::WorkbenchOptions::usage()), stdout);
        return 0;
    }

    // The paths as this start names them, for the workbench that may run already.
    workbench::SingleInstance instance;
    if (options.sharesInstance()) {
        QStringList absolute;
        for (const QString& path : std::as_const(options.paths))
            absolute << QFileInfo(path).absoluteFilePath();
        if (instance.claim(absolute) == workbench::SingleInstance::Claim::HandedOff)
            return 0;
    }

    workbench::Workbench bench(options);
    bench.start();
    bench.window().show();
    QObject::connect(&instance, &workbench::SingleInstance::pathsReceived, &bench,
                     [&bench, &options, &icon](const QStringList& paths) {
                         bench.openPaths(paths);
                         if (options.printState)
                             printState(bench, icon.origin);
                     });
    if (options.printState)
        QTimer::singleShot(0, &bench, [&bench, &icon] { printState(bench, icon.origin); });

    if (!options.screenshot.isEmpty()) {
        // Once the window is laid out, its docks filled and the idle step has run.
        QTimer::singleShot(1500, &bench, [&bench, &options] {
            const QImage picture = bench.window().grab().toImage();
            const bool saved = picture.save(options.screenshot, "PNG");
            if (!saved)
                std::fprintf(stderr, "kavrin-workbench: cannot write %s\n", qPrintable(options.screenshot));
            bench.window().close();
            QApplication::exit(saved ? 0 : 1);
        });
    }
    const int result = QApplication::exec();
    bench.shutdown();
    return result;
}

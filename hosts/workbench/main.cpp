// kavrin-workbench: the desktop IDE in which Kavrin runs.
#include "MainWindow.h"
#include "Workbench.h"
#include "WorkbenchIDE.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kavrin-workbench"));
    QApplication::setApplicationDisplayName(QString::fromLatin1(workbench::WorkbenchIDE::ProductName));
    QApplication::setOrganizationName(QStringLiteral("Kavrin"));

    workbench::WorkbenchOptions options;
    QString error;
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    if (!workbench::WorkbenchOptions::parse(arguments, options, error)) {
        std::fprintf(stderr, "kavrin-workbench: %s\n%s", qPrintable(error), qPrintable(workbench::WorkbenchOptions::usage()));
        return 2;
    }

    workbench::Workbench bench(options);
    bench.start();
    bench.window().show();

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

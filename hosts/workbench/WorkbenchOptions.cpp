#include "WorkbenchOptions.h"

namespace workbench {

bool WorkbenchOptions::parse(const QStringList& arguments, WorkbenchOptions& options, QString& error)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        auto value = [&](QString& target) {
            if (i + 1 >= arguments.size()) {
                error = QStringLiteral("%1 needs a value").arg(a);
                return false;
            }
            target = arguments[++i];
            return true;
        };
        if (a == QLatin1String("--package")) {
            if (!value(options.packagePath))
                return false;
        } else if (a == QLatin1String("--screenshot")) {
            if (!value(options.screenshot))
                return false;
        } else if (a == QLatin1String("--no-package")) {
            options.noPackage = true;
        } else if (a == QLatin1String("--new-instance")) {
            options.newInstance = true;
        } else if (a == QLatin1String("--print-state")) {
            options.printState = true;
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            options.help = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            error = QStringLiteral("unknown option %1").arg(a);
            return false;
        } else {
            options.paths << a;
        }
    }
    return true;
}

QString WorkbenchOptions::usage()
{
    return QStringLiteral("usage: kavrin-workbench [--package PATH | --no-package] [--screenshot FILE] [--new-instance]\n"
                          "                        [--print-state] [--help] [PATH...]\n"
                          "  PATH  a project (.dproj) or files to open, or a folder for the explorer's tree;\n"
                          "        given to the workbench that runs already, unless a new one is asked for\n"
                          "        (--new-instance, --package, --no-package or --screenshot)\n");
}

} // namespace workbench

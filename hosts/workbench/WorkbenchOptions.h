#pragma once
// What the workbench is started with: the files or project to open and the folder to root the
// explorer's tree at (all as paths, told apart once the workbench starts), the package to load
// (--package PATH, else the plug-in folder's), and --screenshot FILE, which writes a picture of
// the main window once it has started and then quits.
#include <QString>
#include <QStringList>

namespace workbench {

struct WorkbenchOptions {
    QStringList paths;
    QString packagePath; // empty: the plug-in folder's package
    QString screenshot;
    bool noPackage = false;

    // Parses the arguments after the program's name; false with the reason in error for an
    // option it does not know or one that lacks its value.
    static bool parse(const QStringList& arguments, WorkbenchOptions& options, QString& error);
    static QString usage();
};

} // namespace workbench

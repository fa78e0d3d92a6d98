#pragma once
// What the workbench is started with: the files or project to open and the folder to root the
// explorer's tree at (all as paths, told apart once the workbench starts), the package to load
// (--package PATH, else the plug-in folder's), and --screenshot FILE, which writes a picture of
// the main window once it has started and then quits. A start hands its paths to the user's
// running workbench (SingleInstance.h) unless it asks for a workbench of its own: --new-instance,
// or one of the options that only a new workbench can honour (a package, no package, a picture).
// --print-state writes what the workbench holds to standard output once it has started and
// after each hand-off.
#include <QString>
#include <QStringList>

namespace workbench {

struct WorkbenchOptions {
    QStringList paths;
    QString packagePath; // empty: the plug-in folder's package
    QString screenshot;
    bool noPackage = false;
    bool newInstance = false;
    bool printState = false;
    bool help = false;

    // Whether this start may hand its paths to a running workbench, and be the one that later
    // starts hand theirs to.
    bool sharesInstance() const { return !newInstance && !noPackage && packagePath.isEmpty() && screenshot.isEmpty(); }

    // Parses the arguments after the program's name; false with the reason in error for an
    // option it does not know or one that lacks its value.
    static bool parse(const QStringList& arguments, WorkbenchOptions& options, QString& error);
    static QString usage();
};

} // namespace workbench

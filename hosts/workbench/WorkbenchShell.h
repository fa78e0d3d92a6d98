#pragma once
// The shell's open as the desktop does it once the workbench is installed as the program of its
// own file types: Pascal sources (.pas, .dpr, .dpk, .inc), forms (.dfm) and projects (.dproj)
// open in the workbench, a project as the open project; every other file, every folder and every
// address goes on to the desktop's default program. As with a program the shell starts, the file
// opens once the caller is done (from the event loop), so a package that asks from inside one of
// its handlers meets the opened editor only after that handler has returned.
#include "host/IShellExecute.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace workbench {

class WorkbenchShell : public host::IShellExecute {
public:
    // aDesktop handles what is not the workbench's; it must outlive this service.
    explicit WorkbenchShell(host::IShellExecute& aDesktop);

    // Opens a file of the workbench's types (the main window); until it is set, or once it is
    // cleared, those files go to the desktop as well.
    std::function<bool(const QString&)> openHandler;

    // The extensions (without the dot) of the files opened through openHandler; by default the
    // workbench's own types. Another host (the Lazarus IDE) names its own.
    QStringList extensions = defaultExtensions();
    static QStringList defaultExtensions();
    // Whether the name ends with one of the workbench's extensions, in any case.
    static bool ownType(const QString& fileName);

    // The verb "open" or none on a file of the workbench's types answers 42 and opens it from the
    // event loop; 2 when there is no such file. Anything else is the desktop's.
    long ShellExecute(const std::string& aVerb, const std::string& aFile, const std::string& aParameters,
                      const std::string& aDirectory, int aShowCmd) override;
    // The same for an item named by its path or its ID list.
    bool ShellExecuteEx(const host::TShellExecuteInfo& aInfo) override;

private:
    // The file of the workbench's types the call names, with aDirectory for a relative name;
    // empty when the call is not one for the workbench.
    QString ownFile(const std::string& aVerb, const std::string& aFile, const std::string& aDirectory) const;
    long open(const QString& path);

    host::IShellExecute& m_desktop;
    // The opens still to come go with the service.
    QObject m_pending;
};

} // namespace workbench

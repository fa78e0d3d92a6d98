#include "WorkbenchShell.h"

#include "platform/posix/ShellItemIDs.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

namespace workbench {

namespace {

constexpr long Done = 42;
constexpr long FileNotFound = 2;

} // namespace

WorkbenchShell::WorkbenchShell(host::IShellExecute& aDesktop) : m_desktop(aDesktop) {}

QStringList WorkbenchShell::defaultExtensions()
{
    return {QStringLiteral("pas"), QStringLiteral("dpr"), QStringLiteral("dpk"),
            QStringLiteral("inc"), QStringLiteral("dfm"), QStringLiteral("dproj")};
}

bool WorkbenchShell::ownType(const QString& fileName)
{
    return defaultExtensions().contains(QFileInfo(fileName).suffix(), Qt::CaseInsensitive);
}

QString WorkbenchShell::ownFile(const std::string& aVerb, const std::string& aFile, const std::string& aDirectory) const
{
    if (!openHandler || aFile.empty())
        return {};
    if (!aVerb.empty() && QString::fromStdString(aVerb).compare(QLatin1String("open"), Qt::CaseInsensitive) != 0)
        return {};
    QString path = QString::fromStdString(aFile);
    // An address ("https://host/unit.pas") is the desktop's whatever it ends with.
    if (!QDir::isAbsolutePath(path) && QUrl(path).scheme().size() >= 2)
        return {};
    if (!QDir::isAbsolutePath(path) && !aDirectory.empty())
        path = QDir(QString::fromStdString(aDirectory)).filePath(path);
    const QFileInfo info(path);
    if (!extensions.contains(info.suffix(), Qt::CaseInsensitive) || info.isDir())
        return {};
    return QDir::cleanPath(info.absoluteFilePath());
}

long WorkbenchShell::open(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return FileNotFound;
    QTimer::singleShot(0, &m_pending, [this, path] {
        if (openHandler)
            openHandler(path);
    });
    return Done;
}

long WorkbenchShell::ShellExecute(const std::string& aVerb, const std::string& aFile, const std::string& aParameters,
                                  const std::string& aDirectory, int aShowCmd)
{
    const QString own = ownFile(aVerb, aFile, aDirectory);
    if (own.isEmpty())
        return m_desktop.ShellExecute(aVerb, aFile, aParameters, aDirectory, aShowCmd);
    return open(own);
}

bool WorkbenchShell::ShellExecuteEx(const host::TShellExecuteInfo& aInfo)
{
    std::string file = aInfo.File;
    if ((aInfo.Mask & host::SEE_MASK_INVOKEIDLIST) != 0) {
        const std::optional<std::string> path = posix::ShellPathOf(aInfo.IDList);
        if (!path)
            return m_desktop.ShellExecuteEx(aInfo);
        file = *path;
    }
    const QString own = ownFile(aInfo.Verb, file, {});
    if (own.isEmpty())
        return m_desktop.ShellExecuteEx(aInfo);
    return open(own) > 32;
}

} // namespace workbench

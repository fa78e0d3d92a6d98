#include "ApplicationIcon.h"

#include "Images.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace workbench {

ApplicationIcon ApplicationIcon::find(const QString& name, const QString& programFolder)
{
    useDesktopIconTheme();
    if (QIcon::hasThemeIcon(name))
        return {QIcon::fromTheme(name), QStringLiteral("theme")};
    const QDir hicolor(QDir(programFolder).filePath(QStringLiteral("../share/icons/hicolor")));
    if (!hicolor.exists())
        return {};
    QStringList suffixes{QStringLiteral("png")};
    if (QImageReader::supportedImageFormats().contains("svg"))
        suffixes << QStringLiteral("svg");
    QIcon icon;
    // Every size the theme's layout holds (16x16/apps, ..., scalable/apps).
    for (const QString& size : hicolor.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        for (const QString& suffix : std::as_const(suffixes)) {
            const QString file = hicolor.filePath(QStringLiteral("%1/apps/%2.%3").arg(size, name, suffix));
            if (QFileInfo(file).isFile())
                icon.addFile(file);
        }
    if (icon.availableSizes().isEmpty())
        return {};
    return {icon, hicolor.canonicalPath()};
}

} // namespace workbench

#include "Images.h"
#include "QtCompat.h"

#include "vcl/TImageList.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>
#include <QStandardPaths>

#include <cstring>

namespace workbench {

QImage imageFromBitmap(const vcl::TBitmap& bitmap)
{
    if (bitmap.Empty())
        return {};
    QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_ARGB32);
    const auto& pixels = bitmap.Pixels();
    for (int y = 0; y < bitmap.Height(); ++y)
        std::memcpy(image.scanLine(y), pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(bitmap.Width()),
                    static_cast<std::size_t>(bitmap.Width()) * sizeof(std::uint32_t));
    return image;
}

vcl::TBitmap bitmapFromImage(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    vcl::TBitmap bitmap(argb.width(), argb.height());
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const std::uint32_t*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            bitmap.SetPixel(x, y, line[x]);
    }
    return bitmap;
}

vcl::TBitmap bitmapFromIcon(const QIcon& icon, int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const QPixmap pixmap = icon.pixmap(size, size);
    if (!pixmap.isNull())
        image = pixmap.toImage().scaled(size, size).convertToFormat(QImage::Format_ARGB32);
    return bitmapFromImage(image);
}

QIcon iconFromImageList(const vcl::TImageList* list, int index)
{
    if (!list || index < 0 || index >= list->Count())
        return {};
    return QIcon(QPixmap::fromImage(imageFromBitmap(list->Image(index))));
}

QIcon iconFromIconData(const std::vector<std::uint8_t>& data)
{
    if (data.empty())
        return {};
    QByteArray bytes(reinterpret_cast<const char*>(data.data()), static_cast<QtSizeType>(data.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    QIcon icon;
    // One image for each size the file holds, so that each place takes the one that fits.
    do {
        const QImage image = reader.read();
        if (image.isNull())
            break;
        icon.addPixmap(QPixmap::fromImage(image));
    } while (reader.jumpToNextImage());
    return icon;
}

void useDesktopIconTheme()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        const QString icons = data + QStringLiteral("/icons");
        if (!paths.contains(icons) && QFileInfo(icons).isDir())
            paths.append(icons);
    }
    QIcon::setThemeSearchPaths(paths);
    // "hicolor" is every theme's last fallback, which holds programs' icons rather than types'.
    const QString current = QIcon::themeName();
    if (!current.isEmpty() && current != QLatin1String("hicolor"))
        return;
    for (const char* theme : {"Adwaita", "breeze", "Papirus", "elementary", "gnome", "Tango", "oxygen"})
        for (const QString& path : paths)
            if (QFileInfo::exists(path + QLatin1Char('/') + QLatin1String(theme) + QStringLiteral("/index.theme"))) {
                QIcon::setThemeName(QLatin1String(theme));
                return;
            }
}

QIcon themedIcon(const QString& name, const QString& generic, const QIcon& fallback)
{
    if (!name.isEmpty() && QIcon::hasThemeIcon(name))
        return QIcon::fromTheme(name);
    if (!generic.isEmpty() && QIcon::hasThemeIcon(generic))
        return QIcon::fromTheme(generic);
    return fallback;
}

} // namespace workbench

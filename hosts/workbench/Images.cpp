#include "Images.h"
#include "QtCompat.h"

#include "vcl/TImageList.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>
#include <QStandardPaths>

#include <array>
#include <cmath>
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

namespace {

using host::TItemStatus;

enum class Sign { Check, Bang, Plus, Cross, Question, Minus };
enum class Shape { Circle, Triangle };

struct Badge {
    const char* themeNames[2]; // tried in order; null ends
    QColor colour;
    Sign sign;
    Shape shape = Shape::Circle;
};

// Colours dark enough for a white sign and light enough to stand out on a dark row.
Badge badgeOf(TItemStatus status)
{
    switch (status) {
    case TItemStatus::Normal:
        return {{"vcs-normal", "emblem-default"}, QColor(0x2f, 0x9e, 0x44), Sign::Check};
    case TItemStatus::Modified:
        return {{"vcs-locally-modified", "emblem-important"}, QColor(0xe0, 0x31, 0x31), Sign::Bang};
    case TItemStatus::Added:
        return {{"vcs-added", nullptr}, QColor(0x1c, 0x7e, 0xd6), Sign::Plus};
    case TItemStatus::Deleted:
        return {{"vcs-removed", nullptr}, QColor(0xc9, 0x2a, 0x2a), Sign::Cross};
    case TItemStatus::Conflicted:
        return {{"vcs-conflicting", nullptr}, QColor(0xf0, 0x8c, 0x00), Sign::Bang, Shape::Triangle};
    case TItemStatus::Missing:
        return {{nullptr, nullptr}, QColor(0xe8, 0x59, 0x0c), Sign::Cross};
    case TItemStatus::Unversioned:
        return {{nullptr, nullptr}, QColor(0x86, 0x8e, 0x96), Sign::Question};
    case TItemStatus::Ignored:
        return {{nullptr, nullptr}, QColor(0x86, 0x8e, 0x96), Sign::Minus};
    case TItemStatus::None:
        break;
    }
    return {{nullptr, nullptr}, QColor(), Sign::Check};
}

// Our own badge in a square of aSize pixels.
void paintBadge(QPainter& painter, const QRectF& box, const Badge& badge)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal ring = std::max<qreal>(1.0, box.width() / 10);
    QPainterPath outline;
    if (badge.shape == Shape::Triangle) {
        outline.moveTo(box.center().x(), box.top());
        outline.lineTo(box.right(), box.bottom());
        outline.lineTo(box.left(), box.bottom());
        outline.closeSubpath();
    } else {
        outline.addEllipse(box.adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2));
    }
    painter.setPen(QPen(Qt::white, ring));
    painter.setBrush(badge.colour);
    painter.drawPath(outline);

    const QRectF inner = box.adjusted(box.width() * 0.28, box.height() * 0.28, -box.width() * 0.28, -box.height() * 0.28);
    QPen pen(Qt::white, std::max<qreal>(1.2, box.width() / 7), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QPointF c = inner.center();
    switch (badge.sign) {
    case Sign::Check:
        painter.drawPolyline(std::array<QPointF, 3>{QPointF(inner.left(), c.y()), QPointF(c.x() - inner.width() * 0.1, inner.bottom()),
                                                    QPointF(inner.right(), inner.top())}
                                 .data(),
                             3);
        break;
    case Sign::Plus:
        painter.drawLine(QPointF(inner.left(), c.y()), QPointF(inner.right(), c.y()));
        painter.drawLine(QPointF(c.x(), inner.top()), QPointF(c.x(), inner.bottom()));
        break;
    case Sign::Minus:
        painter.drawLine(QPointF(inner.left(), c.y()), QPointF(inner.right(), c.y()));
        break;
    case Sign::Cross:
        painter.drawLine(inner.topLeft(), inner.bottomRight());
        painter.drawLine(inner.topRight(), inner.bottomLeft());
        break;
    case Sign::Bang: {
        const qreal top = badge.shape == Shape::Triangle ? box.top() + box.height() * 0.4 : inner.top();
        painter.drawLine(QPointF(c.x(), top), QPointF(c.x(), inner.bottom() - inner.height() * 0.35));
        painter.drawPoint(QPointF(c.x(), inner.bottom()));
        break;
    }
    case Sign::Question: {
        QFont font = painter.font();
        font.setBold(true);
        font.setPixelSize(std::max(6, static_cast<int>(box.height() * 0.8)));
        painter.setFont(font);
        painter.drawText(box, Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    }
}

QPixmap badged(const QPixmap& base, const Badge& badge, const QIcon& emblem)
{
    QImage image = base.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const qreal ratio = base.devicePixelRatio();
    const QSizeF size = QSizeF(image.size()) / ratio;
    QPainter painter(&image);
    painter.scale(ratio, ratio);
    // The badge takes a little over half the icon, at its lower right corner.
    const qreal side = std::max<qreal>(7, std::ceil(size.width() * 0.56));
    const QRectF box(size.width() - side, size.height() - side, side, side);
    if (!emblem.isNull())
        emblem.paint(&painter, box.toAlignedRect());
    else
        paintBadge(painter, box, badge);
    painter.end();
    QPixmap result = QPixmap::fromImage(image);
    result.setDevicePixelRatio(ratio);
    return result;
}

} // namespace

QIcon badgedIcon(const QIcon& icon, host::TItemStatus status)
{
    if (status == TItemStatus::None || icon.isNull())
        return icon;
    const Badge badge = badgeOf(status);
    QIcon emblem;
    for (const char* name : badge.themeNames)
        if (name && QIcon::hasThemeIcon(QLatin1String(name))) {
            emblem = QIcon::fromTheme(QLatin1String(name));
            break;
        }
    QIcon result;
    for (const int size : {16, 22, 24, 32, 48}) {
        const QPixmap base = icon.pixmap(size, size);
        if (!base.isNull())
            result.addPixmap(badged(base, badge, emblem));
    }
    return result;
}

QString statusText(host::TItemStatus status)
{
    switch (status) {
    case TItemStatus::Normal:
        return QStringLiteral("Not modified");
    case TItemStatus::Modified:
        return QStringLiteral("Modified");
    case TItemStatus::Added:
        return QStringLiteral("Added");
    case TItemStatus::Deleted:
        return QStringLiteral("Deleted");
    case TItemStatus::Conflicted:
        return QStringLiteral("Conflicted");
    case TItemStatus::Unversioned:
        return QStringLiteral("Not versioned");
    case TItemStatus::Ignored:
        return QStringLiteral("Ignored");
    case TItemStatus::Missing:
        return QStringLiteral("Missing");
    case TItemStatus::None:
        break;
    }
    return {};
}

} // namespace workbench

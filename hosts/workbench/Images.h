#pragma once
// Pictures between the component model and Qt: a TBitmap's 0xAARRGGBB pixels are the pixels of
// a QImage in ARGB32, so conversions copy them as they are.
#include "host/TItemStatus.h"
#include "vcl/TBitmap.h"

#include <QIcon>
#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

namespace vcl {
class TImageList;
}

namespace workbench {

QImage imageFromBitmap(const vcl::TBitmap& bitmap);
vcl::TBitmap bitmapFromImage(const QImage& image);
// The icon at its size as a bitmap, transparency kept in the alpha.
vcl::TBitmap bitmapFromIcon(const QIcon& icon, int size);
// The image of a list at an index; a null icon without a list or out of range.
QIcon iconFromImageList(const vcl::TImageList* list, int index);
// The pictures of a Windows icon file (.ico, every size it holds), read by Qt's ICO image
// plugin; a null icon for no data or data that is no icon.
QIcon iconFromIconData(const std::vector<std::uint8_t>& data);

// Icons by name come from the desktop's icon theme: the one the platform names, or where it
// names none of its own (no desktop session, or the offscreen platform) the first installed of
// the common themes, looked for in the icons folders of the XDG data folders as well. Done once;
// later calls change nothing.
void useDesktopIconTheme();
// The theme's icon of that name, else of the generic name, else the fallback.
QIcon themedIcon(const QString& name, const QString& generic, const QIcon& fallback);

// The marks of items' version-control statuses in the tree: a small badge at the icon's lower
// right corner, the icon theme's emblem of the status where the theme has one (the `vcs-*` names
// of themes that draw them, else the common `emblem-*` ones that fit), else a badge of our own, a
// coloured shape with a white sign and a white ring, which reads on light and dark backgrounds
// alike. The icon itself for None.
QIcon badgedIcon(const QIcon& icon, host::TItemStatus status);
// The status as the row's tool tip names it ("Modified"); empty for None.
QString statusText(host::TItemStatus status);

} // namespace workbench

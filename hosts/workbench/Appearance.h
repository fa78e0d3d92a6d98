#pragma once
// How a control's font, colour and cursor from the component model look in Qt.
#include "vcl/Graphics.h"

#include <QColor>
#include <QFont>

namespace vcl {
class TFont;
}

namespace workbench {

// A colour given as 0x00BBGGRR; a system colour (or clNone, clDefault) is left to the style
// and answers an invalid colour.
QColor colorFromModel(vcl::TColor color);
// The font's family, pixel height and style, starting from base (the widget's own font).
QFont fontFromModel(const vcl::TFont& font, const QFont& base);
// The cursor shape of a cursor number; crDefault answers the arrow, which callers take as
// "the widget's own cursor".
Qt::CursorShape cursorShape(vcl::TCursor cursor);

} // namespace workbench

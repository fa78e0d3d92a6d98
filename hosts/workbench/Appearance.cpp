#include "Appearance.h"

#include "vcl/TFont.h"

#include <cstdlib>

namespace workbench {

QColor colorFromModel(vcl::TColor color)
{
    if (vcl::IsSystemColor(color) || color == vcl::clNone || color == vcl::clDefault)
        return {};
    const auto value = static_cast<std::uint32_t>(color);
    return QColor(static_cast<int>(value & 0xFFu), static_cast<int>((value >> 8) & 0xFFu),
                  static_cast<int>((value >> 16) & 0xFFu));
}

QFont fontFromModel(const vcl::TFont& font, const QFont& base)
{
    QFont result = base;
    // A family the system lacks falls back to a similar one.
    if (!font.Name().empty())
        result.setFamilies({QString::fromStdString(font.Name()), base.family()});
    // A negative height is the character height without internal leading, which is Qt's pixel
    // size; a positive one includes the leading, which Qt does not subtract: close enough.
    if (font.Height() != 0)
        result.setPixelSize(std::abs(font.Height()));
    result.setBold(font.Style().Contains(vcl::fsBold));
    result.setItalic(font.Style().Contains(vcl::fsItalic));
    result.setUnderline(font.Style().Contains(vcl::fsUnderline));
    result.setStrikeOut(font.Style().Contains(vcl::fsStrikeOut));
    return result;
}

Qt::CursorShape cursorShape(vcl::TCursor cursor)
{
    switch (cursor) {
    case vcl::crNone: return Qt::BlankCursor;
    case vcl::crCross: return Qt::CrossCursor;
    case vcl::crIBeam: return Qt::IBeamCursor;
    case vcl::crSizeNESW: return Qt::SizeBDiagCursor;
    case vcl::crSizeNS: return Qt::SizeVerCursor;
    case vcl::crSizeNWSE: return Qt::SizeFDiagCursor;
    case vcl::crSizeWE: return Qt::SizeHorCursor;
    case vcl::crUpArrow: return Qt::UpArrowCursor;
    case vcl::crHourGlass: return Qt::WaitCursor;
    case vcl::crDrag:
    case vcl::crMultiDrag: return Qt::DragCopyCursor;
    case vcl::crNoDrop:
    case vcl::crNo: return Qt::ForbiddenCursor;
    case vcl::crHSplit: return Qt::SplitHCursor;
    case vcl::crVSplit: return Qt::SplitVCursor;
    case vcl::crAppStart: return Qt::BusyCursor;
    case vcl::crHelp: return Qt::WhatsThisCursor;
    case vcl::crHandPoint: return Qt::PointingHandCursor;
    case vcl::crSizeAll: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
    }
}

} // namespace workbench

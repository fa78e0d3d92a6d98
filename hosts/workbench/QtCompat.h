#pragma once
// The few spellings that differ between Qt 5 and Qt 6, so that the renderer and its views build
// against either from one source (the workbench uses Qt 6, the Lazarus host Qt 5).
#include <QByteArray>
#include <QMouseEvent>
#include <QPoint>
#include <QtGlobal>

namespace workbench {

// The type of Qt's container sizes and indexes: int in Qt 5, qsizetype in Qt 6.
using QtSizeType = decltype(QByteArray().size());

// Where a mouse event happened, in the receiving widget's coordinates.
inline QPoint mousePoint(const QMouseEvent* event)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return event->position().toPoint();
#else
    return event->pos();
#endif
}

} // namespace workbench
